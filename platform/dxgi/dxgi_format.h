#pragma once
// DXGI formats and what the software devices need to know of them: how much memory a
// texel or block takes, which typeless family a format belongs to, and what a shader reads
// from it.
#include "platform/types.h"

namespace win32 {

using DXGI_FORMAT = UINT;
inline constexpr DXGI_FORMAT DXGI_FORMAT_UNKNOWN = 0;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R32G32B32A32_FLOAT = 2;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R32G32B32_FLOAT = 6;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R16G16B16A16_FLOAT = 10;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R32G32_FLOAT = 16;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R8G8B8A8_TYPELESS = 27;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R8G8B8A8_UNORM = 28;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R8G8B8A8_SNORM = 31;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R16G16_FLOAT = 34;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R32_TYPELESS = 39;
inline constexpr DXGI_FORMAT DXGI_FORMAT_D32_FLOAT = 40;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R32_FLOAT = 41;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R32_UINT = 42;
inline constexpr DXGI_FORMAT DXGI_FORMAT_D24_UNORM_S8_UINT = 45;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R16_TYPELESS = 53;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R16_FLOAT = 54;
inline constexpr DXGI_FORMAT DXGI_FORMAT_D16_UNORM = 55;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R16_UNORM = 56;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R16_UINT = 57;
inline constexpr DXGI_FORMAT DXGI_FORMAT_R8_UNORM = 61;
inline constexpr DXGI_FORMAT DXGI_FORMAT_BC1_UNORM = 71;
inline constexpr DXGI_FORMAT DXGI_FORMAT_BC3_UNORM = 77;
inline constexpr DXGI_FORMAT DXGI_FORMAT_B8G8R8A8_UNORM = 87;

struct DXGI_SAMPLE_DESC {
    UINT Count;
    UINT Quality;
};

// What a shader sees of a format's components.
enum class format_component { none, floating, signed_integer, unsigned_integer };

struct dxgi_format_info {
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    // Bytes of one texel, or of one 4x4 block for block-compressed formats.
    UINT bytes = 0;
    // The typeless member of the format's family; the format itself when it is typeless;
    // unknown when the format has no family.
    DXGI_FORMAT typeless = DXGI_FORMAT_UNKNOWN;
    bool block_compressed = false;
    bool depth = false;
    format_component component = format_component::none;
};

// Null for numbers that are no format the layer knows.
const dxgi_format_info* find_format_info(DXGI_FORMAT format);
bool is_typeless(DXGI_FORMAT format);
// Whether `view` may view a resource of `resource` format: the same format, or a typed
// member of the typeless family the resource belongs to.
bool is_view_format_of(DXGI_FORMAT view, DXGI_FORMAT resource);

// Bytes of one row and of one whole mip level of a width x height subresource (block rows
// for block-compressed formats); 0 for an unknown format.
UINT64 row_bytes(DXGI_FORMAT format, UINT width);
UINT64 subresource_bytes(DXGI_FORMAT format, UINT width, UINT height);

} // namespace win32
