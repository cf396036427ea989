#pragma once
// Turns a scene-store scene into the draw-call scene the renderer plays. Every quad face of
// every item with a "vyre_greeble" node becomes one greeble; the greebles of each subtree
// headed by an item with "vyre_item_properties" form one group (one level of the
// draw-call schedule), the others the default group. Camera items become the view's
// cameras and the light item the scene's light. Made and used once per stage.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/math_matrix.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/random_colour_textures.h"

namespace vyre {
class globals;
class progress_report;
class symbol_table;
} // namespace vyre

namespace vyre::scenestore {
class item;
struct scene;
} // namespace vyre::scenestore

namespace vyre::graphics {
class device;
class parameter_node;
class texture;
namespace assets {
class texture_loader;
}
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

struct camera;
class geometry;
class geometry_group;
class light;
class scene;

// The texts of the scenes the builder refuses; a test matches them.
namespace scene_builder_errors {
inline constexpr char no_greeble[] = "Draw-call scene holds no greeble";
inline constexpr char no_camera[] = "Draw-call scene has no camera";
inline constexpr char missing_fog[] = "Add vyre_depth_fog to camera!";
// Followed by " (found N)".
inline constexpr char light_count[] = "Draw-call scene needs exactly one light";
} // namespace scene_builder_errors

class draw_call_scene_builder {
public:
    static constexpr const char* random_colour_asset = "images/draw_call/randomcolor.vyreasset";
    // The head of the group whose last geometry fixes the cameras' reference pose.
    static constexpr const char* reference_head = "step13_131072";

    // Needs the platform and the texture loader registered (and, for the scene, what
    // rendering::scene needs). `capacity` is the stage's size: a group whose greeble faces
    // exceed it is left out.
    draw_call_scene_builder(device& owner, const globals& registry, symbol_table& symbols, int capacity);
    // Releases the random-colour textures, then the asset texture.
    ~draw_call_scene_builder();
    draw_call_scene_builder(const draw_call_scene_builder&) = delete;
    draw_call_scene_builder& operator=(const draw_call_scene_builder&) = delete;

    // Walks the scene, uploads every geometry and submits, so the device is done with the
    // build when it returns. One progress step per greeble. Refuses, before any upload, a
    // scene without greebles, without a camera or with other than one light, and a light
    // without a colour (graphics_error); the readers of the properties raise their own.
    std::shared_ptr<scene> build(const scenestore::scene& source, progress_report& progress, int shadow_map_size);

    int greeble_count() const { return m_greeble_count; }
    const math::matrix4& reference_matrix() const { return m_reference_matrix; }

private:
    struct walk_state;

    void add_item(const scenestore::item& parent, walk_state& walk, geometry_group* current);
    void add_child(const scenestore::item& child, walk_state& walk, geometry_group* current, std::mt19937& engine);
    void add_greebles_of(const scenestore::item& child, walk_state& walk, geometry_group& group,
                         std::mt19937& engine);
    std::shared_ptr<parameter_node> mirror(const scenestore::item& child) const;
    std::shared_ptr<camera> make_camera(const scenestore::item& child, const parameter_node& mirrored) const;
    std::shared_ptr<light> make_light(const scenestore::item& child) const;
    void check_walk(const walk_state& walk) const;
    static const geometry& first_geometry(const scene& built);

    device* m_device;
    const globals* m_registry;
    symbol_table* m_symbols;
    int m_capacity;
    math::matrix4 m_reference_matrix = math::matrix4::identity();
    assets::texture_loader* m_texture_loader;
    std::shared_ptr<texture> m_asset_texture;
    random_colour_textures m_random_colours;
    graphics::platform m_platform;
    int m_greeble_count = 0;
};

} // namespace vyre::graphics::rendering
