/*
 * Turns a scene-store tree into a scene that can be drawn. The tree is walked depth first: the
 * walk opens geometry groups, fills them with one entry per polygon of each greebled mesh, and
 * collects cameras and lights. Its results are then checked, the geometry is uploaded on a command
 * list, and the light and camera collections are made from what was found. The greeble count,
 * reference matrix and colour textures pass between these steps in the builder's members, so one
 * builder can run only one build at a time.
 */
#include "engine/graphics/rendering/draw_call_scene_builder.h"

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/core/progress_report.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/rendering/camera.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/chained_transformation.h"
#include "engine/graphics/rendering/coordinate_frame_from_transformation.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/greebles.h"
#include "engine/graphics/rendering/light.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/parameter_bridge.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/scenestore_transformation.h"
#include "engine/graphics/rendering/vector_operations.h"
#include "engine/graphics/shader_parameter.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scene.h"

namespace vyre::graphics::rendering {

// Lives for one build and is passed by reference down the recursion. The scene and default group
// it refers to are owned by build, which keeps them alive for the whole walk.
struct draw_call_scene_builder::walk_state {
    scene& target;
    progress_report& progress;
    geometry_group& default_group;
    greeble_context greebles;
    std::vector<std::shared_ptr<light>> lights;
    std::vector<std::shared_ptr<camera>> cameras;
};

namespace {

// The scene-store child node of that name, or null; the collection's own lookup throws.
const scenestore::parameter_node* node_named(const scenestore::parameter_collection& nodes, const std::string& name) {
    // Where names repeat, the first node wins.
    for (const auto& node : nodes) {
        if (node->name() == name) {
            return node.get();
        }
    }
    return nullptr;
}

// The item's pose over its own transformation, hung under its parent's up to the root.
std::shared_ptr<coordinate_frame_from_transformation> item_frame(const scenestore::item& item) {
    auto frame = std::make_shared<coordinate_frame_from_transformation>(
        item.path(),
        std::make_shared<chained_transformation>(std::make_shared<scenestore_transformation>(item.local_transformation())),
        item.local_to_world(0.0f));
    if (const std::shared_ptr<scenestore::item> parent = item.parent()) {
        // The parent's frame is a temporary that goes at the end of this statement; its chain
        // lives on through the head link's next. For an item b under a under the root, the links
        // run b, a, root, and each call makes new ones.
        frame->set_parent(*item_frame(*parent));
    }
    return frame;
}

// A light's values are read once, at time 0.
template <typename T>
T light_value(const scenestore::parameter_node& node, const char* key, const std::string& path) {
    const scenestore::parameter_node* child = node_named(node.children(), key);
    if (child == nullptr) {
        throw graphics_error("Light item \"" + path + "\" has no " + key);
    }
    const auto source = parameter_source_cast<T>(make_parameter_source(child->source()));
    if (!source) {
        throw graphics_error("Light item \"" + path + "\": " + key + " has no value of the expected type");
    }
    return source->value_at(0.0f);
}

template <typename T>
parameter<T> child_parameter(const parameter_node& node, symbol_table& symbols, const char* key) {
    return parameter<T>(node.get(symbols.intern(key)));
}

} // namespace

// Keeps the addresses of the device, registry and symbol table, so all three must outlive the
// builder.
draw_call_scene_builder::draw_call_scene_builder(device& owner, const globals& registry, symbol_table& symbols,
                                                 int capacity)
    : m_device(&owner),
      m_registry(&registry),
      m_symbols(&symbols),
      m_capacity(capacity),
      m_texture_loader(&registered_service<assets::texture_loader>(registry, "texture loader")),
      m_platform(registered_platform(registry)) {}

draw_call_scene_builder::~draw_call_scene_builder() {
    for (auto& texture : m_random_colours) {
        texture.reset();
    }
    m_asset_texture.reset();
}

std::shared_ptr<scene> draw_call_scene_builder::build(const scenestore::scene& source, progress_report& progress,
                                                      int shadow_map_size) {
    auto made = std::make_shared<scene>(*m_device, *m_registry, m_capacity);
    // The textures must exist before the walk, because the greeble context takes the asset texture
    // and the address of the random colours.
    m_asset_texture = m_texture_loader->load(random_colour_asset);
    m_random_colours = create_random_colour_textures(*m_device);
    m_greeble_count = 0;
    // Vulkan and Direct3D 12 record the build on a list of its own; Direct3D 11 on the
    // immediate context, which the walk's progress redraws have finished with by then.
    const bool own_context = m_platform == platform::vulkan || m_platform == platform::directx12;
    const std::unique_ptr<device_context> build_context = own_context ? m_device->create_device_context() : nullptr;
    device_context& context = own_context ? *build_context : *m_device->immediate_context();
    // Takes the greebles of items outside any group. It has no visibility parameter from the scene
    // and is not a reference group.
    const auto default_group = std::make_shared<geometry_group>(parameter<bool>(), false, "");
    walk_state walk{*made, progress, *default_group,
                    greeble_context{nullptr, made.get(), m_platform, &m_random_colours, m_asset_texture}, {}, {}};
    if (source.root) {
        add_item(*source.root, walk, nullptr);
    }
    if (!default_group->items().empty()) {
        made->add_geometry_group(default_group);
    }
    // Checked before recording starts, so a scene lacking greebles or cameras, or without exactly
    // one light, throws with no command list begun.
    check_walk(walk);
    context.begin_command_list();
    constant_buffer_ring& ring = made->constant_ring();
    // The mapping has to enclose the upload, and the ring advances only after it. A ring without
    // buffers is neither mapped nor advanced.
    const bool mapped = ring.has_buffers();
    if (mapped) {
        ring.map_current(context);
    }
    made->upload_geometries(*m_device, context);
    if (mapped) {
        ring.unmap_and_advance();
    }
    // Has to follow the upload, which sorts the groups that first_geometry searches for the depth
    // inputs.
    made->set_light_collection(std::make_shared<light_collection>(*m_device, *m_registry, ring, *m_symbols,
                                                                  walk.lights, shadow_map_size,
                                                                  first_geometry(*made).depth_inputs()));
    // The reference matrix was set during the walk; a singular one makes this constructor throw.
    made->set_view(std::make_shared<camera_collection>(*m_device, m_platform, ring, walk.cameras, m_reference_matrix));
    context.finish_command_list();
    context.execute_command_list();
    // The build's own context is destroyed on return, so the wait has to come before that.
    m_device->submit_and_wait();
    return made;
}

// Groups are sorted by the upload; an empty group (a head whose faces all lie on its own
// mesh elsewhere) has no geometry to lend.
const geometry& draw_call_scene_builder::first_geometry(const scene& built) {
    for (const auto& group : built.groups()) {
        if (!group->items().empty()) {
            return *group->items().front();
        }
    }
    throw graphics_error(scene_builder_errors::no_greeble);
}

void draw_call_scene_builder::check_walk(const walk_state& walk) const {
    if (m_greeble_count == 0) {
        throw graphics_error(scene_builder_errors::no_greeble);
    }
    if (walk.cameras.empty()) {
        throw graphics_error(scene_builder_errors::no_camera);
    }
    // No light fails just as two do; with two, the message ends in "(found 2)".
    if (walk.lights.size() != 1) {
        throw graphics_error(format_message("%1% (found %2%)", scene_builder_errors::light_count, walk.lights.size()));
    }
}

// Every level of the tree restarts the same sequence: identical subtrees get identical
// greebles.
void draw_call_scene_builder::add_item(const scenestore::item& parent, walk_state& walk, geometry_group* current) {
    // Siblings draw from this one engine in turn, so adding or moving a greebled child can change
    // the greebles of the siblings after it.
    std::mt19937 engine(5489);
    for (const std::shared_ptr<scenestore::item>& child : parent.children()) {
        add_child(*child, walk, current, engine);
    }
}

void draw_call_scene_builder::add_child(const scenestore::item& child, walk_state& walk, geometry_group* current,
                                        std::mt19937& engine) {
    std::shared_ptr<geometry_group> opened;
    // Only an item outside a group can open one; vyre_item_properties further down inside an open
    // group has no effect here.
    if (current == nullptr) {
        const auto mirrored = mirror(child);
        if (const auto properties = mirrored->find(m_symbols->intern("vyre_item_properties"))) {
            opened = std::make_shared<geometry_group>(child_parameter<bool>(*properties, *m_symbols, "is_visible"),
                                                      child.name() == reference_head, child.path());
        }
    }
    geometry_group* group = opened ? opened.get() : current;
    if (child.geometry()) {
        if (group != nullptr && group->is_reference()) {
            // Each item with geometry in the reference group overwrites the matrix, greebled or
            // not, so the last one visited decides it.
            m_reference_matrix = child.local_to_world(0.0f);
        }
        if (node_named(child.parameters(), "vyre_greeble") != nullptr) {
            add_greebles_of(child, walk, group != nullptr ? *group : walk.default_group, engine);
        }
    } else {
        const auto mirrored = mirror(child);
        // Cameras and lights are looked for only on items without geometry, and the camera wins
        // where an item has both nodes.
        if (mirrored->find(m_symbols->intern("camera"))) {
            walk.cameras.push_back(make_camera(child, *mirrored));
        } else if (node_named(child.parameters(), "light") != nullptr) {
            walk.lights.push_back(make_light(child));
        }
    }
    if (!opened) {
        add_item(child, walk, current);
        return;
    }
    // A group that cannot fit the stage is left out whole, its head's own greebles too.
    if (count_greeble_faces(child) <= static_cast<std::int64_t>(m_capacity)) {
        add_item(child, walk, opened.get());
        walk.target.add_geometry_group(opened);
    }
}

void draw_call_scene_builder::add_greebles_of(const scenestore::item& child, walk_state& walk, geometry_group& group,
                                              std::mt19937& engine) {
    // Only meshes have polygons to cover; other geometry is passed over without an error.
    const auto* surface = dynamic_cast<const scenestore::mesh*>(child.geometry().get());
    if (surface == nullptr) {
        return;
    }
    const auto mirrored = mirror(child);
    const greeble_parameters parameters = read_greeble_parameters(
        *mirrored->get(m_symbols->intern("vyre_greeble")), *m_symbols, child.path());
    // Set again for each item, because walking a child level leaves the pointer at that level's
    // engine, which is gone once the level ends.
    walk.greebles.engine = &engine;
    for (const scenestore::polygon* face : surface->polygons()) {
        group.items().push_back(add_greebles(child, *surface, *face, parameters, walk.greebles));
        ++m_greeble_count;
        walk.progress.step(1);
    }
}

// Builds a new copy of the item's parameters on each call, keyed by symbol, so callers that need
// several nodes should reuse one result.
std::shared_ptr<parameter_node> draw_call_scene_builder::mirror(const scenestore::item& child) const {
    auto mirrored = std::make_shared<parameter_node>();
    mirror_parameter_node(*mirrored, child.parameters(), *m_symbols);
    return mirrored;
}

std::shared_ptr<camera> draw_call_scene_builder::make_camera(const scenestore::item& child,
                                                             const parameter_node& mirrored) const {
    // Fog is mandatory: one camera without it ends the build, even if that camera would never be
    // selected.
    const auto fog = mirrored.find(m_symbols->intern("vyre_depth_fog"));
    if (!fog) {
        throw graphics_error(scene_builder_errors::missing_fog);
    }
    auto frame = item_frame(child);
    const parameter_node& lens = *mirrored.get(m_symbols->intern("camera"));
    auto near_clip = child_parameter<float>(lens, *m_symbols, "near_clip_distance");
    auto far_clip = child_parameter<float>(lens, *m_symbols, "far_clip_distance");
    auto angle = child_parameter<float>(lens, *m_symbols, "field_of_view_angle");
    // The angle type and the free-camera flag are read once, here. Clip distances, angle and fog
    // are handed on as parameters, so they can still be evaluated at the frame time.
    const int angle_type = child_parameter<int>(lens, *m_symbols, "field_of_view_type").value();
    bool free_camera = false;
    if (const auto properties = mirrored.find(m_symbols->intern("vyre_camera_properties"))) {
        free_camera = child_parameter<bool>(*properties, *m_symbols, "is_free_camera").value();
    }
    const symbol name = m_symbols->intern(child.path());
    auto fog_colour = child_parameter<math::vector<float, 3>>(*fog, *m_symbols, "fog_color");
    auto fog_end = child_parameter<float>(*fog, *m_symbols, "fog_end_distance");
    auto fog_begin = child_parameter<float>(*fog, *m_symbols, "fog_begin_distance");
    return std::make_shared<camera>(camera{std::move(near_clip), std::move(far_clip), std::move(angle), angle_type,
                                           std::move(frame), std::move(fog_begin), std::move(fog_end),
                                           std::move(fog_colour), free_camera, name});
}

std::shared_ptr<light> draw_call_scene_builder::make_light(const scenestore::item& child) const {
    const std::string path = child.path();
    const scenestore::parameter_node& node = *node_named(child.parameters(), "light");
    const vector3 intensity = light_value<vector3>(node, "color", path);
    vector3 shadow_colour{0.0f, 0.0f, 0.0f};
    float shadow_opacity = 1.0f;
    // If the node is there it must hold both values, since light_value throws for a missing one.
    // Without it the shadow is black at full opacity.
    if (const auto* shadow = node_named(child.parameters(), "vyre_shadow_properties")) {
        shadow_colour = light_value<vector3>(*shadow, "shadow_color", path);
        shadow_opacity = light_value<float>(*shadow, "shadow_opacity", path);
    }
    float depth_bias = 0.0005f;
    if (const auto* properties = node_named(child.parameters(), "vyre_light_properties")) {
        // The stored bias counts in thousandths: 0.5 becomes 0.0005, which is also the value used
        // when the node is missing.
        depth_bias = light_value<float>(*properties, "shadow_depth_bias", path) * 0.001f;
    }
    // The pose is taken at time 0 like the other values, so the light does not follow an animation
    // of its item.
    return std::make_shared<light>(child.local_to_world(0.0f), intensity, shadow_colour, shadow_opacity, depth_bias,
                                   m_platform);
}

} // namespace vyre::graphics::rendering
