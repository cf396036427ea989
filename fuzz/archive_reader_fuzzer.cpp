// Mounts arbitrary bytes as a data archive and reads every entry it can find. Any input
// must end in an engine error or in data, never in a crash, a hang or a huge allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/archive.h"
#include "engine/core/data_input_stream.h"
#include "engine/core/encrypted_input_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/native_file_input_stream.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"

namespace {

// The input as a file, since archives are read from disk; removed when the run ends.
class scratch_archive {
public:
    scratch_archive()
        : m_path((std::filesystem::temp_directory_path() /
                  ("vyre-archive-fuzz-" + std::to_string(::getpid()) + ".dat")).string()) {}
    scratch_archive(const scratch_archive&) = delete;
    scratch_archive& operator=(const scratch_archive&) = delete;
    ~scratch_archive() { std::remove(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& archive_file() {
    static const scratch_archive file;
    return file.path();
}

// The entry names, read the way the reader reads them, so every entry can be opened.
std::vector<std::string> entry_names(const std::wstring& path) {
    std::vector<std::string> names;
    vyre::native_file_input_stream file(path);
    vyre::encrypted_input_stream plain(file);
    vyre::data_input_stream data(plain);
    data.read_u32();
    const std::uint32_t version = data.read_u32();
    const std::uint32_t count = data.read_varint();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        data.read_string(name);
        data.read_u32();
        if (version == 43) data.read_u32();
        names.push_back(std::move(name));
    }
    return names;
}

void read_entry(const std::wstring& path) {
    try {
        vyre::file_input_stream stream(path);
        vyre::read_whole_stream(stream);
        stream.seek(stream.size());
        char byte;
        stream.read(&byte, 1);
    } catch (const vyre::exceptions::contextual_exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vyre::loose_files_allowed = false;
    if (std::FILE* file = std::fopen(archive_file().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    const std::wstring path = vyre::from_utf8(archive_file());
    try {
        const vyre::archive mounted(path, L"/fuzz");
        for (const auto& name : entry_names(path)) {
            read_entry(vyre::from_utf8("/fuzz/" + name));
        }
    } catch (const vyre::exceptions::contextual_exception&) {
    }
    return 0;
}
