#pragma once
// Scratch files and in-memory streams for the stream, archive and lookup tests.
#include <algorithm>
#include <string>

#include "engine/core/input_stream.h"
#include "engine/core/output_stream.h"
#include "engine/core/utf8.h"
#include "tests/support/scratch_dir.h"

namespace vyre::testing {

// The shared scratch folder, with the wide paths the streams take.
class scratch_folder : public scratch_dir {
public:
    // A path inside the folder.
    std::wstring wide(const std::string& name) const { return from_utf8((path() / name).string()); }

    // Writes `bytes` to the file at `name`, creating its folders, and returns its path.
    std::wstring write(const std::string& name, const std::string& bytes) const {
        scratch_dir::write(name, bytes);
        return wide(name);
    }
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
