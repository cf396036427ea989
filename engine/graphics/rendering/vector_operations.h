#pragma once
// Arithmetic on three-component float vectors, as the generated geometry and the light fit
// need it. Each operation rounds on its own (the library builds without FMA contraction),
// so the same inputs give the same bits everywhere.
#include <cmath>

#include "engine/core/math_vector.h"

namespace vyre::graphics::rendering {

using vector3 = math::vector<float, 3>;

inline vector3 operator+(const vector3& a, const vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline vector3 operator-(const vector3& a, const vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline vector3 operator*(float s, const vector3& v) { return {s * v[0], s * v[1], s * v[2]}; }
inline vector3 operator/(const vector3& v, float s) { return {v[0] / s, v[1] / s, v[2] / s}; }

inline float dot(const vector3& a, const vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline vector3 cross(const vector3& a, const vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline float length(const vector3& v) { return std::sqrt(dot(v, v)); }
// Divided by its length only when that is not zero: a zero vector stays zero.
inline vector3 normalize(const vector3& v) {
    const float l = length(v);
    return l != 0.0f ? v / l : v;
}

} // namespace vyre::graphics::rendering
