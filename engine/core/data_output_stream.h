#pragma once
#include <cstdint>
#include <string>

#include "engine/core/filter_output_stream.h"
#include "engine/core/stream_byte_order.h"

namespace vyre {

// Typed writes over another stream, the mirror of data_input_stream.
class data_output_stream : public filter_output_stream {
public:
    explicit data_output_stream(output_stream& inner, byte_order order = byte_order::little);

    byte_order order() const { return m_order; }
    bool swap_flag() const { return m_swap; }

    void write_u32(std::uint32_t value);
    // Unsigned LEB128: seven bits a byte, low group first.
    void write_varint(std::uint32_t value);
    // A LEB128 length, then the bytes; 2^32 bytes or more raise any_error.
    void write_string(const std::string& text);

private:
    byte_order m_order;
    bool m_swap;
};

} // namespace vyre
