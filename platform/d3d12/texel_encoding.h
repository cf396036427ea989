#pragma once
// The bytes one texel of a format holds for a clear colour or depth, as a clear leaves
// them in memory: what readers of cleared subresources see.
#include <array>
#include <cstddef>

#include "platform/dxgi/dxgi_format.h"

namespace win32::d3d12 {

struct texel {
    std::array<std::byte, 16> bytes{};
    UINT size = 0;
};

// Formats the layer does not encode give zero bytes of the format's size.
texel encode_colour(DXGI_FORMAT format, const float colour[4]);
texel encode_depth_stencil(DXGI_FORMAT format, float depth, UINT8 stencil);

} // namespace win32::d3d12
