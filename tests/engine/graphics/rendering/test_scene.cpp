/*
 * Builds a small, repeatable draw-call scene for the tests, from carrier meshes up to a finished
 * upload. build_test_scene creates the scene and its textures first, then grows greebles on every
 * carrier quad, uploads them, and adds lights and the camera last. The random engine is seeded
 * from the options and shared by all groups, so the order of groups and quads is part of the
 * result. The device and the render_services passed in have to outlive what is built from them.
 */
#include "tests/engine/graphics/rendering/test_scene.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/parameter_node.h"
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
#include "engine/graphics/shader_parameter.h"
#include "engine/graphics/texture.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/mesh.h"

namespace vyre::graphics::rendering::testing {
namespace {

using point_positions = scenestore::attribute_map<scenestore::point*, vector3>;
using corner_coordinates = scenestore::attribute_map<scenestore::corner*, vector3>;

// Distance from one quad's start to the next: an edge of 1 plus the gap of 0.6.
constexpr float quad_pitch = 1.6f;
constexpr int quads_per_row = 4;

// Quads of edge 1 in the y = 0 plane, facing +y, with gaps of 0.6 between them.
std::shared_ptr<scenestore::mesh> carrier_mesh(int quads, float z_offset) {
    auto mesh = std::make_shared<scenestore::mesh>();
    auto positions = std::make_shared<point_positions>();
    auto coordinates = std::make_shared<corner_coordinates>();
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int q = 0; q < quads; ++q) {
        // Quads fill rows of four along x, then move on in z. Quad 5 sits in column 1 of row 1, at
        // x = 1.6 and z = z_offset + 1.6.
        const float x = float(q % quads_per_row) * quad_pitch;
        const float z = z_offset + float(q / quads_per_row) * quad_pitch;
        std::vector<scenestore::point*> points;
        for (const auto& c : corners) {
            // Every quad gets four points of its own. The attribute maps use the addresses of
            // points and corners as keys, so the mesh has to keep both in place while more are
            // added.
            points.push_back(&mesh->add_point());
            positions->append(points.back(), vector3{x + c[0], 0.0f, z + c[1]});
        }
        scenestore::polygon& face = mesh->add_polygon(points);
        for (int k = 0; k < 4; ++k) {
            // Each quad spans the full 0 to 1 texture square. This relies on the polygon keeping
            // its corners in the order of the points passed in.
            coordinates->append(face.corners[std::size_t(k)], vector3{corners[k][0], corners[k][1], 0.0f});
        }
    }
    mesh->point_attributes()["position"] = positions;
    mesh->corner_attributes()["uvw: Texture_Projection"] = coordinates;
    return mesh;
}

// Columns x, y, z, position: a frame whose z axis is `back`.
math::matrix4 frame_with_z(const vector3& back, const vector3& position) {
    // back must not have zero length, as it would then give no direction.
    const vector3 z = normalize(back);
    // The cross product below vanishes when up and z are parallel, so a nearly vertical z switches
    // to the x axis as up.
    const vector3 up = std::abs(z[1]) > 0.99f ? vector3{1, 0, 0} : vector3{0, 1, 0};
    const vector3 x = normalize(cross(up, z));
    // Needs no normalising, because z and x are already perpendicular unit vectors. This order of
    // operands makes the frame right-handed.
    const vector3 y = cross(z, x);
    math::matrix4 m = math::matrix4::identity();
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = x[r];
        m(r, 1) = y[r];
        m(r, 2) = z[r];
        m(r, 3) = position[r];
    }
    return m;
}

std::shared_ptr<texture> black_texture(device& owner) {
    texture_desc desc;
    desc.width = desc.height = 2;
    desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 28;
    desc.bind_flags = bind_flags::shader_resource;
    const std::uint8_t texels[16] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Two texels of four bytes make a row of 8 bytes, and two rows make 16 in total.
    const subresource_data data{texels, 8, 16};
    return std::make_shared<texture>(owner, desc, &data);
}

