// Writing a data set: the same bytes every time, the variants the tests need, and refusals
// that leave the previous data set as it was.
#include "tools/data_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include <pugixml.hpp>

#include "engine/core/exceptions.h"
#include "engine/core/load_xml_file.h"
#include "engine/core/utf8.h"
#include "engine/graphics/dds_reader.h"
#include "engine/graphics/texture_loader.h"
#include "graphics_test/feature_configuration.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/data_set_manifest.h"

namespace vyre::tools::testing {
namespace {

namespace fs = std::filesystem;

// Every file under the root, by relative path, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // Generic relative paths as keys let data sets under different roots compare equal,
            // names and bytes together.
            files[fs::relative(entry.path(), root).generic_string()] = vyre::testing::read_file(entry.path());
        }
    }
    return files;
}

// The valid starting point of the tests below: a fresh copy of the preset on each call, with the
// font file filled in, so a test can spoil one option and leave the rest valid.
data_set_options ci() {
    data_set_options options = preset_options("ci");
    options.font = VYRE_LATO_FONT;
    return options;
}

TEST(preset_options, sizes_the_groups_for_the_main_job_and_for_ci) {
    const data_set_options full = preset_options("full");
    // The 32 groups clear the 30 that a stage of Length 9000 needs, and their sum of 108800 stays
    // below twice the Size 65536, the bound the refusal table checks.
    EXPECT_EQ(full.scene.group_quads,
              (std::vector<std::uint32_t>{64,   64,   64,   128,  128,  128,  192,   256,   256,  320,  384,
                                          448,  576,  704,  832,  960,  1152, 1408,  1728,  2048, 2432, 2944,
                                          3520, 4224, 5056, 6080, 7296, 8768, 10560, 12672, 15168, 18240}));
    EXPECT_EQ(full.scene.reference_group, 12u);
    EXPECT_EQ(full.archive_version, 43u);
    EXPECT_EQ(full.stages.size(), 1u);
    EXPECT_EQ(full.stages[0].size, 65536);
    EXPECT_EQ(full.stages[0].length, 9000);
    const data_set_options small = preset_options("ci");
    // The refusal cases build on these five sizes: the largest, 1024, is group 4 in the messages,
    // which count from 0.
    EXPECT_EQ(small.scene.group_quads, (std::vector<std::uint32_t>{64, 128, 256, 512, 1024}));
    EXPECT_EQ(small.scene.reference_group, 3u);
    EXPECT_EQ(small.archive_version, 42u);
    EXPECT_EQ(small.stages[0].size, 4096);
    EXPECT_EQ(small.stages[0].length, 960);
    EXPECT_THROW(preset_options("medium"), exceptions::any_error);
}

TEST(write_data_set, writes_the_same_bytes_as_the_build_and_again_over_itself) {
    const vyre::testing::scratch_dir root;
    write_data_set(ci(), root.path());
    const auto first = snapshot(root.path());
    EXPECT_EQ(first, snapshot(VYRE_CI_DATA_ROOT));
    // Writing over a full folder must give the same files again, with no leftover beside them.
    write_data_set(ci(), root.path());
    EXPECT_EQ(snapshot(root.path()), first);
}

// Two stages of one Size (a later, smaller Size would drop groups silently), the second
// showing an image that does not exist, and a heavy first group.
TEST(write_data_set, writes_the_variants_the_program_tests_need) {
    data_set_options options = ci();
    options.stages = {{16384, 60}, {16384, 60}};
    // Each stage needs a loading screen; without the second one the writer refuses the options.
    options.loading_screens.resize(2);
    options.loading_screens[1].image = "images/loading/missing.vyreasset";
    // 12288 fits the Size 16384, and the total 12288 + 64 = 12352 fits twice that, so the heavy
    // group is accepted.
    options.scene.group_quads = {12288, 64};
    // The preset's reference group 3 names nothing in a scene of two groups.
    options.scene.reference_group.reset();
    const vyre::testing::scratch_dir root;
    write_data_set(options, root.path());

    const data_set_manifest manifest = read_manifest(root.path());
    ASSERT_EQ(manifest.stages.size(), 2u);
    ASSERT_EQ(manifest.groups.size(), 2u);
    EXPECT_EQ(manifest.groups[0].greebles, 12288u);
    EXPECT_EQ(manifest.greebles, 12352u);
    EXPECT_FALSE(manifest.reference_group);

    const fs::path folder = root / "bin/pimberlo";
    pugi::xml_document document;
    ASSERT_TRUE(load_xml_file(document, from_utf8((folder / feature_configuration_file).string())));
    const auto screens = graphics_test::read_loading_screens(
        document.select_node("//LoadingScreens").node(), "", "", "");
    ASSERT_EQ(screens.size(), 2u);
    // The device hands each load to the real DDS reader, so a load that succeeds has parsed a file
    // the writer produced.
    graphics::testing::texture_test_device device{
        [](graphics::device& owner, const fs::path& path, std::uint32_t, int halve) {
            return graphics::load_dds_texture(owner, path, halve);
        }};
    const graphics::assets::texture_loader loader(folder, device);
    EXPECT_NO_THROW(loader.load(screens[0].image_path));
    EXPECT_ANY_THROW(loader.load(screens[1].image_path));
    // The badge still loads, which shows that the second screen is broken by its image alone.
    EXPECT_NO_THROW(loader.load(screens[1].badge_path));
}

