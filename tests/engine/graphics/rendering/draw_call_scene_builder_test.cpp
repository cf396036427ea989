/*
 * Builds small scenes through draw_call_scene_builder on a fake device and checks what comes out:
 * group sizes, greeble and progress counts, the reference matrix, draw calls and error texts. A
 * test generates a source scene, edits its items or parameter nodes in place, and only then passes
 * it to build() or error_of(), since the builder reads the scene as it stands at that moment.
 * build() leaves its side results in fixture members, which the tests read afterwards. The
 * refusals at the end run one edit per table row through the same path and look for the cause in
 * the message.
 */
#include "engine/graphics/rendering/draw_call_scene_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/file_input_stream.h"
#include "engine/core/progress_report.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_not_found.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/scene_reader.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"

namespace vyre::graphics::rendering {
namespace {

using ::testing::HasSubstr;
using testing::render_services;

// Adds up the step counts, so a test can compare the reported progress with the number of
// greebles. The sum runs on over several builds in one fixture, as nothing resets it.
class counting_progress : public progress_report {
public:
    void request_redraw() override {}
    void force_redraw() override {}
    void step(int count) override { steps += count; }
    void message(const std::string&) override {}
    int steps = 0;
};

// Creates a texture without opening the path, so no image file has to exist. The cast is
// unchecked: the owner must really be a recording_device, which supplies the native handle.
std::shared_ptr<texture> fake_texture(device& owner, const std::filesystem::path&, std::uint32_t, int) {
    auto& recording = static_cast<graphics::testing::recording_device&>(owner);
    const texture_desc desc{2, 2, 1, 1, 1, 28, 1, 0, resource_usage::default_usage, bind_flags::shader_resource, 0};
    return std::make_shared<texture>(owner, native_texture{recording.next_handle()}, desc);
}

// Throws on an unknown path instead of returning null. The refusal edits run outside error_of(),
// so a mistyped path there fails the test and can't pass for a builder error.
scenestore::item& item_at(const scenestore::scene& source, const std::string& path) {
    const auto found = source.root->find(path);
    if (!found) throw std::runtime_error("no item " + path);
    return *found;
}

// The name must exist in the collection, because the result of find() is dereferenced twice
// without a check.
scenestore::parameter_node& node_at(scenestore::parameter_collection& nodes, const std::string& name) {
    return **nodes.find(name);
}

// The generated greeble scene with `groups` heads of `quads` greebles each, a camera
// "scene.camera" and one light.
std::shared_ptr<scenestore::scene> generated(std::uint32_t groups, std::uint32_t quads) {
    scenestore::greeble_scene_config config;
    config.groups = groups;
    config.quads_per_group = quads;
    return scenestore::generate_greeble_scene(config).content;
}

class scene_builder : public ::testing::Test {
protected:
    scene_builder() {
        // Runs after the members are constructed, so the directory exists and the loader already
        // points at it. The dds named in the text is not written, as fake_texture ignores its
        // path.
        data.write(draw_call_scene_builder::random_colour_asset, "texture { file \"randomcolor.dds\" }\n");
        services.registry.set(&loader);
    }

    // Uses a new builder for each call and copies its count and matrix out before it goes out of
    // scope. If the build throws, greebles and reference keep their earlier values.
    std::shared_ptr<scene> build(const scenestore::scene& source, int capacity = 64) {
        draw_call_scene_builder builder(device, services.registry, services.symbols, capacity);
        auto made = builder.build(source, progress, 256);
        greebles = builder.greeble_count();
        reference = builder.reference_matrix();
        return made;
    }

