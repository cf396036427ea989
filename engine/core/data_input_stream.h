#pragma once
#include <cstdint>
#include <string>

#include "engine/core/filter_input_stream.h"
#include "engine/core/stream_byte_order.h"

namespace vyre {

// Typed reads over another stream: 32-bit integers in the given byte order, LEB128 numbers
// and length-prefixed strings. Reads one byte at a time where a number's length is unknown,
// so the inner stream's position stays exactly after what was consumed.
class data_input_stream : public filter_input_stream {
public:
    explicit data_input_stream(input_stream& inner, byte_order order = byte_order::little);

    byte_order order() const { return m_order; }
    // True when 32-bit values are reversed (the data's byte order is not the machine's).
    bool swap_flag() const { return m_swap; }

    // Exactly `size` bytes, or eof_reached(size).
    void read_exact(void* buffer, std::size_t size);
    std::uint32_t read_u32();
    // Unsigned LEB128 of at most 32 bits (five bytes); a longer one raises io_exception.
    std::uint32_t read_varint();
    // A LEB128 length, then that many bytes, unconverted.
    void read_string(std::string& text);

private:
    byte_order m_order;
    bool m_swap;
};

} // namespace vyre
