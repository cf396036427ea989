/*
 * Quantises each float component to a signed byte and shifts three of them into one 32-bit word;
 * the span overload checks the lengths, then runs the single-normal one over the array.
 */
#include "engine/core/pack_normals.h"

#include <algorithm>
#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre::math {

namespace {

std::uint32_t snorm8(float component) {
    if (std::isnan(component)) {
        return 0; // converting NaN to an integer is undefined
    }
    // Halves round up, so 0.5 gives 63.5 + 0.5 = 64 but -0.5 gives -63.
    const float scaled = std::clamp(std::floor(component * 127.0f + 0.5f), -127.0f, 127.0f);
    // Going through std::uint8_t stops sign extension: -1.0 becomes -127, byte 0x81, where
    // widening the signed value directly would set the upper 24 bits and spoil the other
    // components.
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(scaled));
}

} // namespace

std::uint32_t pack_normals_snorm8(const vector<float, 3>& normal) {
    return snorm8(normal[0]) | snorm8(normal[1]) << 8 | snorm8(normal[2]) << 16;
}

void pack_normals_snorm8(std::span<const vector<float, 3>> normals,
                         std::span<std::uint32_t> packed) {
    if (packed.size() != normals.size()) {
        throw exceptions::any_error(format_message(
            "pack_normals_snorm8: %1% normals but room for %2% words", normals.size(),
            packed.size()));
    }
    std::transform(normals.begin(), normals.end(), packed.begin(),
                   [](const vector<float, 3>& n) { return pack_normals_snorm8(n); });
}

} // namespace vyre::math
