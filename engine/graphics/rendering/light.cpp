/*
 * Fits an orthographic shadow projection around the camera's view volume and packs it with the
 * light's colours for the shaders. The constructor reduces the light's matrix to its orientation;
 * fit_to_view then wraps the view volume in a sphere in that space, boxes the sphere, snaps the
 * box to texels and stores the matrices. Until fit_to_view has run, constants() hands out identity
 * matrices, so it belongs after the fit in each frame.
 */
#include "engine/graphics/rendering/light.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vyre::graphics::rendering {
namespace {

// Divides by w, because the clip-to-light matrix undoes a perspective projection and its results
// generally have a w other than 1.
vector3 project(const math::matrix4& m, float x, float y, float z) {
    const math::vector<float, 4> p = m * math::vector<float, 4>{x, y, z, 1.0f};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// The z limits are negated light-space z: a point at z = -z_near gets depth 0, one at z = -z_far
// gets depth 1.
struct light_box {
    float x_min, x_max, y_min, y_max, z_near, z_far;
};

// Orthographic: x and y of the box to -1..1, z from z_near (0) to z_far (1). Vulkan's y
// points down, so its y row is negated.
math::matrix4 orthographic(const light_box& b, graphics::platform target) {
    math::matrix4 p{};
    // For x from 2 to 6 the scale is 0.5 and the offset -2, which takes 2 to -1 and 6 to 1.
    p(0, 0) = 2.0f / (b.x_max - b.x_min);
    p(0, 3) = (b.x_max + b.x_min) / (b.x_min - b.x_max);
    p(1, 1) = 2.0f / (b.y_max - b.y_min);
    p(1, 3) = (b.y_max + b.y_min) / (b.y_min - b.y_max);
    if (target == graphics::platform::vulkan) {
        p(1, 1) = -p(1, 1);
        p(1, 3) = -p(1, 3);
    }
    p(2, 2) = 1.0f / (b.z_near - b.z_far);
    p(2, 3) = b.z_near / (b.z_near - b.z_far);
    p(3, 3) = 1.0f;
    return p;
}

// Maps clip x and y from -1..1 to texture coordinates 0..1. The top of the box lands on 0 both
// with the -0.5 factor and on Vulkan, whose projection has already negated y; on plain GLSL it
// lands on 1. Depth 0..1 becomes 0.5..1 on plain GLSL and is unchanged elsewhere.
math::matrix4 texture_matrix(graphics::platform target) {
    const bool plain_glsl = target == graphics::platform::plain_glsl;
    const float q = target == graphics::platform::vulkan || plain_glsl ? 0.5f : -0.5f;
    math::matrix4 t = math::matrix4::identity();
    t(0, 0) = 0.5f;
    t(0, 3) = 0.5f;
    t(1, 1) = q;
    t(1, 3) = 0.5f;
    t(2, 2) = plain_glsl ? 0.5f : 1.0f;
    t(2, 3) = plain_glsl ? 0.5f : 0.0f;
    return t;
}

bool transposes_matrices(graphics::platform target) {
    return target == graphics::platform::vulkan || target == graphics::platform::plain_glsl ||
           target == graphics::platform::hud_only;
}

void copy3(float* out, const vector3& v) { std::memcpy(out, v.data(), 3 * sizeof(float)); }

} // namespace

light_sphere view_sphere(const math::matrix4& clip_to_light) {
    const vector3 near_centre = project(clip_to_light, 0.0f, 0.0f, 0.0f);
    const vector3 far_centre = project(clip_to_light, 0.0f, 0.0f, 1.0f);
    const vector3 near_corner = project(clip_to_light, 1.0f, 1.0f, 0.0f);
    const vector3 far_corner = project(clip_to_light, 1.0f, 1.0f, 1.0f);
    const vector3 axis = far_centre - near_centre;
    const float len = length(axis);
    const vector3 u = len != 0.0f ? axis / len : axis;
    const vector3 to_far = far_centre - far_corner;
    const vector3 to_near = near_centre - near_corner;
    // Solves for the point on the axis equally far from the near and far corners. With corner
    // offsets 1 and 3 and an axis of length 4, t = (9 + 16 - 1) / 8 = 3, and both distances are
    // the square root of 10. One corner per plane is enough for a view volume symmetric about its
    // axis.
    float t = (dot(to_far, to_far) + len * len - dot(to_near, to_near)) / (2.0f * len);
    t = std::min(t, len);
    light_sphere sphere;
    sphere.centre = near_centre + t * u;
    // With t clamped to the far centre the far corners lie further out than the near ones,
    // so the radius takes the larger of the two.
    sphere.radius = std::max(length(sphere.centre - near_corner),
                             length(sphere.centre - far_corner)) +
                    0.15f;
    return sphere;
}

light::light(const math::matrix4& local_to_world, const vector3& intensity,
             const vector3& shadow_colour, float shadow_opacity, float depth_bias,
             graphics::platform target)
    : m_direction(normalize({local_to_world(0, 2), local_to_world(1, 2), local_to_world(2, 2)})),
      m_intensity(intensity),
      m_shadow_colour(shadow_colour),
      m_shadow_opacity(shadow_opacity),
      m_depth_bias(depth_bias),
      m_world_to_light(math::invert(local_to_world, "Couldn't invert light local_to_world matrix.")),
      m_platform(target) {
    // A directional light has no position, so translation is dropped and the box alone decides
    // where the map lies. This also keeps the world origin at light-space zero, which the snapping
    // relies on.
    for (int row = 0; row < 3; ++row) {
        m_world_to_light(row, 3) = 0.0f;
    }
    m_world_to_light(3, 0) = 0.0f;
    m_world_to_light(3, 1) = 0.0f;
    m_world_to_light(3, 2) = 0.0f;
    m_world_to_light(3, 3) = 1.0f;
}

void light::fit_to_view(const math::matrix4& clip_to_world, int map_size) {
    const light_sphere sphere = view_sphere(m_world_to_light * clip_to_world);
    const vector3& c = sphere.centre;
    const float r = sphere.radius;
    // The extra 10 units extend the box on the near side, so that objects standing between the
    // light and the view volume can still cast shadows into it.
    light_box box{c[0] - r, c[0] + r, c[1] - r, c[1] + r, -(c[2] + r + 10.0f), -(c[2] - r)};
    // Move the box so that the world origin falls on a texel corner: then a camera move of
    // less than a texel leaves the projection where it was.
    const math::matrix4 fitted = orthographic(box, graphics::platform::directx11) * m_world_to_light;
    const float half_size = static_cast<float>(map_size / 2);
    const float gx = fitted(0, 3);
    const float gy = fitted(1, 3);
    // With 2048 texels, r = 10 and a centre x of 3, gx is -0.3, or -307.2 texels, floored to -308.
    // The box then moves by 0.0078125, less than one texel, and its size stays the same.
    const float hx = std::floor(gx * 0.5f * static_cast<float>(map_size));
    const float hy = std::floor(gy * 0.5f * static_cast<float>(map_size));
    const float ox = (gx - hx / half_size) * r;
    const float oy = (gy - hy / half_size) * r;
    box.x_min += ox;
    box.x_max += ox;
    box.y_min += oy;
    box.y_max += oy;
    const math::matrix4 projection = orthographic(box, m_platform);
    m_world_to_light_view_clip = projection * m_world_to_light;
    m_world_to_light_texture = texture_matrix(m_platform) * projection * m_world_to_light;
    // Comes last, since the products above are built for column vectors.
    if (transposes_matrices(m_platform)) {
        m_world_to_light_view_clip = math::transpose(m_world_to_light_view_clip);
        m_world_to_light_texture = math::transpose(m_world_to_light_texture);
    }
}

light_constants light::constants() const {
    // Zero-initialising also gives the padding field `unused` a defined value.
    light_constants record{};
    copy3(record.direction, m_direction);
    copy3(record.intensity, m_intensity);
    record.depth_bias = m_depth_bias;
    copy3(record.shadow_colour, m_shadow_colour);
    record.shadow_opacity = m_shadow_opacity;
    std::memcpy(record.world_to_light_texture, &m_world_to_light_texture, sizeof(math::matrix4));
    std::memcpy(record.world_to_light_view_clip, &m_world_to_light_view_clip,
                sizeof(math::matrix4));
    return record;
}

} // namespace vyre::graphics::rendering
