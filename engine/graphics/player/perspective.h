#pragma once
// Perspective projections as the renderer's shaders expect them: row-major, column vectors,
// clip depth from -1 at the near plane to 1 at the far plane.
#include "engine/core/math_matrix.h"

namespace vyre::graphics::player {

// `fov` is the vertical field of view in radians, `aspect` width / height. Vulkan's clip
// space has y pointing down, so it gets y_up false and a negated y row.
math::matrix4 make_perspective(float fov, float aspect, float near, float far, bool y_up);

} // namespace vyre::graphics::player