// Has to advance z exactly as add_groups does, or the camera would look past the grids. For groups
// of 6 and 4 the rows round up to 2 and 1, giving 2 * 1.6 + 0.8 + 1 * 1.6 + 0.8 = 6.4, so the
// centre is (3.2, 0, 3.2).
vector3 grid_centre(const test_scene_options& options) {
    float z_end = 0.0f;
    for (const int quads : options.group_sizes) {
        z_end += float((quads + quads_per_row - 1) / quads_per_row) * quad_pitch + 0.8f;
    }
    return {quads_per_row * quad_pitch / 2.0f, 0.0f, z_end / 2.0f};
}

void add_groups(test_scene& made, const test_scene_options& options,
                graphics::platform platform) {
    // One engine serves all groups, so changing the size of an early group also changes the
    // greebles of the later ones.
    std::mt19937 engine(options.seed);
    // The context takes the scene, the colour table and the asset from made, so those have to be
    // set before this function is called.
    greeble_context context{&engine, made.drawn.get(), platform, &made.colours, made.asset};
    float z_offset = 0.0f;
    int index = 0;
    for (const int quads : options.group_sizes) {
        auto head = std::make_shared<scenestore::item>("group_" + std::to_string(index));
        made.root->add_child(head);
        // The index goes up only here, after the head has used it, so group_0 holds carrier_0.
        auto carrier = std::make_shared<scenestore::item>("carrier_" + std::to_string(index++));
        head->add_child(carrier);
        const auto mesh = carrier_mesh(quads, z_offset);
        carrier->set_geometry(mesh);
        // No group has a visibility source, so their sort keys are equal and the stable sort
        // leaves them in the order of group_sizes.
        auto group = std::make_shared<geometry_group>(parameter<bool>(), false, head->name());
        // One item per quad, which makes the scene's item count the sum of group_sizes.
        for (const scenestore::polygon* face : mesh->polygons()) {
            group->items().push_back(
                add_greebles(*carrier, *mesh, *face, default_greeble_parameters(), context));
        }
        made.drawn->add_geometry_group(group);
        // Places the next grid behind this one. The extra 0.8 widens the gap between grids to 0.6
        // + 0.8 = 1.4.
        z_offset += float((quads + quads_per_row - 1) / quads_per_row) * quad_pitch + 0.8f;
    }
}

std::vector<std::shared_ptr<light>> make_lights(const test_scene_options& options,
                                                graphics::platform platform) {
    std::vector<std::shared_ptr<light>> lights;
    for (int j = 0; j < options.light_count; ++j) {
        // Each further light leans 0.3 less towards +x: 0.6, 0.3, 0 and so on. The fixed height of
        // 0.7 keeps the vector from becoming zero.
        const vector3 towards_light{0.6f - 0.3f * float(j), 0.7f, 0.25f};
        lights.push_back(std::make_shared<light>(frame_with_z(towards_light, {0, 0, 0}),
                                                 vector3{1.0f, 0.95f, 0.9f},
                                                 vector3{0.1f, 0.1f, 0.15f}, 0.6f, 0.001f,
                                                 platform));
    }
    return lights;
}

template <typename T>
parameter<T> constant(T value) {
    // Wraps the value in a constant source, then in a parameter source and a node, the same layers
    // that an animated value passes through.
    return parameter<T>(std::make_shared<parameter_node>(
        make_parameter_source(std::make_shared<scenestore::constant_value_source<T>>(value))));
}

// One camera, at `camera_position` looking at the middle of the grids, 0.9 rad vertically.
std::shared_ptr<camera_collection> make_view(device& owner, render_services& services,
                                             constant_buffer_ring& ring,
                                             const test_scene_options& options,
                                             const std::shared_ptr<settable_colour>& fog) {
    const vector3 target = grid_centre(options);
    // The frame's z axis points from the target back to the camera, so the camera looks along -z.
    // With the default options back is (0.5, 3.2, 7.5) - (3.2, 0, 3.2) = (-2.7, 3.2, 4.3). The
    // camera must not stand exactly on the target.
    const math::matrix4 pose =
        frame_with_z(options.camera_position - target, options.camera_position);
    // An adapter without a source is the identity, which leaves the pose to place the camera.
    auto frame = std::make_shared<coordinate_frame_from_transformation>(
        "camera", std::make_shared<chained_transformation>(
                      std::make_shared<scenestore_transformation>(nullptr)),
        pose);
    // The node reads the very object that the test keeps as fog_colour, so a later set on it
    // reaches this camera.
    parameter<vector3> fog_colour(std::make_shared<parameter_node>(fog));
    auto lens = std::make_shared<camera>(camera{
        constant(0.5f), constant(40.0f), constant(0.9f), 0, frame, constant(options.fog_begin),
        constant(options.fog_end), fog_colour, false, services.symbols.intern("scene.camera")});
    auto view = std::make_shared<camera_collection>(owner, services.platform, ring,
                                                    std::vector{lens}, math::matrix4::identity());
    view->set_aspect_ratio(160.0f / 120.0f);
    return view;
}

} // namespace

