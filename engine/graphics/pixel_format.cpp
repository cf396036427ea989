/*
 * Computes texture sizes by counting texels over the mip chain, multiplying by slices and samples,
 * and converting through the bits per texel. Block formats and plain formats walk the chain
 * differently, but both treat a mip count of 0 as the full chain, 1 as the top level alone, and
 * other counts as that many levels.
 */
#include "engine/graphics/pixel_format.h"

#include <algorithm>

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

namespace {

bool in(std::uint32_t code, std::uint32_t first, std::uint32_t last) {
    return code >= first && code <= last;
}

constexpr std::uint32_t r1 = 66;

bool is_bc1(std::uint32_t code) { return in(code, 70, 72); }
bool is_bc4(std::uint32_t code) { return in(code, 79, 81); }
bool is_block(std::uint32_t code) { return in(code, 70, 84) || in(code, 94, 99); }

// Formats below one byte must be answered before the last line, because bytes_per_pixel throws for
// them.
std::uint64_t bits_per_texel(std::uint32_t format) {
    if (format == r1) return 1;
    if (is_bc1(format) || is_bc4(format)) return 4;
    return 8 * static_cast<std::uint64_t>(bytes_per_pixel(format));
}

// Block chains step to 4 below a side of 8 (or 10: sides 8 and 9 halve to 4 anyway),
// otherwise halve and round up to a multiple of 4.
std::uint64_t next_block_side(std::uint64_t side) {
    if (side < 8) return 4;
    // A side of 20 halves to 10 and rounds up to 12.
    return (side / 2 + 3) / 4 * 4;
}

std::uint64_t block_texels(std::uint64_t width, std::uint64_t height, std::uint32_t mip_levels) {
    if (mip_levels == 1) {
        // Each side counts in whole 4-texel blocks, at least one: 10 by 3 becomes 3 columns and 1
        // row, or 48 texels.
        const std::uint64_t columns = (std::max<std::uint64_t>(width, 4) + 3) / 4;
        const std::uint64_t rows = (std::max<std::uint64_t>(height, 4) + 3) / 4;
        return columns * rows * 16;
    }
    std::uint64_t texels = 0;
    if (mip_levels == 0) {
        // A side that reaches 4 stays there while the other shrinks. For 16 by 8 the sum is 128 +
        // 32, and the final 4 by 4 level adds 16, giving 176.
        while (width != 4 || height != 4) {
            texels += width * height;
            width = next_block_side(width);
            height = next_block_side(height);
        }
        return texels + 16;
    }
    for (std::uint32_t level = 0; level < mip_levels; ++level) {
        texels += width * height;
        width = next_block_side(width);
        height = next_block_side(height);
    }
    return texels;
}

// The floor of 1 keeps a narrow texture's short side from reaching 0, which would drop the
// remaining levels from the sum.
std::uint64_t half_side(std::uint64_t side) { return std::max<std::uint64_t>(side / 2, 1); }

std::uint64_t plain_texels(std::uint64_t width, std::uint64_t height, std::uint32_t mip_levels) {
    if (mip_levels == 1) return width * height;
    std::uint64_t texels = 0;
    if (mip_levels == 0) {
        // For 4 by 2 this adds 8 and 2, and the closing 1 by 1 level makes 11.
        while (width != 1 || height != 1) {
            texels += width * height;
            width = half_side(width);
            height = half_side(height);
        }
        return texels + 1;
    }
    for (std::uint32_t level = 0; level < mip_levels; ++level) {
        texels += width * height;
        width = half_side(width);
        height = half_side(height);
    }
    return texels;
}

} // namespace

int bytes_per_pixel(std::uint32_t format) {
    if (in(format, 1, 4)) return 16;
    if (in(format, 5, 8)) return 12;
    if (in(format, 9, 22)) return 8;
    if (in(format, 23, 47) || format == 67 || format == 87 || format == 88 || format == 91) {
        return 4;
    }
    if (in(format, 48, 59) || format == 85 || format == 86) return 2;
    if (in(format, 60, 65) || in(format, 73, 78) || in(format, 82, 84) || in(format, 94, 99)) {
        return 1;
    }
    if (format == r1) {
        throw VYRE_GRAPHICS_ERROR("format", "bytes per pixel for R1 is less than 1");
    }
    if (is_bc1(format)) {
        throw VYRE_GRAPHICS_ERROR("format", "bytes per pixel for BC1 is less than 1");
    }
    if (is_bc4(format)) {
        throw VYRE_GRAPHICS_ERROR("format", "bytes per pixel for BC4 is less than 1");
    }
    // Codes in none of the ranges land here, so texture_byte_size also comes to 0 for them.
    return 0;
}

std::uint64_t texture_byte_size(const texture_desc& desc) {
    const std::uint64_t texels = is_block(desc.format)
                                     ? block_texels(desc.width, desc.height, desc.mip_levels)
                                     : plain_texels(desc.width, desc.height, desc.mip_levels);
    const std::uint64_t all_texels = texels * desc.array_size * desc.sample_count;
    // Multiplying before dividing keeps the 4-bit formats exact: 48 BC1 texels are 192 bits, or 24
    // bytes.
    return all_texels * bits_per_texel(desc.format) / 8;
}

} // namespace vyre::graphics
