#pragma once
// The matrix of the 2D tools from reference pixels (origin top left, y down) to clip space,
// shifted down by y_offset pixels. Rows act on column vectors:
//     (2/W, 0, 0, -1), (0, sy, 0, ty), (0, 0, -1, 0), (0, 0, 0, 1)
// with sy = -2/H, ty = 1 - 2 y_offset / H where clip y points up, and sy = 2/H,
// ty = 2 y_offset / H - 1 on Vulkan, whose clip y points down.
#include "engine/core/math_matrix.h"
#include "engine/graphics/platform.h"

namespace vyre::graphics::tools {

// True where matrices reach the shaders transposed: Vulkan, plain GLSL and the HUD-only
// platform.
bool transposes_shader_matrices(platform target);

// Already transposed where the platform asks, so the 64 bytes go to the shader as they are.
math::matrix4 reference_to_clip(float width, float height, float y_offset, platform target);

} // namespace vyre::graphics::tools
