/*
 * Checks how vertices of eight floats are packed into sixteen bytes, and that the input layout
 * describes the same bytes. Small helpers pack a single vertex with one interesting value and pick
 * its bytes out of the result. Packing also yields a second stream that holds only the eight
 * position bytes of each vertex.
 */
#include "engine/graphics/rendering/vertex_packing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/symbol_table.h"
#include "engine/graphics/input_layout_desc.h"

namespace vyre::graphics::rendering {
namespace {

std::vector<std::uint8_t> packed_one(float x, float y, float z, float nx, float ny, float nz,
                                     float s, float t) {
    const float vertex[8] = {x, y, z, nx, ny, nz, s, t};
    return pack_vertices(vertex, 1).render;
}

std::uint16_t half_of(float value) {
    const std::vector<std::uint8_t> bytes = packed_one(value, 0, 0, 0, 0, 0, 0, 0);
    // The low byte comes first: 1.0 is stored as 00 3C and read back as 0x3C00.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Byte 8 is the x of the normal, right after the four position halves.
std::uint8_t snorm_of(float value) { return packed_one(0, 0, 0, value, 0, 0, 0, 0)[8]; }

TEST(vertex_packing, one_vertex_becomes_sixteen_bytes) {
    const float vertex[8] = {1, 2, 3, 0, 1, 0, 0.5f, 0.25f};
    const packed_vertices packed = pack_vertices(vertex, 1);
    // Position 1, 2, 3 becomes 3C00, 4000, 4200, followed by a constant 1.0 as fourth half. The
    // normal takes three bytes and a zero, and the texture coordinates are 3800 and 3400.
    const std::vector<std::uint8_t> expected = {0x00, 0x3C, 0x00, 0x40, 0x00, 0x42, 0x00, 0x3C,
                                                0x00, 0x7F, 0x00, 0x00, 0x00, 0x38, 0x00, 0x34};
    EXPECT_EQ(packed.render, expected);
    EXPECT_EQ(packed.positions, std::vector<std::uint8_t>(expected.begin(), expected.begin() + 8));
}

TEST(vertex_packing, halves_are_truncated) {
    // The first value lies 1.5 steps of 1/1024 above 1 and drops to one step, where rounding to
    // nearest would give 0x3C02. Likewise 65520 stays at the largest finite half, and only 65536
    // becomes infinity.
    const std::pair<float, std::uint16_t> cases[] = {
        {1.00146484375f, 0x3C01}, {65520.0f, 0x7BFF}, {65536.0f, 0x7C00}, {-2.5f, 0xC100}};
    for (const auto& [value, half] : cases) {
        EXPECT_EQ(half_of(value), half) << value;
    }
}

TEST(vertex_packing, normals_are_signed_normalised_bytes) {
    // The value is scaled by 127 and rounded with ties going up: 63.5 becomes 64 (0x40), but -63.5
    // becomes -63 (0xC1). -1 maps to -127, not -128.
    const std::pair<float, std::uint8_t> cases[] = {{1.0f, 0x7F},  {-1.0f, 0x81}, {0.5f, 0x40},
                                                    {-0.5f, 0xC1}, {0.3f, 0x26},  {-0.3f, 0xDA}};
    for (const auto& [value, byte] : cases) {
        EXPECT_EQ(snorm_of(value), byte) << value;
    }
}

TEST(vertex_packing, every_vertex_keeps_its_place) {
    const float vertices[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    const packed_vertices packed = pack_vertices(vertices, 2);
    // The sizes are asserted first, so the indexing below stays in bounds.
    ASSERT_EQ(packed.render.size(), 32u);
    ASSERT_EQ(packed.positions.size(), 16u);
    EXPECT_EQ(packed.render[17], 0x40);  // 2.0 in the second vertex
    // The position stream has a stride of 8, so the high byte of the second x is at 8 + 1.
    EXPECT_EQ(packed.positions[9], 0x40);
}

TEST(scene_vertex_layout, is_the_sixteen_byte_render_vertex) {
    symbol_table symbols;
    const input_layout_desc layout = scene_vertex_layout(symbols);
    ASSERT_EQ(layout.elements.size(), 3u);
    // Offsets 8 and 12 are where packing puts the normal and the texture coordinates; layout and
    // packing have to change together.
    EXPECT_EQ(layout.elements[1].aligned_byte_offset, 8u);
    EXPECT_EQ(layout.elements[2].aligned_byte_offset, 12u);
    EXPECT_EQ(layout.strides[0], 16u);
    EXPECT_EQ(layout.hash, 0x3940147c3d91c68bULL);
}

} // namespace
} // namespace vyre::graphics::rendering
