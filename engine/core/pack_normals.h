#pragma once
// Normals as signed normalised bytes, the form the render vertices carry.
#include <cstdint>
#include <span>

#include "engine/core/math_vector.h"

namespace vyre::math {

// x, y, z each as round(c x 127) (c x 127 + 0.5, floored) clamped to -127..127, in bytes
// 0, 1, 2 of the word; byte 3 is zero. A NaN component packs as 0.
std::uint32_t pack_normals_snorm8(const vector<float, 3>& normal);

// One word per normal; `packed` must be as long as `normals`.
void pack_normals_snorm8(std::span<const vector<float, 3>> normals,
                         std::span<std::uint32_t> packed);

} // namespace vyre::math
