// The generated greeble scene: what the draw-call scene builder relies on, checked on the
// scene as read back from its file, the limits the generator refuses, and byte-identical
// regeneration.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/native_file_input_stream.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/attribute_map.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/scenestore_exception.h"
#include "tests/engine/scenestore/greeble_scene_walk.h"
#include "tests/engine/scenestore/scene_bytes.h"
#include "tests/support/scratch_dir.h"

namespace vyre::scenestore::testing {
namespace {

using float3 = math::vector<float, 3>;

// Sizes the groups through groups and quads_per_group: 5 * 300 = 1500 quads.
greeble_scene_config equal_groups() {
    greeble_scene_config config;
    config.groups = 5;
    config.quads_per_group = 300;
    config.seed = 11;
    config.stage = ui::timeline_stage{2048, 960};
    return config;
}

// Lists the group sizes one by one, 1984 quads in all. The largest, 1024, is below the stage Size
// of 4096, and five groups are enough for its Length of 960, so the generator accepts this config.
// The refusal cases depend on that, since they start from it.
greeble_scene_config growing_groups() {
    greeble_scene_config config;
    config.group_quads = {64, 128, 256, 512, 1024};
    config.reference_group = 3;
    config.stage = ui::timeline_stage{4096, 960};
    return config;
}

// A failed ASSERT returns from this helper only, and the calling test goes on. The check of the
// group count has to precede the loop, which indexes the walked groups by the number made. Sort
// keys must rise strictly, so two groups sharing a key fail.
void expect_walk_matches(const walked_scene& walked, const generated_scene& made) {
    ASSERT_EQ(walked.camera_paths, std::vector<std::string>{made.camera_path});
    ASSERT_EQ(walked.light_paths, std::vector<std::string>{made.light_path});
    EXPECT_EQ(walked.ungrouped_greebles, 0u) << "the default group stays empty";
    ASSERT_EQ(walked.groups.size(), made.groups.size());
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < made.groups.size(); ++k) {
        EXPECT_EQ(walked.groups[k].head_path, made.groups[k].head_path);
        EXPECT_EQ(walked.groups[k].sort_key, made.groups[k].sort_key);
        EXPECT_EQ(walked.groups[k].greebles, made.groups[k].greebles);
        if (k > 0) {
            EXPECT_GT(walked.groups[k].sort_key, walked.groups[k - 1].sort_key);
        }
        total += walked.groups[k].greebles;
    }
    EXPECT_EQ(total, made.counts.quads);
}

struct scene_case {
    const char* name;
    greeble_scene_config config;
};

// googletest finds this through the argument's namespace and prints the name instead of the raw
// bytes of the config.
void PrintTo(const scene_case& c, std::ostream* out) { *out << c.name; }

class generated : public ::testing::TestWithParam<scene_case> {
protected:
    // Runs anew for each test. Checks made on back also cover what writing and reading might lose,
    // while made keeps the generator's own account to compare with.
    void SetUp() override {
        made = generate_greeble_scene(config());
        file = write_bytes(*made.content);
        back = read_bytes(file);
    }

    const greeble_scene_config& config() const { return GetParam().config; }