greeble_parameters default_greeble_parameters() {
    // Each pair is a lower and an upper bound, with the minimum below the maximum; keep it so when
    // changing one.
    greeble_parameters p;
    p.min_height = 0.05f;
    p.max_height = 0.2f;
    p.min_shrink = 0.7f;
    p.max_shrink = 0.95f;
    p.min_top_box_size = 0.2f;
    p.max_top_box_size = 0.5f;
    p.min_top_box_height = 0.02f;
    p.max_top_box_height = 0.1f;
    p.min_sub_box_count = 1;
    p.max_sub_box_count = 4;
    return p;
}

render_services::render_services(device& owner, graphics::platform target, int thread_count,
                                 int ring)
    : platform(target), ring_size{ring}, tools(std::make_unique<concurrency_tools>(thread_count)) {
    // The registry is handed the addresses of members. The class can be neither copied nor moved,
    // owing to its unique_ptr and declared destructor, so these addresses hold for as long as the
    // object lives.
    registry.set(&platform);
    registry.set(&ring_size);
    registry.set(&owner);
    registry.set(tools.get());
}

render_services::~render_services() = default;

// Defaulted here, where the types that the header only declares are complete.
test_scene::test_scene() = default;
test_scene::~test_scene() = default;
test_scene::test_scene(test_scene&&) noexcept = default;
test_scene& test_scene::operator=(test_scene&&) noexcept = default;

test_scene build_test_scene(device& owner, render_services& services,
                            const test_scene_options& options) {
    test_scene made;
    made.drawn = std::make_shared<scene>(owner, services.registry, options.capacity);
    made.asset = black_texture(owner);
    made.colours = create_random_colour_textures(owner);
    // On Vulkan and Direct3D 12 the build records into a context of its own; otherwise it uses the
    // immediate context and build_context stays null.
    const bool own_context = services.platform == graphics::platform::vulkan ||
                             services.platform == graphics::platform::directx12;
    std::unique_ptr<device_context> build_context =
        own_context ? owner.create_device_context() : nullptr;
    device_context& context = own_context ? *build_context : *owner.immediate_context();
    made.root = std::make_shared<scenestore::item>("scene");
    add_groups(made, options, services.platform);

    constant_buffer_ring& ring = made.drawn->constant_ring();
    context.begin_command_list();
    // A ring that has buffers must be mapped while the geometries upload. One without buffers
    // skips both the mapping and the advance.
    if (ring.has_buffers()) ring.map_current(context);
    made.drawn->upload_geometries(owner, context);
    if (ring.has_buffers()) ring.unmap_and_advance();
    // Needs at least one group, and the first one must not be empty. Its depth inputs stand for
    // those of all items when the light collection is made.
    const geometry& first = *made.drawn->groups().front()->items().front();
    made.drawn->set_light_collection(std::make_shared<light_collection>(
        owner, services.registry, ring, services.symbols,
        make_lights(options, services.platform), options.shadow_map_size, first.depth_inputs()));
    made.fog_colour = std::make_shared<settable_colour>(options.fog_colour);
    made.view = make_view(owner, services, ring, options, made.fog_colour);
    made.drawn->set_view(made.view);
    context.finish_command_list();
    context.execute_command_list();
    // The wait has to come before the return, because build_context is destroyed there and the GPU
    // must have finished its commands by then.
    owner.submit_and_wait();
    return made;
}

} // namespace vyre::graphics::rendering::testing
