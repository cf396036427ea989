#include "engine/core/archive.h"

#include <filesystem>
#include <vector>

#include "engine/core/data_input_stream.h"
#include "engine/core/encrypted_input_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/file_lookup.h"
#include "engine/core/format.h"
#include "engine/core/indent_scope.h"
#include "engine/core/logger.h"
#include "engine/core/native_file_input_stream.h"
#include "engine/core/utf8.h"

namespace vyre {
namespace {

// Archives may be released during static destruction, after the list is gone; this flag,
// which is never destroyed, tells them so.
constinit bool archive_list_alive = false;

struct archive_list {
    archive_list() { archive_list_alive = true; }
    archive_list(const archive_list&) = delete;
    archive_list& operator=(const archive_list&) = delete;
    ~archive_list() { archive_list_alive = false; }

    std::list<archive*> items;
};

archive_list& the_archive_list() {
    static archive_list list;
    return list;
}

// Built at start-up, so the list outlives every archive made later.
[[maybe_unused]] const bool archive_list_built = (the_archive_list(), true);

struct directory_record {
    std::string name;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint64_t compressed_size;
    std::uint64_t end;  // of the bytes a stream over the entry reads
};

exceptions::any_error archive_error(const native_file_input_stream& file,
                                    const std::string& message) {
    exceptions::any_error error(message);
    error.add_context(file.error_context());
    return error;
}

} // namespace

std::list<archive*>& mounted_archives() { return the_archive_list().items; }

std::string archive_mount_prefix(const std::wstring& mount_root) {
    std::string prefix =
        ascii_lower(std::filesystem::path(to_utf8(mount_root)).lexically_normal().generic_string());
    // Only a whole "." element goes: "x." is a name of its own.
    if (prefix == ".") {
        prefix.clear();
    } else if (prefix.size() >= 2 && prefix.ends_with("/.")) {
        prefix.pop_back();
    }
    if (!prefix.ends_with('/')) {
        prefix += '/';
    }
    return prefix;
}

archive::archive(std::wstring path, const std::wstring& mount_root)
    : m_path(from_utf8(absolute_path(path))) {
    logging::log("Opening archive " + to_utf8(m_path));
    const logging::indent_scope indented;
    read_directory(mount_root);
    auto& list = mounted_archives();
    m_node = list.insert(list.end(), this);
}

archive::~archive() {
    if (archive_list_alive) {
        mounted_archives().erase(m_node);
    }
}

namespace {

std::uint32_t read_version(data_input_stream& data, const native_file_input_stream& file) {
    if (data.read_u32() != archive::magic) {
        throw archive_error(file, "Not an archive file");
    }
    const std::uint32_t version = data.read_u32();
    if (version != archive::stored_version && version != archive::compressed_version) {
        throw archive_error(file, format_message("Incorrect archive file version (%1%, expected %2%)",
                                                 version, archive::stored_version));
    }
    return version;
}

[[noreturn]] void entry_outside(const native_file_input_stream& file, const std::string& name) {
    throw archive_error(file, format_message("Archive entry \"%1%\" lies outside the archive file", name));
}

// The directory entries with offsets relative to the end of the directory. The count is not
// trusted for a reservation: records grow only as they are actually read.
std::vector<directory_record> read_records(data_input_stream& data, native_file_input_stream& file,
                                           std::uint32_t version, std::uint64_t file_size) {
    const bool compressed = version == archive::compressed_version;
    const std::uint32_t count = data.read_varint();
    std::vector<directory_record> records;
    std::uint64_t running = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        directory_record record{};
        data.read_string(record.name);
        record.size = data.read_u32();
        record.compressed_size = compressed ? data.read_u32() : 0;
        const std::uint64_t stride = compressed ? record.compressed_size : record.size;
        if (stride > file_size - running) {
            entry_outside(file, record.name);
        }
        record.offset = running;
        running += stride;
        // A compressed size of 0 marks a stored entry even in a compressed archive; its
        // stream then reads `size` bytes from the file, which must be there too.
        record.end = record.offset + (record.compressed_size != 0 ? record.compressed_size : record.size);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

void archive::read_directory(const std::wstring& mount_root) {
    native_file_input_stream file(m_path);
    encrypted_input_stream plain(file);
    data_input_stream data(plain, byte_order::little);
    const std::uint64_t file_size = file.size();
    const std::uint32_t version = read_version(data, file);
    const auto records = read_records(data, file, version, file_size);

    // The data begins right after the directory; the filters read nothing ahead.
    const std::uint64_t data_start = file.tell();
    for (const auto& record : records) {
        if (record.end > file_size - data_start) {
            entry_outside(file, record.name);
        }
    }
    const std::string prefix = archive_mount_prefix(mount_root);
    for (const auto& record : records) {
        // A repeated key keeps its first entry; the later one's data still fills the file.
        m_directory.try_emplace(prefix + ascii_lower(record.name), data_start + record.offset,
                                record.size, record.compressed_size);
    }
}

const archive_entry* archive::find(const std::wstring& path) const {
    return find_absolute(absolute_path(path));
}

const archive_entry* archive::find_absolute(const std::string& absolute) const {
    const auto found = m_directory.find(ascii_lower(absolute));
    if (found == m_directory.end()) {
        return nullptr;
    }
    found->second.accessed.store(true, std::memory_order_relaxed);
    return &found->second;
}

} // namespace vyre
