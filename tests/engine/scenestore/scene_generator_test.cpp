// The generated greeble scene: what the draw-call scene builder relies on, checked on the
// scene as read back from its file, and byte-identical regeneration.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <typeinfo>

#include "engine/core/native_file_input_stream.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/animatable_value.h"
#include "engine/scenestore/attribute_map.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/item_collection_value_source.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/value_source_io.h"
#include "engine/scenestore/vector_value_source.h"
#include "tests/engine/scenestore/scene_bytes.h"

namespace vyre::scenestore::testing {
namespace {

using float3 = math::vector<float, 3>;

constexpr std::uint32_t stage_size = 2048;

bool has(const item& it, const std::string& name) {
    return find_by_name(it.parameters().begin(), it.parameters().end(), name) != it.parameters().end();
}

const parameter_node& child(const parameter_node& node, const std::string& name) {
    return **node.children().find(name);
}

// Value types the parameter bridge can mirror onto an item.
bool allowed_on_items(const std::shared_ptr<animatable_value_source_base>& source) {
    const std::uint32_t id = animatable_value_source_type_id(source);
    static const std::set<std::string> refused = {"COU1", "NSU1", "VEU2", "VEU3", "VEU4",
                                                  "VEB2", "VEB3", "VEB4"};
    return refused.count(chunk_id_to_string(id)) == 0;
}

void check_types(const parameter_collection& parameters) {
    for (const auto& node : parameters) {
        if (node->source()) {
            EXPECT_TRUE(allowed_on_items(node->source())) << node->name();
        }
        check_types(node->children());
    }
}

std::uint64_t descendant_quads(const item& head) {
    std::uint64_t quads = 0;
    for (const auto& c : head.children()) {
        if (const auto* m = dynamic_cast<const mesh*>(c->geometry().get())) quads += m->polygons().size();
        quads += descendant_quads(*c);
    }
    return quads;
}

class generated : public ::testing::Test {
protected:
    void SetUp() override {
        config.groups = 5;
        config.quads_per_group = 300;
        config.seed = 11;
        made = generate_greeble_scene(config);
        file = write_bytes(*made.content);
        back = read_bytes(file);
    }

    greeble_scene_config config;
    generated_scene made;
    bytes file;
    std::shared_ptr<scene> back;
};

TEST_F(generated, regenerating_gives_the_same_bytes) {
    EXPECT_EQ(write_bytes(*back), file);
    EXPECT_EQ(write_bytes(*generate_greeble_scene(config).content), file);
}

TEST_F(generated, has_one_camera_one_light_and_ordered_groups) {
    const item& root = *back->root;
    EXPECT_FALSE(root.local_transformation());
    EXPECT_FALSE(root.geometry());
    std::vector<const item*> cameras, lights, heads;
    for (const auto& c : root.children()) {
        if (c->geometry()) continue;
        if (has(*c, "camera") && has(*c, "vyre_depth_fog")) cameras.push_back(c.get());
        if (has(*c, "light")) lights.push_back(c.get());
        if (has(*c, "vyre_item_properties")) heads.push_back(c.get());
    }
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->path(), made.camera_path);
    const auto& camera = **cameras[0]->parameters().find("camera");
    for (const char* key : {"near_clip_distance", "far_clip_distance", "field_of_view_angle"}) {
        EXPECT_TRUE(std::dynamic_pointer_cast<constant_value_source<float>>(child(camera, key).source())) << key;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<constant_value_source<int>>(child(camera, "field_of_view_type").source()));
    // Looking straight down: the camera's -Z is world -y.
    const math::matrix4 view = cameras[0]->local_to_world(0);
    EXPECT_NEAR(-view(1, 2), -1.0f, 1e-6f);

    ASSERT_EQ(lights.size(), 1u);
    EXPECT_TRUE(child(**lights[0]->parameters().find("light"), "color").source());
    EXPECT_NO_THROW(math::invert(lights[0]->local_to_world(0), "light"));

    ASSERT_EQ(heads.size(), config.groups);
    float previous = -1;
    std::uint64_t total = 0;
    for (const item* head : heads) {
        const auto& visible = child(**head->parameters().find("vyre_item_properties"), "is_visible");
        const auto steps = std::dynamic_pointer_cast<non_uniform_sample_sequence_value_source<bool>>(visible.source());
        ASSERT_TRUE(steps) << "a group head needs a step sequence";
        float first_true = -1;
        for (const auto& [time, value] : steps->samples()) {
            if (value) {
                first_true = time;
                break;
            }
        }
        EXPECT_GT(first_true, previous);
        previous = first_true;
        const std::uint64_t quads = descendant_quads(*head);
        EXPECT_LE(quads, stage_size);
        total += quads;
    }
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, 2u * stage_size);
    EXPECT_EQ(total, made.counts.quads);
}

TEST_F(generated, carriers_are_complete_quad_grids_with_greeble_settings) {
    int carriers = 0;
    for (const auto& head : back->root->children()) {
        for (const auto& carrier : head->children()) {
            const auto* m = dynamic_cast<const mesh*>(carrier->geometry().get());
            ASSERT_TRUE(m);
            ++carriers;
            const auto& position = dynamic_cast<const attribute_map<point*, float3>&>(*m->point_attributes().at("position"));
            const auto& uvw = dynamic_cast<const attribute_map<corner*, float3>&>(
                *m->corner_attributes().at("uvw: Texture_Projection"));
            for (const point& p : m->points()) EXPECT_TRUE(position.value(const_cast<point*>(&p)));
            for (const polygon* quad : m->polygons()) {
                ASSERT_EQ(quad->corners.size(), 4u);
                for (corner* c : quad->corners) EXPECT_TRUE(uvw.value(c));
                const float3 p0 = *position.value(quad->corners[0]->point);
                const float3 p1 = *position.value(quad->corners[1]->point);
                const float3 p2 = *position.value(quad->corners[2]->point);
                const float3 a{p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
                const float3 b{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
                EXPECT_GT(a[2] * b[0] - a[0] * b[2], 0.0f) << "grows along +y";
            }
            const auto& greeble = **carrier->parameters().find("vyre_greeble");
            EXPECT_EQ(greeble.children().size(), 10u);
            const int low = constant_value<int>(child(greeble, "min_sub_box_count").source()).value();
            const int high = constant_value<int>(child(greeble, "max_sub_box_count").source()).value();
            EXPECT_LE(1, low);
            EXPECT_LT(low, high);
        }
    }
    EXPECT_EQ(carriers, int(config.groups));
}

TEST_F(generated, every_item_parameter_has_a_type_the_bridge_mirrors) {
    std::vector<std::shared_ptr<item>> stack{back->root};
    while (!stack.empty()) {
        const auto it = stack.back();
        stack.pop_back();
        check_types(it->parameters());
        stack.insert(stack.end(), it->children().begin(), it->children().end());
    }
}

TEST(write_scene_file, writes_through_a_temporary_and_reads_back) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vyre_scene_file_" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::wstring path = from_utf8((folder / "out.vscs").string());
    const auto made = generate_greeble_scene({2, 16, 1});
    write_scene_file(path, *made.content);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vscs.partial"));
    native_file_input_stream in(path);
    null_progress_report progress;
    EXPECT_EQ(write_bytes(*read_scene(in, progress)), write_bytes(*made.content));
    scene broken;
    EXPECT_THROW(write_scene_file(path, broken), scenestore_exception);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vscs.partial"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out.vscs")) << "the earlier file stays";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vyre::scenestore::testing
