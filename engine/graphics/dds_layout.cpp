/*
 * Computes row pitch and byte size of one mip level, in texels for plain formats and in 4x4 blocks
 * for compressed ones.
 */
#include "engine/graphics/dds_layout.h"

#include <algorithm>

#include "engine/graphics/pixel_format.h"

namespace vyre::graphics::dds {

namespace {

bool in(std::uint32_t code, std::uint32_t first, std::uint32_t last) {
    return code >= first && code <= last;
}

constexpr std::uint32_t r1 = 66;

// Bytes per block, meaningful only for codes that pass is_block_format. A 10x6 level of code 71
// has 3 by 2 blocks, so its pitch is 24 and its size 48.
std::uint64_t block_bytes(std::uint32_t format) {
    return in(format, 70, 72) || in(format, 79, 81) ? 8 : 16;
}

// Partial blocks count as whole ones, and the 64-bit 3 keeps the sum from wrapping.
std::uint64_t blocks(std::uint32_t side) { return std::max<std::uint64_t>(1, (side + 3ull) / 4); }

} // namespace

bool is_block_format(std::uint32_t format) { return in(format, 70, 84) || in(format, 94, 99); }

bool is_supported_format(std::uint32_t format) {
    if (is_block_format(format)) return true;
    return format != r1 && bytes_per_pixel(format) > 0;
}

level_layout level_layout_of(std::uint32_t format, std::uint32_t width, std::uint32_t height) {
    level_layout layout;
    if (is_block_format(format)) {
        layout.row_pitch = blocks(width) * block_bytes(format);
        layout.size = layout.row_pitch * blocks(height);
    } else {
        const auto pixel = static_cast<std::uint64_t>(bytes_per_pixel(format));
        layout.row_pitch = std::uint64_t{width} * pixel;
        layout.size = layout.row_pitch * height;
    }
    return layout;
}

} // namespace vyre::graphics::dds
