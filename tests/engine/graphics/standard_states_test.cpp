/*
 * Checks the preset rasterizer, depth-stencil, blend and sampler states that a device's resource
 * factory offers by index. The recording device logs native creations and returns state objects
 * that keep their description, so a test can read back what was asked for. Presets are also
 * numbered across the kinds: rasterizers 0 to 5, depth-stencil states 6 to 10, blend states 11 to
 * 19 and samplers 20 to 29. Samplers go through a cache that returns one object for equal
 * descriptions, so ten presets need only nine native samplers; the other states are not shared.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/graphics/sampler.h"
#include "engine/graphics/standard_states.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics {
namespace {

using testing::recorded_blend_state;
using testing::recorded_depth_stencil_state;
using testing::recorded_rasterizer_state;
using testing::recording_device;

class standard_states_test : public ::testing::Test {
protected:
    const standard_states& states() { return device.resource_factory()->standard_state_set(); }

    const rasterizer_desc& rasterizer(std::size_t i) {
        // The cast is to a reference, so a state of another type throws std::bad_cast and fails
        // the test. The description returned lives inside the state object, so it must not be used
        // after the device is gone.
        return dynamic_cast<recorded_rasterizer_state&>(*states().rasterizer(i)).desc;
    }
    const depth_stencil_desc& depth_stencil(std::size_t i) {
        return dynamic_cast<recorded_depth_stencil_state&>(*states().depth_stencil(i)).desc;
    }
    const blend_desc& blend(std::size_t i) {
        return dynamic_cast<recorded_blend_state&>(*states().blend(i)).desc;
    }

    recording_device device;
};

TEST_F(standard_states_test, creates_states_then_samplers_in_preset_order) {
    // The test asks for no state itself: the presets are already created once the fixture's device
    // exists, and the log must hold these calls and no others.
    std::vector<std::string> expected;
    expected.insert(expected.end(), 6, "create_rasterizer_state");
    expected.insert(expected.end(), 5, "create_depth_stencil_state");
    expected.insert(expected.end(), 9, "create_blend_state");
    expected.insert(expected.end(), 9, "create_sampler");  // #20 and #27 are equal
    EXPECT_EQ(device.log.names(), expected);
}

// Holds only the fields that differ between rasterizer presets; what they share is checked with
// fixed values inside the loop.
struct rasterizer_case {
    fill_mode fill;
    cull_mode cull;
    std::uint32_t depth_clip;
};

TEST_F(standard_states_test, rasterizer_presets) {
    // The position of a row is the index of its preset, so reordering either side breaks the
    // match.
    const rasterizer_case cases[] = {
        {fill_mode::solid, cull_mode::back, 0},      {fill_mode::solid, cull_mode::back, 1},
        {fill_mode::solid, cull_mode::front, 1},     {fill_mode::solid, cull_mode::none, 0},
        {fill_mode::wireframe, cull_mode::none, 0},  {fill_mode::wireframe, cull_mode::none, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Adds the index to a failure message, since the expectations in the loop look the same
        // for each row.
        SCOPED_TRACE(i);
        const rasterizer_desc& desc = rasterizer(i);
        EXPECT_EQ(desc.fill_mode, cases[i].fill);
        EXPECT_EQ(desc.cull_mode, cases[i].cull);
        EXPECT_EQ(desc.depth_clip, cases[i].depth_clip);
        EXPECT_EQ(desc.front_counter_clockwise, 0u);
        EXPECT_EQ(desc.depth_bias, 0);
        EXPECT_EQ(desc.scissor, 1u);
        EXPECT_EQ(desc.multisample, 0u);
        EXPECT_EQ(desc.antialiased_line, 0u);
    }
}

struct depth_case {
    std::uint32_t depth;
    depth_write_mode writes;
    comparison_function function;
};

TEST_F(standard_states_test, depth_stencil_presets) {
    using enum comparison_function;
    // Rows with depth 0 still state a write mode and a function, because the description has to
    // match in full even where the depth test is off.
    const depth_case cases[] = {
        {0, depth_write_mode::write, less},    {0, depth_write_mode::write, less_equal},
        {1, depth_write_mode::no_write, less}, {0, depth_write_mode::no_write, less},
        {1, depth_write_mode::write, less},
    };
    // One record serves for both faces of all five presets, so front and back must be equal.
    const stencil_face_desc keep_always{1, 1, 1, always};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const depth_stencil_desc& desc = depth_stencil(i);
        EXPECT_EQ(desc.depth, cases[i].depth);
        EXPECT_EQ(desc.depth_write_mode, cases[i].writes);
        EXPECT_EQ(desc.depth_function, cases[i].function);
        EXPECT_EQ(desc.stencil, 1u);
        EXPECT_EQ(desc.stencil_read_mask, 0xFF);
        EXPECT_EQ(desc.stencil_write_mask, 0xFF);
        EXPECT_EQ(desc.front_face, keep_always);
        EXPECT_EQ(desc.back_face, keep_always);
    }
}

TEST_F(standard_states_test, blend_presets_change_target_zero_only) {
    struct factors {
        std::uint32_t src, dst, src_alpha, dst_alpha;
        std::uint8_t mask;
    };
    // The rows describe blend(1) to blend(8); blend(0) is checked separately because all of its
    // targets keep the default record.
    const factors cases[] = {
        {5, 6, 5, 6, 15}, {2, 6, 1, 6, 15}, {2, 6, 1, 6, 15}, {2, 2, 2, 2, 15},
        {5, 2, 5, 2, 15}, {2, 2, 1, 2, 15}, {5, 6, 1, 6, 15}, {5, 2, 1, 2, 0},
    };
    const render_target_blend_desc default_record{1, 2, 1, 1, 2, 1, 1, 15};

    const blend_desc& off = blend(0);
    EXPECT_EQ(off.alpha_to_coverage, 1u);
    EXPECT_EQ(off.independent_blend, 1u);
    for (const auto& target : off.render_targets) EXPECT_EQ(target, default_record);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Row i belongs to blend(i + 1). Six rasterizer and five depth-stencil presets come first,
        // so blend(0) is number 11 and row 0 is number 12.
        SCOPED_TRACE(12 + i);
        const blend_desc& desc = blend(i + 1);
        const render_target_blend_desc expected{0,          cases[i].src,       cases[i].dst, 1,
                                                cases[i].src_alpha, cases[i].dst_alpha, 1,
                                                cases[i].mask};
        EXPECT_EQ(desc.render_targets[0], expected);
        // Starts at 1 because target 0 is the one a preset changes; the other seven must still
        // equal the default record.
        for (std::size_t t = 1; t < 8; ++t) EXPECT_EQ(desc.render_targets[t], default_record);
    }
}

TEST_F(standard_states_test, presets_13_and_14_are_separate_equal_objects) {
    // Numbers 13 and 14 are blend(2) and blend(3), the two equal rows in the table above. The
    // pointers must differ while the descriptions match.
    EXPECT_NE(states().blend(2), states().blend(3));
    EXPECT_EQ(blend(2), blend(3));
}

TEST_F(standard_states_test, sampler_presets) {
    using enum texture_address_mode;
    struct sampler_case {
        std::uint32_t filter;
        texture_address_mode address;
        comparison_function comparison;
    };
    const auto never = comparison_function::never;
    const auto less_equal = comparison_function::less_equal;
    // Rows 0 and 7 are identical, so row 7 finds the sampler of row 0 in the cache and causes no
    // native creation.
    const sampler_case cases[] = {
        {21, clamp, never},       {256, clamp, never},      {0, clamp, never},
        {276, clamp, never},      {20, clamp, never},       {276, wrap, never},
        {20, wrap, never},        {21, clamp, never},       {384, clamp, less_equal},
        {404, clamp, less_equal},
    };
    const auto created = device.log.named("create_sampler");
    // Creation happened before this test body ran, so the loop below works against a cache that is
    // already filled.
    ASSERT_EQ(created.size(), 9u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(20 + i);
        sampler_desc expected;
        expected.filter = cases[i].filter;
        expected.address_u = expected.address_v = expected.address_w = cases[i].address;
        expected.max_anisotropy = 16;
        expected.comparison = cases[i].comparison;
        expected.min_lod = -1000.0f;
        expected.max_lod = 1000.0f;
        // The preset is whatever the cache holds for its description.
        EXPECT_EQ(states().sampler(i), device.resource_factory()->get_sampler(expected));
    }
    std::vector<std::string> created_filters;
    for (const auto& call : created) {
        // The filter is the first word of the logged arguments, so cutting at the first space is
        // enough to identify the sampler and its place in the order.
        created_filters.push_back(call.arguments.substr(0, call.arguments.find(' ')));
    }
    // There is no second "21" between "20" and "384": that is where the repeated description of
    // number 27 was answered from the cache.
    EXPECT_EQ(created_filters, (std::vector<std::string>{"21", "256", "0", "276", "20", "276",
                                                         "20", "384", "404"}));
    EXPECT_EQ(states().sampler(0), states().sampler(7));
    // The loop above asked the factory for ten descriptions. One that differed from its preset in
    // some field would have created a tenth native sampler.
    EXPECT_EQ(device.log.named("create_sampler").size(), 9u);  // no new native sampler
}

TEST_F(standard_states_test, the_texture_scaler_description_reuses_preset_24) {
    sampler_desc scaler;
    // 0x14 is 20, the filter of rows 4 and 6 in the sampler table. Row 6 wraps and row 4 clamps,
    // so this description matches sampler(4), number 20 + 4.
    scaler.filter = 0x14;
    scaler.address_u = scaler.address_v = scaler.address_w = texture_address_mode::clamp;
    scaler.max_anisotropy = 16;
    scaler.comparison = comparison_function::never;
    scaler.min_lod = -1000.0f;
    scaler.max_lod = 1000.0f;
    EXPECT_EQ(device.resource_factory()->get_sampler(scaler), states().sampler(4));
}

TEST(resource_factory_teardown, destroys_every_preset_sampler_through_the_device) {
    // Declared outside the block because the device writes to it while being destroyed, so the log
    // must outlive the device.
    testing::call_log log;
    std::vector<std::string> created;
    {
        recording_device device({.teardown_log = &log});
        for (const auto& call : device.log.named("create_sampler")) {
            // The new handle follows "-> " in the logged arguments, and adding 3 skips those
            // characters.
            created.push_back(call.arguments.substr(call.arguments.find("-> ") + 3));
        }
    }
    std::vector<std::string> destroyed;
    for (const auto& call : log.named("destroy_sampler")) destroyed.push_back(call.arguments);
    // Sorting both lists makes the comparison independent of destruction order while still
    // catching a handle that is missing or destroyed twice.
    std::sort(created.begin(), created.end());
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, created);
    // Without this count, two empty lists would also compare equal.
    EXPECT_EQ(destroyed.size(), 9u);
}

} // namespace
} // namespace vyre::graphics