// One row of the table: change spoils a valid set of CI options, and the writer's error must then
// begin with message.
struct refusal {
    const char* name;
    std::function<void(data_set_options&)> change;
    std::string message;  // the start of the error's text
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const refusal& r, std::ostream* out) { *out << r.name; }

class refuses : public ::testing::TestWithParam<refusal> {};

TEST_P(refuses, before_writing_and_keeps_the_previous_data_set) {
    const vyre::testing::scratch_dir root;
    write_data_set(ci(), root.path());
    const auto before = snapshot(root.path());
    data_set_options options = ci();
    GetParam().change(options);
    try {
        write_data_set(options, root.path());
        FAIL() << "written";
    } catch (const exceptions::contextual_exception& error) {
        // Compares only as many characters as the row gives, so the error may go on after them; a
        // shorter error differs and fails.
        EXPECT_EQ(std::string(error.what()).substr(0, GetParam().message.size()), GetParam().message);
    }
    EXPECT_EQ(snapshot(root.path()), before) << "no staging folder, no temporary file, nothing replaced";
}

// Each row has to pass the checks made before its own. total_above_twice_size keeps every group
// within 1024 and the count at five, but 2 * 1024 + 3 * 64 = 2240 exceeds 2048.
// later_stage_too_small adds a second screen so that the screen count is not what gets refused,
// and its group of 1024 fits the first stage's 4096 but not the second's 512.
INSTANTIATE_TEST_SUITE_P(table, refuses, ::testing::Values(
    refusal{"group_above_size", [](auto& o) { o.stages[0].size = 1000; }, "Group 4 holds 1024 greebles"},
    refusal{"total_above_twice_size", [](auto& o) { o.stages[0].size = 1024; o.scene.group_quads = {1024, 1024, 64, 64, 64}; },
            "The scene holds 2240 greebles, more than twice the stage Size 1024"},
    refusal{"min_sub_boxes_0", [](auto& o) { o.scene.min_sub_box_count = 0; }, "min_sub_box_count must be at least 1"},
    refusal{"min_not_below_max", [](auto& o) { o.scene.max_sub_box_count = 1; }, "max_sub_box_count (1) must be above"},
    refusal{"too_few_groups", [](auto& o) { o.stages[0].length = 9000; }, "A stage of Length 9000 needs at least 30 groups"},
    refusal{"length_0", [](auto& o) { o.stages[0].length = 0; }, "The stage Length must be above 0"},
    refusal{"later_stage_too_small", [](auto& o) { o.stages.push_back({512, 960}); o.loading_screens.resize(2); },
            "Group 4 holds 1024 greebles, more than the stage Size 512"},
    refusal{"fewer_screens_than_stages", [](auto& o) { o.stages.push_back(o.stages[0]); },
            "The data set holds fewer loading screens (1) than stages (2)"},
    refusal{"no_stage", [](auto& o) { o.stages.clear(); }, "A data set needs at least one stage"},
    refusal{"missing_font", [](auto& o) { o.font = "/nonexistent/Lato-Regular.ttf"; }, "/nonexistent/Lato-Regular.ttf"},
    refusal{"no_font", [](auto& o) { o.font.clear(); }, "No font file given"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::tools::testing
