/*
 * Builds a projection for a view along negative z: w becomes -z, so after the divide z = -near
 * lands at -1 and z = -far at 1.
 */
#include "engine/graphics/player/perspective.h"

#include <cmath>

namespace vyre::graphics::player {

math::matrix4 make_perspective(float fov, float aspect, float near, float far, bool y_up) {
    const float c = 1.0f / std::tan(fov / 2.0f);
    math::matrix4 m{};
    m(0, 0) = c / aspect;
    m(1, 1) = (y_up ? 1.0f : -1.0f) * c;
    m(2, 2) = (far + near) / (near - far);
    m(2, 3) = 2.0f * near * far / (near - far);
    m(3, 2) = -1.0f;
    return m;
}

} // namespace vyre::graphics::player
