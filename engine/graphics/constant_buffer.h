#pragma once
// Constant data as the back-ends bind it: a native buffer and the window of it that holds
// the data. A fixed 256-byte buffer of its own, or a section of the frame's constant ring
// (constant_stream_section).
#include <cstdint>

#include "engine/core/math_matrix.h"
#include "engine/graphics/buffer.h"
#include "engine/graphics/native_handles.h"

namespace vyre::graphics {

class device;

class constant_buffer {
public:
    constant_buffer() = default;
    constant_buffer(const constant_buffer&) = delete;
    constant_buffer& operator=(const constant_buffer&) = delete;
    virtual ~constant_buffer() = default;

    virtual native_buffer native() const = 0;
    // Bytes of constant data.
    virtual std::uint32_t size() const = 0;
    // Where the data starts in the native buffer.
    virtual std::uint32_t offset() const = 0;
};

// One dynamic buffer of 256 bytes, data at offset 0.
class basic_constant_buffer final : public constant_buffer {
public:
    static constexpr std::uint32_t byte_size = 256;

    explicit basic_constant_buffer(device& owner);

    native_buffer native() const override { return m_buffer.native(); }
    std::uint32_t size() const override { return byte_size; }
    std::uint32_t offset() const override { return 0; }

private:
    buffer m_buffer;
};

// Writes the matrix's 16 floats row after row at the write position and moves it past them.
void append_matrix_constant(unsigned char*& write_position, const math::matrix4& value);

} // namespace vyre::graphics
