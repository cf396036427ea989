#include "engine/core/data_output_stream.h"

#include <limits>

#include "engine/core/format.h"

namespace vyre {

data_output_stream::data_output_stream(output_stream& inner, byte_order order)
    : filter_output_stream(inner), m_order(order), m_swap(needs_swap(order)) {}

void data_output_stream::write_u32(std::uint32_t value) {
    const std::uint32_t stored = m_swap ? __builtin_bswap32(value) : value;
    write(&stored, sizeof stored);
}

void data_output_stream::write_varint(std::uint32_t value) {
    while (value > 0x7F) {
        const auto byte = static_cast<unsigned char>((value & 0x7F) | 0x80);
        write(&byte, 1);
        value >>= 7;
    }
    const auto last = static_cast<unsigned char>(value);
    write(&last, 1);
}

void data_output_stream::write_string(const std::string& text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        exceptions::any_error error(format_message("String too long (%1% characters", text.size()));
        error.add_context(error_context());
        throw error;
    }
    write_varint(static_cast<std::uint32_t>(text.size()));
    write(text.data(), text.size());
}

} // namespace vyre
