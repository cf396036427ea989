#pragma once
// Sizes of pixel formats (DXGI format numbers on every back-end) and of whole textures.
#include <cstdint>

#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

namespace formats {
inline constexpr std::uint32_t r8g8b8a8_unorm = 28;
inline constexpr std::uint32_t r16_uint = 57;
} // namespace formats

// Bytes of one pixel; 1 for the 8-bit-per-texel block formats, 0 for codes without a size.
// Throws graphics_error for R1, BC1 and BC4, which take less than a byte.
int bytes_per_pixel(std::uint32_t format);

// Bytes of a texture over all mip levels, array slices and samples (depth is not counted).
// These figures feed the memory statistics only.
std::uint64_t texture_byte_size(const texture_desc& desc);

} // namespace vyre::graphics
