#pragma once
// The scene's cameras and the camera constants the shaders read. Each frame the player
// picks the camera of the current timeline block, the scene's update evaluates it at the
// frame time and writes three 160-byte CameraConstants blocks: the plain view, and two
// variants that move the reference group's copies. A free camera steered by the user is
// carried along; nothing switches to it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math_matrix.h"
#include "engine/core/math_vector.h"
#include "engine/core/symbol.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/player/free_view_transformation.h"
#include "engine/graphics/rendering/camera.h"

namespace vyre::graphics {
class constant_buffer_ring;
class constant_stream_section;
class device;
class device_context;
class shader_input_source_collection;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

// Two clip matrices' rows, then fog colour and begin, then fog end.
inline constexpr std::uint32_t camera_constants_bytes = 160;

class camera_collection {
public:
    // Makes the three blocks' sections in the ring and their input collections. Throws
    // math::matrix_not_invertible "Unable to invert last stage local to world matrix." for a
    // singular reference matrix.
    camera_collection(device& owner, graphics::platform platform, constant_buffer_ring& ring,
                      std::vector<std::shared_ptr<camera>> cameras,
                      const math::matrix4& reference);
    ~camera_collection();
    camera_collection(const camera_collection&) = delete;
    camera_collection& operator=(const camera_collection&) = delete;

    // The last camera of that name (in free-camera mode: the last free camera); the choice
    // stays when none matches.
    void select_camera(const symbol& name);
    // Evaluates the current camera at `time`. Throws graphics_error "No camera in scene"
    // without cameras, math::matrix_not_invertible "Couldn't invert projection matrix."
    // for a degenerate projection, graphics_error for a singular camera pose.
    void update(float time);
    // Writes the three blocks; ring sections need the ring's frame buffer mapped.
    void write_camera_constants(device_context& context);

    // Ignores sizes that are not finite and above zero (a minimised window).
    void set_aspect_ratio(float aspect);
    float aspect_ratio() const { return m_aspect; }

    // Block 1 (the view), 2 or 3 (the reference group's variants), bound as slot 2.
    const shader_input_source_collection& camera_block(int block) const;

    // As computed, never transposed.
    const math::matrix4& local_to_world() const { return m_local_to_world; }
    const math::matrix4& world_to_view() const { return m_world_to_view; }
    const math::matrix4& projection() const { return m_projection; }
    const math::matrix4& inverse_projection() const { return m_inverse_projection; }
    const math::matrix4& world_to_clip() const { return m_world_to_clip; }
    // The clip matrices of blocks 2 and 3.
    const math::matrix4& stage_clip_a() const { return m_clip_a; }
    const math::matrix4& stage_clip_b() const { return m_clip_b; }
    const math::vector<float, 3>& fog_color() const { return m_fog_color; }
    float fog_begin() const { return m_fog_begin; }
    float fog_end() const { return m_fog_end; }

    const std::vector<std::shared_ptr<camera>>& cameras() const { return m_cameras; }
    int current_index() const { return m_current; }
    player::free_view_transformation& free_view() { return *m_free_view; }
    bool free_camera_mode() const { return m_free_camera_mode; }

private:
    void update_projection(camera& current, float time);
    void write_block(device_context& context, constant_stream_section& section,
                     const math::matrix4& clip);
    bool transposes() const;

    graphics::platform m_platform;
    std::array<std::unique_ptr<constant_stream_section>, 3> m_sections;
    std::array<std::unique_ptr<shader_input_source_collection>, 3> m_blocks;
    math::matrix4 m_local_to_world = math::matrix4::identity();
    math::matrix4 m_world_to_view = math::matrix4::identity();
    math::matrix4 m_projection = math::matrix4::identity();
    math::matrix4 m_inverse_projection = math::matrix4::identity();
    math::matrix4 m_world_to_clip = math::matrix4::identity();
    math::matrix4 m_clip_a = math::matrix4::identity();
    math::matrix4 m_clip_b = math::matrix4::identity();
    math::matrix4 m_stage_matrix_b;
    math::vector<float, 3> m_fog_color{};
    float m_fog_begin = 0.0f;
    float m_fog_end = 0.0f;
    std::vector<std::shared_ptr<camera>> m_cameras;
    int m_current = 0;
    std::shared_ptr<player::free_view_transformation> m_free_view;
    bool m_free_camera_mode = false;
    float m_aspect = 1.0f;
};

} // namespace vyre::graphics::rendering
