#pragma once
// Scratch files for the stream, archive and lookup tests: a unique folder under the temp
// folder (inside the build tree when HOME/TMPDIR point there), removed afterwards.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/input_stream.h"
#include "engine/core/output_stream.h"
#include "engine/core/utf8.h"

namespace vyre::testing {

class scratch_folder {
public:
    scratch_folder() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("vyre-stream-test-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }
    // A path inside the folder, wide, as the streams take it.
    std::wstring wide(const std::string& name) const { return from_utf8((m_path / name).string()); }

    std::wstring write(const std::string& name, const std::string& bytes) const {
        const auto file = m_path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return from_utf8(file.string());
    }

private:
    std::filesystem::path m_path;
};

// Bytes in memory, delivered at most `step` at a time so callers cannot rely on one read
// returning everything.
class memory_input_stream : public input_stream {
public:
    explicit memory_input_stream(std::string bytes, std::size_t step = 1 << 30)
        : m_bytes(std::move(bytes)), m_step(step) {}

    std::size_t read(void* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, m_step, m_bytes.size() - m_position});
        m_bytes.copy(static_cast<char*>(buffer), count, m_position);
        m_position += count;
        return count;
    }
    std::size_t skip(std::size_t count) override {
        count = std::min(count, m_bytes.size() - m_position);
        m_position += count;
        return count;
    }
    std::shared_ptr<const exceptions::context> error_context() const override {
        return std::make_shared<exceptions::string_context>("memory");
    }
    std::size_t position() const { return m_position; }

private:
    std::string m_bytes;
    std::size_t m_step;
    std::size_t m_position = 0;
};

class memory_output_stream : public output_stream {
public:
    void write(const void* buffer, std::size_t size) override {
        bytes.append(static_cast<const char*>(buffer), size);
    }
    void flush() override {}
    std::shared_ptr<const exceptions::context> error_context() const override {
        return std::make_shared<exceptions::string_context>("memory");
    }

    std::string bytes;
};

} // namespace vyre::testing