    // Turns the outcome into text. A build that succeeds gives "no error", so a refusal test then
    // fails with a readable mismatch.
    std::string error_of(const scenestore::scene& source, int capacity = 64) {
        try {
            build(source, capacity);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // Keeps the order of the groups, so the expected vectors also check how the groups are sorted.
    static std::vector<int> group_sizes(const scene& made) {
        std::vector<int> sizes;
        for (const auto& group : made.groups()) sizes.push_back(static_cast<int>(group->items().size()));
        return sizes;
    }

    // The order of these members matters: services and loader take the device, and loader takes
    // the path of data, so both must be declared after what they use.
    graphics::testing::texture_test_device device{fake_texture};
    render_services services{device, platform::directx11, 1, 2};
    vyre::testing::scratch_dir data;
    assets::texture_loader loader{data.path(), device};
    counting_progress progress;
    int greebles = 0;
    math::matrix4 reference = math::matrix4::identity();
};

TEST_F(scene_builder, generated_scene_gives_a_group_per_head) {
    const auto source = generated(3, 4);
    const auto made = build(*source);
    // Each of the three heads carries four quads and each quad gives one greeble, hence 3 * 4 = 12
    // in the counts below.
    EXPECT_EQ(group_sizes(*made), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(greebles, 12);
    EXPECT_EQ(progress.steps, 12);
    EXPECT_EQ(made->item_count(), 12);
    EXPECT_EQ(made->lights().light_count(), 1);
    // Three draws per item with one light: all of level 0, a quarter of level 1.
    EXPECT_EQ(made->draw_call_count(4, 1), 3 * (4 + 1));
    // No head has the reference name here, so the builder's matrix stays at identity.
    EXPECT_EQ(reference, math::matrix4::identity());
    // The cameras are named by their dotted path.
    made->view().select_camera(services.symbols.intern("scene.camera"));
    EXPECT_NO_THROW(made->view().update(0.0f));
}

TEST_F(scene_builder, without_item_properties_everything_is_the_default_group) {
    const auto source = generated(2, 4);
    for (const char* head : {"scene.group_0", "scene.group_1"}) {
        // Renaming the node hides it from the lookup by name, so neither head starts a group and
        // their 2 * 4 greebles share the default one.
        node_at(item_at(*source, head).parameters(), "vyre_item_properties").set_name("unused");
    }
    const auto made = build(*source);
    EXPECT_EQ(group_sizes(*made), (std::vector<int>{8}));
    EXPECT_FALSE(made->groups().front()->is_reference());
}

// Only the descendants' faces count against the capacity: a head's own faces go into its
// group on top of them.
TEST_F(scene_builder, capacity_drops_whole_subtrees_and_walks_their_siblings) {
    // With 16 faces per carrier, group_0 grows to 3 * 16 = 48 descendant faces, over the capacity
    // of 40, and is dropped whole. The walk goes on to group_1, whose 16 descendant faces fit, and
    // its own 16 bring the result to 32.
    const auto source = generated(2, 16);
    auto& head = item_at(*source, "scene.group_0");
    for (const char* name : {"extra_1", "extra_2"}) {
        auto extra = item_at(*source, "scene.group_0.carrier_0").clone();
        extra->set_name(name);
        head.add_child(extra);
    }
    auto& kept = item_at(*source, "scene.group_1");
    const auto& carrier = item_at(*source, "scene.group_1.carrier_1");
    // The head needs both the mesh and the greeble parameters before its own faces grow greebles.
    // It shares them with its carrier.
    kept.set_geometry(carrier.geometry());
    kept.parameters().insert(*carrier.parameters().find("vyre_greeble"));
    const auto made = build(*source, 40);
    EXPECT_EQ(group_sizes(*made), (std::vector<int>{32}));
    EXPECT_EQ(greebles, 32);
}

TEST_F(scene_builder, reference_head_sets_the_reference_pose) {
    const auto source = generated(2, 4);
    // The rename also changes the paths below this head, so the lookup after the build has to use
    // the new name.
    item_at(*source, "scene.group_1").set_name(draw_call_scene_builder::reference_head);
    const auto made = build(*source);
    // The pose comes from the carrier below the head, taken at time 0.
    EXPECT_EQ(reference, item_at(*source, std::string("scene.") + draw_call_scene_builder::reference_head +
                                              ".carrier_1")
                             .local_to_world(0.0f));
    // Stops the test before the index below could run past the end.
    ASSERT_EQ(made->groups().size(), 2u);
    EXPECT_TRUE(made->groups()[1]->is_reference());
}

// Every level restarts its generator, so two heads with equal carriers get equal greebles.
TEST_F(scene_builder, sibling_subtrees_get_identical_greebles) {
    // The source scene is a temporary that ends with this statement, so the checks below use the
    // built scene after it.
    const auto made = build(*generated(2, 4));
    const auto counts = [&](int group) {
        std::vector<int> vertices;
        for (const auto& item : made->groups()[std::size_t(group)]->items()) vertices.push_back(item->vertex_count());
        // Sorting leaves the order of the items within a group out of the comparison.
        std::sort(vertices.begin(), vertices.end());
        return vertices;
    };
    EXPECT_EQ(counts(0), counts(1));
}

// Each group fits the stage, but not all of them together: the upload refuses after the
// build's list began, and the build still releases its context.
TEST_F(scene_builder, more_greebles_than_the_stage_holds) {
    // Each head has 16 greebles, under the capacity of 20, but together they make 32. Either
    // message will do, as the test doesn't fix which limit is met first.
    EXPECT_THAT(error_of(*generated(2, 16), 20),
                ::testing::AnyOf(HasSubstr("Scene exceeds the stage capacity"), HasSubstr("Vertex buffer array too small")));
}

// The data set the tests run on, read from its file as the player reads it.
TEST_F(scene_builder, generated_ci_scene) {
    file_input_stream stream(
        (std::filesystem::path(VYRE_CI_DATA_ROOT) / "bin/pimberlo/scenes/draw_call_test.vscs").wstring());
    null_progress_report quiet;
    const auto source = scenestore::read_scene(stream, quiet);
    // The capacity has to exceed the 1984 greebles of the file, which is the sum 64 + 128 + 256 +
    // 512 + 1024.
    const auto made = build(*source, 4096);
    EXPECT_EQ(group_sizes(*made), (std::vector<int>{64, 128, 256, 512, 1024}));
    for (std::size_t group = 0; group < made->groups().size(); ++group) {
        // Only the head of the 512 group is the reference, and it is what moves the matrix away
        // from identity below.
        EXPECT_EQ(made->groups()[group]->is_reference(), group == 3) << group;
    }
    EXPECT_EQ(greebles, 1984);
    EXPECT_EQ(progress.steps, 1984);
    EXPECT_EQ(made->lights().light_count(), 1);
    EXPECT_NE(reference, math::matrix4::identity());
    // Three draws per item: (lights + 2) with the one light.
    const std::vector<std::pair<std::pair<int, int>, int>> counts{
        {{0, 1}, 192}, {{1, 1}, 216}, {{8, 2}, 960}, {{9, 2}, 1008}, {{0, 4}, 2880}};
    // The pair is sub-step and level. Groups below the level draw in full and the group at the
    // level draws sub-step sixteenths: {8, 2} gives 64 + 128 + 256 * 8 / 16 = 320 items, times
    // three is 960.
    for (const auto& [position, calls] : counts) {
        EXPECT_EQ(made->draw_call_count(position.first, position.second), calls) << position.first << " " << position.second;
    }
    made->view().select_camera(services.symbols.intern("scene.camera"));
    EXPECT_NO_THROW(made->view().update(0.0f));
}

// One row of the refusal table. The name becomes part of the test name, so it must be unique and
// use only letters, digits and underscores. The text need only be a part of the message, and the
// default capacity leaves room for the 32 faces of the scene.
struct refusal {
    const char* name;
    std::function<void(scenestore::scene&)> change;
    std::string text;
    int capacity = 64;
};

// Each row gets its own fixture, so no row sees the device, registry or counts of another.
class scene_builder_refusals : public scene_builder, public ::testing::WithParamInterface<refusal> {};

TEST_P(scene_builder_refusals, name_the_cause) {
    const auto source = generated(2, 16);
    GetParam().change(*source);
    EXPECT_THAT(error_of(*source, GetParam().capacity), HasSubstr(GetParam().text));
}

// Renames a parameter node of the item, not the item itself. To the builder the node is then
// missing, while the item keeps its path.
void rename(scenestore::scene& source, const std::string& item, const std::string& node, const std::string& to) {
    node_at(item_at(source, item).parameters(), node).set_name(to);
}

INSTANTIATE_TEST_SUITE_P(
    scenes, scene_builder_refusals,
    ::testing::Values(
        refusal{"camera_without_fog", [](auto& s) { rename(s, "scene.camera", "vyre_depth_fog", "fog"); },
                "Add vyre_depth_fog to camera!"},
        refusal{"camera_without_near_clip",
                [](auto& s) {
                    // The clip distance lies one level down, among the children of the "camera"
                    // node, so two lookups are needed.
                    node_at(node_at(item_at(s, "scene.camera").parameters(), "camera").children(), "near_clip_distance")
                        .set_name("near");
                },
                "near_clip_distance"},
        refusal{"triangle",
                [](auto& s) {
                    // The carrier's 16 quads stay, so a single face with the wrong corner count is
                    // enough to refuse the scene.
                    auto& surface = static_cast<scenestore::mesh&>(*item_at(s, "scene.group_0.carrier_0").geometry());
                    surface.add_polygon({&surface.add_point(), &surface.add_point(), &surface.add_point()});
                },
                "All greeble faces must be quads, this polygon has 3 vertices."},
        refusal{"constant_visibility",
                [](auto& s) {
                    // Keeps the node but swaps its step sequence for a constant, which has no time
                    // at which the group turns on.
                    node_at(node_at(item_at(s, "scene.group_0").parameters(), "vyre_item_properties").children(),
                            "is_visible")
                        .set_source(std::make_shared<scenestore::constant_value_source<bool>>(true));
                },
                "Not greeble"},
        refusal{"no_greeble", [](auto&) {}, scene_builder_errors::no_greeble, 15},
        refusal{"no_camera", [](auto& s) { rename(s, "scene.camera", "camera", "lens"); }, scene_builder_errors::no_camera},
        refusal{"camera_with_geometry",
                [](auto& s) {
                    // The item still has its "camera" node, but an item with geometry isn't taken
                    // as a camera.
                    item_at(s, "scene.camera").set_geometry(item_at(s, "scene.group_0.carrier_0").geometry());
                },
                scene_builder_errors::no_camera},
        refusal{"no_light", [](auto& s) { rename(s, "scene.light", "light", "lamp"); },
                "Draw-call scene needs exactly one light (found 0)"},
        refusal{"two_lights",
                [](auto& s) {
                    // The clone has the light's parameters too, so the count is two once it hangs
                    // under the root.
                    auto second = item_at(s, "scene.light").clone();
                    second->set_name("light_2");
                    s.root->add_child(second);
                },
                "Draw-call scene needs exactly one light (found 2)"},
        refusal{"light_without_colour",
                [](auto& s) {
                    node_at(node_at(item_at(s, "scene.light").parameters(), "light").children(), "color").set_name("c");
                },
                "Light item \"scene.light\" has no color"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::graphics::rendering
