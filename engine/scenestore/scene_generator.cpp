#include "engine/scenestore/scene_generator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/transformation_kinds.h"
#include "engine/scenestore/vector_value_source.h"

namespace vyre::scenestore {

namespace {

using source_ptr = std::shared_ptr<animatable_value_source_base>;

constexpr float half_pi = 1.57079632679f;
// Edge of one grid quad in world units.
constexpr float quad_size = 1.0f;

source_ptr f1(float value) { return std::make_shared<constant_value_source<float>>(value); }
source_ptr i1(int value) { return std::make_shared<constant_value_source<int>>(value); }
source_ptr f3(float x, float y, float z) {
    return std::make_shared<constant_value_source<float3>>(float3{x, y, z});
}

std::shared_ptr<parameter_node> node(const std::string& name, source_ptr source = nullptr) {
    return std::make_shared<parameter_node>(name, std::move(source));
}

std::shared_ptr<parameter_node> group_node(
    const std::string& name, std::vector<std::shared_ptr<parameter_node>> children) {
    auto result = node(name);
    for (auto& child : children) result->children().insert(std::move(child));
    return result;
}

template <typename Kind>
std::shared_ptr<Kind> with_amount(source_ptr amount) {
    auto t = std::make_shared<Kind>();
    t->amount().set_source(std::move(amount));
    return t;
}

std::shared_ptr<item> add_item(const std::shared_ptr<item>& parent, const std::string& name) {
    auto it = std::make_shared<item>(name);
    parent->add_child(it);
    return it;
}

// Looks straight down from height `height`: the projection looks along -Z, which the
// rotation about x by -pi/2 turns to world -y. x drifts slowly, so the view is animated.
std::shared_ptr<transformation> camera_transformation(float cx, float height, float cz) {
    auto position = std::make_shared<vector_value_source<float, 3>>();
    auto drift = std::make_shared<non_uniform_linear_sample_sequence_value_source<float>>();
    drift->set_samples({{0.0f, cx}, {60.0f, cx + 2.0f}});
    position->components()[0].set_source(source_ptr(drift));
    position->components()[1].set_source(f1(height));
    position->components()[2].set_source(f1(cz));
    auto sequence = std::make_shared<transformation_sequence>();
    sequence->elements() = {with_amount<translation>(position),
                            with_amount<rotation>(f3(-half_pi, 0.0f, 0.0f))};
    return sequence;
}

void add_camera(const std::shared_ptr<item>& root, float extent) {
    const auto camera = add_item(root, "camera");
    camera->set_local_transformation(camera_transformation(extent / 2, extent, extent / 2));
    camera->parameters().insert(group_node(
        "camera", {node("near_clip_distance", f1(0.1f)), node("far_clip_distance", f1(4.0f * extent)),
                   node("field_of_view_angle", f1(1.2f)), node("field_of_view_type", i1(1))}));
    camera->parameters().insert(group_node(
        "vyre_depth_fog", {node("fog_color", f3(0.5f, 0.55f, 0.6f)),
                           node("fog_end_distance", f1(4.0f * extent)),
                           node("fog_begin_distance", f1(2.0f * extent))}));
    camera->parameters().insert(group_node(
        "vyre_camera_properties",
        {node("is_free_camera", std::make_shared<constant_value_source<bool>>(false))}));
}

void add_light(const std::shared_ptr<item>& root) {
    const auto light = add_item(root, "light");
    light->set_local_transformation(with_amount<rotation>(f3(-1.0f, 0.3f, 0.0f)));
    light->parameters().insert(group_node("light", {node("color", f3(1.0f, 0.95f, 0.9f))}));
    light->parameters().insert(group_node(
        "vyre_shadow_properties",
        {node("shadow_color", f3(0.1f, 0.1f, 0.15f)), node("shadow_opacity", f1(0.6f))}));
    light->parameters().insert(group_node("vyre_light_properties", {node("shadow_depth_bias", f1(1.0f))}));
}

std::shared_ptr<parameter_node> greeble_properties() {
    return group_node("vyre_greeble",
                      {node("min_height", f1(0.05f * quad_size)), node("max_height", f1(0.2f * quad_size)),
                       node("min_shrink", f1(0.7f)), node("max_shrink", f1(0.95f)),
                       node("min_top_box_size", f1(0.2f)), node("max_top_box_size", f1(0.5f)),
                       node("min_top_box_height", f1(0.02f)), node("max_top_box_height", f1(0.1f)),
                       node("min_sub_box_count", i1(1)), node("max_sub_box_count", i1(4))});
}

// A grid of `quads` planar quads in the y = 0 plane sharing their points, each growing
// along +y, with a position for every point and a texture coordinate for every corner.
std::shared_ptr<mesh> grid_mesh(std::uint32_t quads, const std::shared_ptr<material>& surface) {
    const auto width = static_cast<std::uint32_t>(std::ceil(std::sqrt(double(quads))));
    const std::uint32_t rows = width == 0 ? 0 : (quads + width - 1) / width;
    auto m = std::make_shared<mesh>();
    auto position = std::make_shared<attribute_map<point*, float3>>();
    auto uvw = std::make_shared<attribute_map<corner*, float3>>();
    std::vector<point*> points;
    for (std::uint32_t j = 0; j <= rows; ++j) {
        for (std::uint32_t i = 0; i <= width; ++i) {
            point* p = &m->add_point();
            points.push_back(p);
            position->append(p, float3{float(i) * quad_size, 0.0f, float(j) * quad_size});
        }
    }
    const auto at = [&](std::uint32_t i, std::uint32_t j) { return points[j * (width + 1) + i]; };
    const float3 uv[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (std::uint32_t q = 0; q < quads; ++q) {
        const std::uint32_t i = q % width, j = q / width;
        polygon& quad = m->add_polygon({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        quad.material = surface;
        for (int k = 0; k < 4; ++k) uvw->append(quad.corners[k], uv[k]);
    }
    position->sort();
    uvw->sort();
    m->point_attributes()["position"] = position;
    m->corner_attributes()["uvw: Texture_Projection"] = uvw;
    return m;
}

void add_group(const std::shared_ptr<item>& root, std::uint32_t index, float x_offset,
               std::uint32_t quads, const std::shared_ptr<material>& surface, std::mt19937& random) {
    const auto head = add_item(root, "group_" + std::to_string(index));
    auto visible = std::make_shared<non_uniform_sample_sequence_value_source<bool>>();
    visible->set_samples({{0.0f, false}, {float(index + 1), true}});
    head->parameters().insert(group_node("vyre_item_properties", {node("is_visible", visible)}));
    const auto carrier = add_item(head, "carrier_" + std::to_string(index));
    std::uniform_real_distribution<float> lift(0.0f, 0.05f);
    carrier->set_local_transformation(with_amount<translation>(f3(x_offset, lift(random), 0.0f)));
    carrier->set_geometry(grid_mesh(quads, surface));
    carrier->parameters().insert(greeble_properties());
}

} // namespace

generated_scene generate_greeble_scene(const greeble_scene_config& config) {
    generated_scene result;
    result.content = std::make_shared<scene>();
    scene& s = *result.content;
    s.root = std::make_shared<item>("scene");
    const auto width = static_cast<float>(std::ceil(std::sqrt(double(config.quads_per_group))));
    const float extent = std::max(1.0f, width * float(config.groups));
    add_camera(s.root, extent);
    add_light(s.root);
    const auto surface = std::make_shared<material>("greeble_surface");
    s.materials.add(surface);
    std::mt19937 random(config.seed);
    for (std::uint32_t g = 0; g < config.groups; ++g) {
        add_group(s.root, g, float(g) * (width + 1.0f) * quad_size, config.quads_per_group, surface, random);
    }
    result.camera_path = "scene.camera";
    result.counts.items = 3 + 2 * config.groups;
    result.counts.geometries = config.groups;
    result.counts.materials = 1;
    result.counts.quads = std::uint64_t{config.groups} * config.quads_per_group;
    return result;
}

} // namespace vyre::scenestore
