#pragma once
// Streams over bytes in memory, for parsing generated data and for writing chunk trees
// that are patched after the fact.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_stream.h"
#include "engine/core/output_stream.h"

namespace vyre::scenestore {

class memory_input_stream : public bounded_input_stream {
public:
    explicit memory_input_stream(std::vector<std::uint8_t> bytes, std::string name = "memory stream");

    std::size_t read(void* buffer, std::size_t size) override;
    std::size_t skip(std::size_t count) override;
    std::shared_ptr<const exceptions::context> error_context() const override;
    // A position past the end is allowed; reads there return nothing.
    void seek(std::uint64_t position) override;
    std::uint64_t tell() override;
    std::uint64_t size() override;

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
    std::shared_ptr<const exceptions::context> m_context;
};

// Writes overwrite what lies at the position; a write past the end fills the gap with zeros.
class memory_output_stream : public random_access_output_stream {
public:
    explicit memory_output_stream(std::string name = "memory stream");

    void write(const void* buffer, std::size_t size) override;
    void flush() override {}
    std::shared_ptr<const exceptions::context> error_context() const override;
    void seek(std::uint64_t position) override;
    std::uint64_t tell() override;
    std::uint64_t size() override;

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
    std::shared_ptr<const exceptions::context> m_context;
};

} // namespace vyre::scenestore
