// Reads arbitrary bytes as a shader reflection file. Any input must end in a record or an
// engine error, never in a crash, a hang or an allocation beyond the input's size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/input_stream.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/reflection_file.h"

namespace {

class memory_file final : public vyre::bounded_input_stream {
public:
    memory_file(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t read(void* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, m_size - m_position);
        std::copy_n(m_data + m_position, count, static_cast<std::uint8_t*>(buffer));
        m_position += count;
        return count;
    }
    std::size_t skip(std::size_t count) override {
        count = std::min(count, m_size - m_position);
        m_position += count;
        return count;
    }
    void seek(std::uint64_t position) override {
        m_position = static_cast<std::size_t>(std::min<std::uint64_t>(position, m_size));
    }
    std::uint64_t tell() override { return m_position; }
    std::uint64_t size() override { return m_size; }
    std::shared_ptr<const vyre::exceptions::context> error_context() const override {
        return std::make_shared<vyre::exceptions::string_context>("fuzz input");
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vyre::symbol_table symbols;
    memory_file file(data, size);
    try {
        vyre::graphics::read_reflection(file, symbols);
    } catch (const vyre::exceptions::contextual_exception&) {
    }
    return 0;
}
