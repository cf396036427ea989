/*
 * Computes the selected camera's matrices and fog for a point in time and writes them to three
 * constant blocks: the plain view and two that show the scene through an extra stage transform.
 * Call update first, which only changes members, then write_camera_constants, which copies them to
 * the sections; camera_block hands out the inputs bound to those sections. Selection and aspect
 * ratio take effect at the next update.
 */
#include "engine/graphics/rendering/camera_collection.h"

#include <cmath>
#include <cstring>

#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/player/perspective.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace vyre::graphics::rendering {
namespace {

constexpr std::int32_t camera_slot = 2;

// Turns the reference group's copy round and moves it beside the original.
constexpr math::matrix4 stage_matrix_a{{{-1, 0, 0, 0}, {0, -1, 0, 36}, {0, 0, 1, -15}, {0, 0, 0, 1}}};
constexpr math::matrix4 stage_offset_b{{{1, 0, 0, 7}, {0, 1, 0, 36}, {0, 0, 1, -6}, {0, 0, 0, 1}}};
// Negating both x and y is a half turn about z, so triangle winding is kept.
constexpr math::matrix4 mirror_xy{{{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// The second copy is placed relative to the reference group itself: back to the group's
// own space first, then mirrored and moved, as the first copy is (offset x mirror).
math::matrix4 make_stage_matrix_b(const math::matrix4& reference) {
    // Matrices act on column vectors, so the rightmost factor applies first. With an identity
    // reference, (1, 2, 3) becomes (-1, -2, 3) and then (6, 34, -3).
    return stage_offset_b * mirror_xy *
           math::invert(reference, "Unable to invert last stage local to world matrix.");
}

std::unique_ptr<shader_input_source_collection> camera_inputs(const constant_stream_section& section) {
    shader_input_source_collection_builder builder;
    builder.add_constant_buffer(camera_slot, &section);
    // Slot 2 matches register b2 of the HLSL CameraConstants, and the pair 0, 1 matches its set
    // and binding in the Vulkan text.
    builder.add_constant_buffer_kind(camera_slot, make_binding_kind(0, 1));
    return builder.build();
}

float refreshed(parameter<float>& value, float time) {
    value.update(time);
    return value.value();
}

} // namespace

camera_collection::camera_collection(device& owner, graphics::platform platform,
                                     constant_buffer_ring& ring,
                                     std::vector<std::shared_ptr<camera>> cameras,
                                     const math::matrix4& reference)
    : m_platform(platform), m_stage_matrix_b(make_stage_matrix_b(reference)), m_cameras(std::move(cameras)),
      m_free_view(std::make_shared<player::free_view_transformation>()) {
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        m_sections[i] = std::make_unique<constant_stream_section>(owner, ring, camera_constants_bytes);
        // The inputs are given the section's address, so the section must be made first and stay
        // alive as long as they are used.
        m_blocks[i] = camera_inputs(*m_sections[i]);
    }
}

camera_collection::~camera_collection() = default;

// The loop does not stop at a match, so the last matching camera wins; with no match the current
// one stays. In free-camera mode the name is ignored.
void camera_collection::select_camera(const symbol& name) {
    for (std::size_t i = 0; i < m_cameras.size(); ++i) {
        const camera& candidate = *m_cameras[i];
        if (m_free_camera_mode ? candidate.is_free_camera : candidate.name == name) {
            m_current = static_cast<int>(i);
        }
    }
}

void camera_collection::set_aspect_ratio(float aspect) {
    // A zero height gives an infinite or NaN ratio; such values are ignored and the previous ratio
    // stays.
    if (std::isfinite(aspect) && aspect > 0.0f) {
        m_aspect = aspect;
    }
}

// Blocks are numbered from 1: the plain view, then stage copies a and b.
const shader_input_source_collection& camera_collection::camera_block(int block) const {
    if (block < 1 || block > 3) {
        throw graphics_error("There is no camera block " + std::to_string(block) + ".");
    }
    return *m_blocks[static_cast<std::size_t>(block - 1)];
}

void camera_collection::update(float time) {
    if (m_cameras.empty()) {
        throw graphics_error("No camera in scene");
    }
    camera& current = *m_cameras[static_cast<std::size_t>(m_current)];
    // Clip distances, angle and fog come from the selected camera even in free-camera mode, which
    // replaces only the pose.
    update_projection(current, time);
    current.frame->update(time);
    if (m_free_camera_mode) {
        matrix_accumulator pose;
        m_free_view->matrix_at(time, pose);
        m_local_to_world = pose.matrix;
        m_world_to_view = math::invert(m_local_to_world,
                                       "Free view local to world matrix could not be inverted.");
    } else {
        m_local_to_world = current.frame->local_to_world();
        m_world_to_view = current.frame->world_to_local();
    }
    m_world_to_clip = m_projection * m_world_to_view;
    // The stage matrix applies to world positions before the view, so the copy is moved in the
    // world while the camera stays put.
    m_clip_a = m_world_to_clip * stage_matrix_a;
    m_clip_b = m_world_to_clip * m_stage_matrix_b;
    m_fog_begin = refreshed(current.fog_begin_distance, time);
    m_fog_end = refreshed(current.fog_end_distance, time);
    current.fog_color.update(time);
    m_fog_color = current.fog_color.value();
}

void camera_collection::update_projection(camera& current, float time) {
    float far = refreshed(current.far_clip_distance, time);
    float near = refreshed(current.near_clip_distance, time);
    float fov = refreshed(current.field_of_view_angle, time);
    // Written so that NaN is clamped as well.
    if (!(near > 0.1f)) near = 0.1f;
    // Near must be settled first, as far is measured from it: near 0.05 and far 0.08 become 0.1
    // and 0.2. The gap keeps the depth range from collapsing to zero.
    if (!(far > near + 0.1f)) far = near + 0.1f;
    if (!(fov > 0.01f)) fov = 0.01f;
    // Vulkan's clip space has y pointing down, so its projection is flipped.
    const bool y_up = m_platform != graphics::platform::vulkan;
    m_projection = player::make_perspective(fov, m_aspect, near, far, y_up);
    // Here the angle spans the width, so x takes the plain scale and y is multiplied by the aspect
    // ratio. At 90 degrees and 16:9, c is 1 and the scales are 1 and about 1.78. The Vulkan sign
    // has to be repeated because the element is overwritten.
    if (current.field_of_view_type == 1) {
        const float c = 1.0f / std::tan(fov / 2.0f);
        m_projection(0, 0) = c;
        m_projection(1, 1) = (y_up ? 1.0f : -1.0f) * c * m_aspect;
    }
    // Inverted last, so that it includes the width-based scales.
    m_inverse_projection = math::invert(m_projection, "Couldn't invert projection matrix.");
}

// GLSL std140 blocks are read column-major, while the HLSL text is compiled for row-major matrices
// and takes them as stored.
bool camera_collection::transposes() const {
    return m_platform == graphics::platform::vulkan || m_platform == graphics::platform::plain_glsl ||
           m_platform == graphics::platform::hud_only;
}

void camera_collection::write_camera_constants(device_context& context) {
    write_block(context, *m_sections[0], m_world_to_clip);
    write_block(context, *m_sections[1], m_clip_a);
    write_block(context, *m_sections[2], m_clip_b);
}

// The three blocks differ only in the clip matrix; view matrix and fog are the same in each.
void camera_collection::write_block(device_context& context, constant_stream_section& section,
                                    const math::matrix4& clip) {
    const bool transpose = transposes();
    auto* write = static_cast<unsigned char*>(section.map(context));
    append_matrix_constant(write, transpose ? math::transpose(clip) : clip);
    append_matrix_constant(write, transpose ? math::transpose(m_world_to_view) : m_world_to_view);
    // The two matrices fill 128 bytes, so the colour lands at 128, begin at 140 and end at 144, as
    // the shaders declare them. The three zeros pad the block to 160 bytes, a multiple of 16.
    const float fog[8] = {m_fog_color[0], m_fog_color[1], m_fog_color[2], m_fog_begin,
                          m_fog_end,      0.0f,           0.0f,           0.0f};
    std::memcpy(write, fog, sizeof fog);
    section.unmap(context);
}

} // namespace vyre::graphics::rendering
