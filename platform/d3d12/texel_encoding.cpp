/*
 * Turns a clear colour, or a depth and stencil pair, into the bytes of one texel. Both encoders
 * start from a zeroed texel that carries the format's size, then switch on the numeric format code
 * and write each channel at a fixed byte offset. A format without a case keeps the zeroed bytes,
 * so a caller gets a size but no error.
 */
#include "platform/d3d12/texel_encoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace win32::d3d12 {

namespace {

std::uint16_t half_of(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127 + 15;
    const std::uint32_t mantissa = bits & 0x7FFFFFu;
    // Infinity and NaN share the all-ones exponent. Setting 0x200 keeps a NaN from turning into
    // infinity when its low mantissa bits are dropped.
    if (((bits >> 23) & 0xFF) == 0xFF) return static_cast<std::uint16_t>(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0u));
    // Values too large for a half become infinity: 65536.0 rebiases to 16 + 15 = 31 and gives
    // 0x7C00.
    if (exponent >= 31) return static_cast<std::uint16_t>(sign | 0x7C00u);
    if (exponent <= 0) {
        if (exponent < -10) return static_cast<std::uint16_t>(sign);
        // A subnormal half has no implicit leading one, so it is made explicit before the shift.
        // 2^-15 has exponent 0 here, and 0x800000 >> 14 gives 0x200, which is 512 steps of 2^-24.
        const std::uint32_t full = mantissa | 0x800000u;
        return static_cast<std::uint16_t>(sign | (full >> (14 - exponent)));
    }
    return static_cast<std::uint16_t>(sign | (static_cast<std::uint32_t>(exponent) << 10) | (mantissa >> 13));
}

std::uint32_t unorm(float value, std::uint32_t max) {
    const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(clamped * static_cast<float>(max)));
}

std::int32_t snorm(float value, std::int32_t max) {
    const float clamped = std::clamp(std::isnan(value) ? 0.0f : value, -1.0f, 1.0f);
    return static_cast<std::int32_t>(std::lround(clamped * static_cast<float>(max)));
}

// The type of the value sets how many bytes are written, so callers cast to the channel's width
// first and keep at + sizeof value within 16.
template <typename T>
void put(texel& t, UINT at, T value) {
    std::memcpy(t.bytes.data() + at, &value, sizeof value);
}

texel sized(DXGI_FORMAT format) {
    texel t;
    const dxgi_format_info* info = find_format_info(format);
    // Size 0 marks a format that is unknown or block-compressed.
    t.size = info != nullptr && !info->block_compressed ? std::min<UINT>(info->bytes, 16) : 0;
    return t;
}

} // namespace

texel encode_colour(DXGI_FORMAT format, const float colour[4]) {
    texel t = sized(format);
    switch (format) {
    case 2: // R32G32B32A32_FLOAT
        for (UINT i = 0; i < 4; ++i) put(t, 4 * i, colour[i]);
        break;
    case 10: // R16G16B16A16_FLOAT
        for (UINT i = 0; i < 4; ++i) put(t, 2 * i, half_of(colour[i]));
        break;
    case 27: case 28: case 29: // R8G8B8A8 typeless, UNORM, UNORM_SRGB
        for (UINT i = 0; i < 4; ++i) put(t, i, static_cast<std::uint8_t>(unorm(colour[i], 255)));
        break;
    case 31: // R8G8B8A8_SNORM
        for (UINT i = 0; i < 4; ++i) put(t, i, static_cast<std::int8_t>(snorm(colour[i], 127)));
        break;
    case 87: // B8G8R8A8_UNORM
        // Blue comes first in memory, so colour[2] goes to byte 0 and colour[0] to byte 2.
        put(t, 0, static_cast<std::uint8_t>(unorm(colour[2], 255)));
        put(t, 1, static_cast<std::uint8_t>(unorm(colour[1], 255)));
        put(t, 2, static_cast<std::uint8_t>(unorm(colour[0], 255)));
        put(t, 3, static_cast<std::uint8_t>(unorm(colour[3], 255)));
        break;
    case 34: // R16G16_FLOAT
        put(t, 0, half_of(colour[0]));
        put(t, 2, half_of(colour[1]));
        break;
    case 41: // R32_FLOAT
        put(t, 0, colour[0]);
        break;
    case 54: // R16_FLOAT
        put(t, 0, half_of(colour[0]));
        break;
    case 56: // R16_UNORM
        put(t, 0, static_cast<std::uint16_t>(unorm(colour[0], 65535)));
        break;
    case 61: // R8_UNORM
        put(t, 0, static_cast<std::uint8_t>(unorm(colour[0], 255)));
        break;
    default:
        break;
    }
    return t;
}

texel encode_depth_stencil(DXGI_FORMAT format, float depth, UINT8 stencil) {
    texel t = sized(format);
    switch (format) {
    case 53: case 55: // R16_TYPELESS viewed as D16_UNORM
        put(t, 0, static_cast<std::uint16_t>(unorm(depth, 65535)));
        break;
    case 39: case 40: // R32_TYPELESS viewed as D32_FLOAT
        put(t, 0, depth);
        break;
    case 44: case 45: // D24_UNORM_S8_UINT
        // Depth fills the low 24 bits and stencil the top 8: depth 1.0 with stencil 0x80 gives
        // 0x80FFFFFF.
        put(t, 0, unorm(depth, 0xFFFFFF) | (std::uint32_t{stencil} << 24));
        break;
    default:
        break;
    }
    return t;
}

} // namespace win32::d3d12