    generated_scene made;
    bytes file;
    std::shared_ptr<scene> back;
};

// Checks two things: reading and writing again changes nothing, and generating again from the same
// config gives the same file. The output may therefore not depend on the clock, on addresses or on
// an unseeded random source.
TEST_P(generated, regenerating_gives_the_same_bytes) {
    EXPECT_EQ(write_bytes(*back), file);
    EXPECT_EQ(write_bytes(*generate_greeble_scene(config()).content), file);
}

TEST_P(generated, reads_back_as_the_builder_needs_it) {
    expect_walk_matches(walk_greeble_scene(*back), made);
    const std::vector<std::uint32_t> quads = group_quad_counts(config());
    // Ties the groups to the sizes worked out from the config alone; the walk above only shows
    // that scene and generator agree with each other.
    for (std::size_t k = 0; k < quads.size(); ++k) EXPECT_EQ(made.groups[k].greebles, quads[k]);
}

TEST_P(generated, names_only_the_reference_group_step13_131072) {
    const walked_scene walked = walk_greeble_scene(*back);
    for (std::size_t k = 0; k < walked.groups.size(); ++k) {
        // reference_group is optional, and while unset it compares unequal to every k, so then no
        // group may be marked.
        const bool reference = config().reference_group == k;
        EXPECT_EQ(walked.groups[k].reference, reference) << k;
        if (reference) {
            EXPECT_EQ(walked.groups[k].head_path, "scene.step13_131072");
            EXPECT_NO_THROW(math::invert(walked.groups[k].last_carrier_matrix, "reference"));
        }
    }
}

// Starts inside out, so the first point sets all four bounds through min and max. With no points
// it stays inverted.
struct extent {
    float min_x = INFINITY, max_x = -INFINITY, min_z = INFINITY, max_z = -INFINITY;
};

// Each carrier grid's extent in world space at time 0.
std::vector<extent> grid_extents(const scene& s) {
    // Goes two levels down, to the children of the root's children; a head without children adds
    // no extent. The casts are to references, so a geometry that is not a mesh throws
    // std::bad_cast.
    std::vector<extent> extents;
    for (const auto& head : s.root->children()) {
        for (const auto& carrier : head->children()) {
            const auto& m = dynamic_cast<const mesh&>(*carrier->geometry());
            const auto& position = dynamic_cast<const attribute_map<point*, float3>&>(*m.point_attributes().at("position"));
            const math::matrix4 world = carrier->local_to_world(0);
            extent e;
            for (const point& p : m.points()) {
                // The map is keyed by point*, but a const mesh hands out const points; the cast
                // serves the lookup alone. Every point needs a position, since the result is
                // dereferenced at once.
                const float3 local = *position.value(const_cast<point*>(&p));
                // local[1] is left out, so the extents hold for grids whose local y does not shift
                // them in x or z.
                const float x = world(0, 0) * local[0] + world(0, 2) * local[2] + world(0, 3);
                const float z = world(2, 0) * local[0] + world(2, 2) * local[2] + world(2, 3);
                // The braced values are computed before the assignment, so each bound is still
                // compared with its old value.
                e = {std::min(e.min_x, x), std::max(e.max_x, x), std::min(e.min_z, z), std::max(e.max_z, z)};
            }
            extents.push_back(e);
        }
    }
    return extents;
}

TEST_P(generated, lays_the_grids_apart_and_all_in_the_cameras_view) {
    const std::vector<extent> grids = grid_extents(*back);
    for (std::size_t a = 0; a < grids.size(); ++a) {
        for (std::size_t b = a + 1; b < grids.size(); ++b) {
            // Two rectangles are apart if a gap separates them along x or along z. The comparisons
            // are strict, so grids with touching edges count as overlapping.
            const bool apart = grids[a].max_x < grids[b].min_x || grids[b].max_x < grids[a].min_x ||
                               grids[a].max_z < grids[b].min_z || grids[b].max_z < grids[a].min_z;
            EXPECT_TRUE(apart) << "grids " << a << " and " << b << " overlap";
        }
    }
    const math::matrix4 camera = back->root->find("scene.camera")->local_to_world(0);
    // The camera's y serves as its distance to the grids, so the bounds suit a camera looking
    // straight down on the plane y = 0 with the image's width along x. At height 100 the half
    // width is 100 * tan(0.6), about 68.4, and the half depth about 38.5.
    const float height = camera(1, 3);
    // 1.2 rad across at 16:9.
    const float half_width = height * std::tan(0.6f), half_depth = half_width * 9 / 16;
    for (const extent& e : grids) {
        EXPECT_GE(e.min_x, camera(0, 3) - half_width);
        EXPECT_LE(e.max_x, camera(0, 3) + half_width);
        EXPECT_GE(e.min_z, camera(2, 3) - half_depth);
        EXPECT_LE(e.max_z, camera(2, 3) + half_depth);
    }
}

// The estimate may never fall short, and its slack is 10 percent plus 8192 bytes: a file of
// 1000000 bytes may be estimated at 1000000 to 1108192.
TEST_P(generated, estimates_its_file_from_above_and_closely) {
    const greeble_scene_estimate estimate = estimate_greeble_scene(config());
    EXPECT_GE(estimate.file_bytes, file.size());
    EXPECT_LE(estimate.file_bytes, file.size() * 11 / 10 + 8192);
}

INSTANTIATE_TEST_SUITE_P(configs, generated,
                         ::testing::Values(scene_case{"equal", equal_groups()},
                                           scene_case{"growing", growing_groups()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(generate_greeble_scene, reports_each_group_made) {
    greeble_scene_config config = growing_groups();
    std::vector<std::uint32_t> calls;
    // The first number counts the groups made so far, so it runs from 1 to 5, not from 0 to 4; the
    // second is the total and stays the same.
    config.progress = [&](std::uint32_t made, std::uint32_t groups) {
        EXPECT_EQ(groups, 5u);
        calls.push_back(made);
    };
    generate_greeble_scene(config);
    EXPECT_EQ(calls, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

struct refusal {
    const char* name;
    greeble_scene_config config;
    std::string message;
};

// Alters a config the generator accepts, so a refusal stems from the change and not from something
// else in it.
greeble_scene_config with(std::function<void(greeble_scene_config&)> change) {
    greeble_scene_config config = growing_groups();
    change(config);
    return config;
}

void PrintTo(const refusal& r, std::ostream* out) { *out << r.name; }

class refuses : public ::testing::TestWithParam<refusal> {};

// The message is compared whole, numbers included. FAIL is reached when nothing is thrown; an
// exception that is not an any_error leaves the test body, and googletest reports it as a failure.
TEST_P(refuses, what_the_draw_call_scene_would_drop_or_could_not_hold) {
    try {
        generate_greeble_scene(GetParam().config);
        FAIL() << "generated";
    } catch (const exceptions::any_error& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

// In total_above_twice_size, 900 + 900 + 1 + 1 + 1 = 1803 keeps every group within Size 900 but
// exceeds 2 * 900. For Length 961, 961 / 320 rounds down to 3, and two more make 5 groups.
// no_such_reference asks for 5 where five groups are numbered 0 to 4. no_group empties group_quads
// and also sets groups to 0, because either can supply the groups.
INSTANTIATE_TEST_SUITE_P(limits, refuses, ::testing::Values(
    refusal{"group_above_size", with([](auto& c) { c.stage->size = 1000; }),
            "Group 4 holds 1024 greebles, more than the stage Size 1000: the draw-call scene would drop it"},
    refusal{"total_above_twice_size", with([](auto& c) { c.stage->size = 900; c.group_quads = {900, 900, 1, 1, 1}; }),
            "The scene holds 1803 greebles, more than twice the stage Size 900 (1800), all that the "
            "draw-call scene's memory holds"},
    refusal{"min_sub_boxes_0", with([](auto& c) { c.min_sub_box_count = 0; }),
            "min_sub_box_count must be at least 1, not 0"},
    refusal{"min_equal_max", with([](auto& c) { c.min_sub_box_count = 4; }),
            "max_sub_box_count (4) must be above min_sub_box_count (4)"},
    refusal{"too_few_groups", with([](auto& c) { c.stage->length = 961; c.group_quads.resize(4); c.reference_group.reset(); }),
            "A stage of Length 961 needs at least 5 groups (a new level every 320 frames, and two more), not 4"},
    refusal{"length_0", with([](auto& c) { c.stage->length = 0; }), "The stage Length must be above 0, not 0"},
    refusal{"size_negative", with([](auto& c) { c.stage->size = -1; }), "The stage Size must be above 0, not -1"},
    refusal{"no_such_reference", with([](auto& c) { c.reference_group = 5; }),
            "The reference group 5 does not exist (groups 0 to 4)"},
    refusal{"empty_group", with([](auto& c) { c.group_quads[2] = 0; }), "Group 2 holds no quads"},
    refusal{"no_group", with([](auto& c) { c.group_quads.clear(); c.groups = 0; }),
            "A greeble scene needs at least one group"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(write_scene_file, writes_through_a_temporary_and_reads_back) {
    const vyre::testing::scratch_dir folder;
    const std::wstring path = from_utf8((folder / "out.vscs").string());
    greeble_scene_config config;
    config.groups = 2;
    config.quads_per_group = 16;
    const auto made = generate_greeble_scene(config);
    write_scene_file(path, *made.content);
    // The temporary sits beside the target under the added ending ".partial" and must be gone
    // after success as well as after failure.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vscs.partial"));
    native_file_input_stream in(path);
    null_progress_report progress;
    EXPECT_EQ(write_bytes(*read_scene(in, progress)), write_bytes(*made.content));
    // A default scene has no root, so writing it throws. The file from the first call has to
    // survive this, so the target may be replaced only after the new content has been written in
    // full.
    scene broken;
    EXPECT_THROW(write_scene_file(path, broken), scenestore_exception);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.vscs.partial"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out.vscs")) << "the earlier file stays";
}

} // namespace
} // namespace vyre::scenestore::testing
