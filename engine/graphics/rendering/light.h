#pragma once
// A directional light with a shadow map: its colours, and an orthographic light projection
// fitted around the current view volume every frame, snapped to whole shadow-map texels so
// that the shadows do not shimmer while the camera moves.
#include <cstddef>

#include "engine/core/math_matrix.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/vector_operations.h"

namespace vyre::graphics::rendering {

// One light as the shaders' LightConstants block holds it (176 bytes, little-endian floats).
struct light_constants {
    float direction[3];
    float unused;
    float intensity[3];
    float depth_bias;
    float shadow_colour[3];
    float shadow_opacity;
    float world_to_light_texture[16];
    float world_to_light_view_clip[16];
};
static_assert(sizeof(light_constants) == 176);
static_assert(offsetof(light_constants, intensity) == 16);
static_assert(offsetof(light_constants, depth_bias) == 28);
static_assert(offsetof(light_constants, shadow_colour) == 32);
static_assert(offsetof(light_constants, shadow_opacity) == 44);
static_assert(offsetof(light_constants, world_to_light_texture) == 48);
static_assert(offsetof(light_constants, world_to_light_view_clip) == 112);

inline constexpr int default_shadow_map_size = 2048;

class light {
public:
    // The direction is column 2 of local_to_world, normalised unless it is zero. Throws
    // math::matrix_not_invertible "Couldn't invert light local_to_world matrix.".
    light(const math::matrix4& local_to_world, const vector3& intensity,
          const vector3& shadow_colour, float shadow_opacity, float depth_bias,
          graphics::platform target);

    // Fits the projection around the view volume that clip_to_world spans, snapped to the
    // texels of a map of `map_size` texels square.
    void fit_to_view(const math::matrix4& clip_to_world, int map_size = default_shadow_map_size);

    const vector3& direction() const { return m_direction; }
    const math::matrix4& world_to_light() const { return m_world_to_light; }
    // As the shaders read them: transposed on Vulkan, plain GLSL and the HUD platform.
    const math::matrix4& world_to_light_texture() const { return m_world_to_light_texture; }
    const math::matrix4& world_to_light_view_clip() const { return m_world_to_light_view_clip; }
    light_constants constants() const;

private:
    vector3 m_direction;
    vector3 m_intensity;
    vector3 m_shadow_colour;
    float m_shadow_opacity;
    float m_depth_bias;
    math::matrix4 m_world_to_light;
    math::matrix4 m_world_to_light_texture = math::matrix4::identity();
    math::matrix4 m_world_to_light_view_clip = math::matrix4::identity();
    graphics::platform m_platform;
};

// The bounding sphere of a view volume in light space: clip-space near and far centres and
// corners (1, 1, 0) and (1, 1, 1) taken through `clip_to_light`.
struct light_sphere {
    vector3 centre;
    float radius = 0.0f;
};
light_sphere view_sphere(const math::matrix4& clip_to_light);

} // namespace vyre::graphics::rendering
