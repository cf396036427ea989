#pragma once
// A product of transformation matrices that remembers whether anything was multiplied in
// yet, so chains of identities cost nothing and an untouched product reads as "identity".
#include "engine/core/math_matrix.h"

namespace vyre::graphics::rendering {

struct matrix_accumulator {
    math::matrix4 matrix = math::matrix4::identity();
    bool is_identity = true;

    // With column vectors the later factor goes on the left: the accumulator becomes
    // factor x accumulator, or the factor itself while still the identity.
    void multiply(const math::matrix4& factor) {
        matrix = is_identity ? factor : factor * matrix;
        is_identity = false;
    }
};

} // namespace vyre::graphics::rendering
