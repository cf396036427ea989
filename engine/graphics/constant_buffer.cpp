/*
 * Creates the fixed-size dynamic constant buffer and packs matrices into constant data through a
 * write pointer the caller holds.
 */
#include "engine/graphics/constant_buffer.h"

#include <cstring>

namespace vyre::graphics {

namespace {

constexpr buffer_desc basic_constant_buffer_desc{basic_constant_buffer::byte_size,
                                                 resource_usage::dynamic,
                                                 bind_flags::constant_buffer, 0, 16};

} // namespace

basic_constant_buffer::basic_constant_buffer(device& owner)
    : m_buffer(owner, basic_constant_buffer_desc, nullptr) {}

void append_matrix_constant(unsigned char*& write_position, const math::matrix4& value) {
    // Each row is an array, so sizeof row covers four floats; the caller provides 64 writable
    // bytes.
    for (const auto& row : value.elements) {
        std::memcpy(write_position, row, sizeof row);
        write_position += sizeof row;
    }
}

} // namespace vyre::graphics
