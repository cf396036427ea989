/*
 * Walks the children of a scene's root, sorts them into group heads, cameras, lights and ungrouped
 * items, and runs GoogleTest checks on each on the way. The parameter nodes an item carries decide
 * its kind. own_greebles checks and counts a single item, greebles_below applies it to the
 * descendants, and both pass along the walked_group that receives the carrier matrix. Most checks
 * are EXPECT, so a broken item is reported and the walk goes on to fill the result.
 */
#include "tests/engine/scenestore/greeble_scene_walk.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/scenestore/animatable_value.h"
#include "engine/scenestore/attribute_map.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/value_source_io.h"

namespace vyre::scenestore::testing {
namespace {

using float3 = math::vector<float, 3>;

bool has(const item& it, const std::string& name) {
    return find_by_name(it.parameters().begin(), it.parameters().end(), name) != it.parameters().end();
}

// The result of find is dereferenced at once, so the node must exist; has() is the test for that.
const parameter_node& node_of(const item& it, const std::string& name) { return **it.parameters().find(name); }

const parameter_node& child(const parameter_node& node, const std::string& name) {
    return **node.children().find(name);
}

// Value types the parameter bridge can mirror onto an item.
void check_types(const parameter_collection& parameters) {
    static const std::set<std::string> refused = {"COU1", "NSU1", "VEU2", "VEU3", "VEU4",
                                                  "VEB2", "VEB3", "VEB4"};
    for (const auto& node : parameters) {
        // A node may exist only to group its children, in which case there is no type to check,
        // but the recursion still goes below it.
        if (node->source()) {
            const std::string type = chunk_id_to_string(animatable_value_source_type_id(node->source()));
            EXPECT_EQ(refused.count(type), 0u) << node->name() << " is " << type;
        }
        check_types(node->children());
    }
}

void check_camera(const item& camera) {
    const parameter_node& lens = node_of(camera, "camera");
    for (const char* key : {"near_clip_distance", "far_clip_distance", "field_of_view_angle"}) {
        // The cast gives null for a missing source as well as for a wrong or animated one, so one
        // check covers these cases.
        EXPECT_TRUE(std::dynamic_pointer_cast<constant_value_source<float>>(child(lens, key).source())) << key;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<constant_value_source<int>>(child(lens, "field_of_view_type").source()));
    const parameter_node& fog = node_of(camera, "vyre_depth_fog");
    for (const char* key : {"fog_color", "fog_end_distance", "fog_begin_distance"}) {
        // Only presence is asked for here; the value types are covered by check_types, which
        // own_greebles runs on cameras too.
        EXPECT_TRUE(child(fog, key).source()) << key;
    }
    // Looking straight down: the camera's -Z is world -y.
    EXPECT_NEAR(camera.local_to_world(0)(1, 2), 1.0f, 1e-6f);
}

void check_light(const item& light) {
    EXPECT_TRUE(child(node_of(light, "light"), "color").source());
    EXPECT_NO_THROW(math::invert(light.local_to_world(0), "light"));
}

float first_visible_time(const item& head) {
    const auto& visible = child(node_of(head, "vyre_item_properties"), "is_visible");
    const auto steps = std::dynamic_pointer_cast<non_uniform_sample_sequence_value_source<bool>>(visible.source());
    EXPECT_TRUE(steps) << head.path() << ": a group head needs a step sequence";
    // EXPECT lets the function continue, so the null pointer must be caught before the loop.
    // ASSERT cannot be used, since it needs a function returning void.
    if (!steps) return -1;
    for (const auto& [time, value] : steps->samples()) {
        // With samples 0: false, 13: true, 26: false the result is 13; later changes do not
        // matter.
        if (value) return time;
    }
    return -1;
}

void check_grid(const item& carrier, const mesh& m) {
    // A dynamic_cast to a reference throws std::bad_cast when the attribute holds another type, so
    // the code below needs no null check.
    const auto& position = dynamic_cast<const attribute_map<point*, float3>&>(*m.point_attributes().at("position"));
    const auto& uvw = dynamic_cast<const attribute_map<corner*, float3>&>(
        *m.corner_attributes().at("uvw: Texture_Projection"));
    // The map is keyed by non-const pointers; the const_cast only forms the key, and the point is
    // not changed.
    for (const point& p : m.points()) EXPECT_TRUE(position.value(const_cast<point*>(&p))) << carrier.path();
    for (const polygon* quad : m.polygons()) {
        // Protects the corner indices used below. ASSERT leaves only this function, so the
        // remaining quads are skipped while the walk continues.
        ASSERT_EQ(quad->corners.size(), 4u) << carrier.path();
        for (corner* c : quad->corners) EXPECT_TRUE(uvw.value(c)) << carrier.path();
        const float3 p0 = *position.value(quad->corners[0]->point);
        const float3 p1 = *position.value(quad->corners[1]->point);
        const float3 p2 = *position.value(quad->corners[2]->point);
        // a and b are the two edges that leave corner 1, towards corners 0 and 2.
        const float3 a{p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
        const float3 b{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        // This is the y component of a x b. With corner 1 at the origin, corner 0 at (0, 0, 1) and
        // corner 2 at (1, 0, 0) it is 1 * 1 - 0 * 0 = 1; the opposite winding gives -1 and fails.
        EXPECT_GT(a[2] * b[0] - a[0] * b[2], 0.0f) << carrier.path() << " grows along +y";
    }
}

void check_greeble_keys(const item& carrier) {
    const parameter_node& greeble = node_of(carrier, "vyre_greeble");
    EXPECT_EQ(greeble.children().size(), 10u) << carrier.path();
    // constant_value reads at time 0, so an animated count would be judged by its value there.
    const int low = constant_value<int>(child(greeble, "min_sub_box_count").source()).value();
    const int high = constant_value<int>(child(greeble, "max_sub_box_count").source()).value();
    EXPECT_LE(1, low) << carrier.path();
    // Strict, so equal counts fail: 1 and 2 pass, 2 and 2 do not.
    EXPECT_LT(low, high) << carrier.path();
}

// The greebles the builder makes of one item: one per quad when it has geometry and
// carries "vyre_greeble".
std::uint64_t own_greebles(const item& it, walked_group* group) {
    check_types(it.parameters());
    // Comes before the greeble test, so any item with geometry sets the matrix, and each one
    // replaces the last. The group is null for items outside a group.
    if (it.geometry() && group) group->last_carrier_matrix = it.local_to_world(0);
    const auto* m = dynamic_cast<const mesh*>(it.geometry().get());
    // m is null both for an item without geometry and for geometry that is not a mesh.
    if (!m || !has(it, "vyre_greeble")) return 0;
    check_grid(it, *m);
    check_greeble_keys(it);
    return m->polygons().size();
}

std::uint64_t greebles_below(const item& parent, walked_group* group) {
    std::uint64_t greebles = 0;
    // Heads are recognized only directly below the root; an item with "vyre_item_properties"
    // further down counts towards the group it lies in.
    for (const auto& c : parent.children()) greebles += own_greebles(*c, group) + greebles_below(*c, group);
    return greebles;
}

} // namespace

walked_scene walk_greeble_scene(const scene& s) {
    walked_scene walked;
    for (const auto& c : s.root->children()) {
        // Tested first and ended with continue, so a head is not examined as a camera or light.
        if (has(*c, "vyre_item_properties")) {
            walked_group group;
            group.head_path = c->path();
            group.sort_key = first_visible_time(*c);
            group.reference = c->name() == "step13_131072";
            group.greebles = own_greebles(*c, &group) + greebles_below(*c, &group);
            walked.groups.push_back(group);
            continue;
        }
        // Runs for cameras and lights as well, which is how their parameter types get checked even
        // though they normally add no greebles.
        walked.ungrouped_greebles += own_greebles(*c, nullptr) + greebles_below(*c, nullptr);
        // An item with geometry is done here, even if it also has a "camera" or "light" node.
        if (c->geometry()) continue;
        if (has(*c, "camera")) {
            EXPECT_TRUE(has(*c, "vyre_depth_fog")) << c->path();
            check_camera(*c);
            walked.camera_paths.push_back(c->path());
        } else if (has(*c, "light")) {
            check_light(*c);
            walked.light_paths.push_back(c->path());
        }
    }
    return walked;
}

} // namespace vyre::scenestore::testing
