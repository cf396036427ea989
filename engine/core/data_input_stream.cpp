#include "engine/core/data_input_stream.h"

#include <algorithm>

#include "engine/core/io_errors.h"

namespace vyre {
namespace {

// A corrupt length must not allocate more than the data that actually arrives: the string
// grows by at most this much before its bytes are read.
constexpr std::size_t string_chunk = std::size_t{1} << 20;

constexpr int varint_max_bytes = 5;

} // namespace

data_input_stream::data_input_stream(input_stream& inner, byte_order order)
    : filter_input_stream(inner), m_order(order), m_swap(needs_swap(order)) {}

void data_input_stream::read_exact(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t count = read(bytes + done, size - done);
        if (count == 0) {
            throw eof_reached(size, error_context());
        }
        done += count;
    }
}

std::uint32_t data_input_stream::read_u32() {
    std::uint32_t value = 0;
    read_exact(&value, sizeof value);
    return m_swap ? __builtin_bswap32(value) : value;
}

std::uint32_t data_input_stream::read_varint() {
    std::uint32_t value = 0;
    for (int index = 0; index < varint_max_bytes; ++index) {
        unsigned char byte = 0;
        read_exact(&byte, 1);
        // The fifth byte holds bits 28-31: anything above them, or a sixth byte, would not
        // fit the 32-bit value.
        if (index == varint_max_bytes - 1 && (byte & 0xF0) != 0) {
            throw io_exception("Variable-length integer exceeds 32 bits", error_context());
        }
        value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * index);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return value;
}

void data_input_stream::read_string(std::string& text) {
    const std::size_t length = read_varint();
    text.clear();
    while (text.size() < length) {
        const std::size_t done = text.size();
        const std::size_t chunk = std::min(length - done, string_chunk);
        text.resize(done + chunk);
        std::size_t got = 0;
        while (got < chunk) {
            const std::size_t count = read(text.data() + done + got, chunk - got);
            if (count == 0) {
                throw eof_reached(length, error_context());
            }
            got += count;
        }
    }
}

} // namespace vyre
