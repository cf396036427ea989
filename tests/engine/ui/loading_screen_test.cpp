// The loading screen: its fades, layout, bar and clear colour, and one frame of its
// contents on the recording device.
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/texture.h"
#include "engine/ui/loading_screen_contents.h"
#include "engine/ui/loading_screen_layout.h"
#include "platform/time.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/ui/frame_recording_device.h"
#include "tests/engine/ui/project_loading_screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tools/dds_assets.h"

namespace vyre::ui {
namespace {

using graphics::platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct fade_case {
    float elapsed;
    float value;
};

class fade_in_curve : public ::testing::TestWithParam<fade_case> {};

// The expected values are sin(90° * elapsed / duration). At 0.1 s of 0.5 s that is sin(18°) =
// 0.30901699, and at 0.25 s it is sin(45°) = 0.70710678.
TEST_P(fade_in_curve, rises_as_a_quarter_sine_over_the_duration) {
    EXPECT_NEAR(fade_curve(GetParam().elapsed, 0.5f, true), GetParam().value, 1e-6);
}

// The edge inputs matter as much as the curve: a negative or NaN elapsed time gives 0, and a time
// past the duration stays at 1 instead of following the sine back down.
INSTANTIATE_TEST_SUITE_P(times, fade_in_curve,
                         ::testing::Values(fade_case{-0.1f, 0}, fade_case{0, 0},
                                           fade_case{0.1f, 0.30901699f},
                                           fade_case{0.25f, 0.70710678f}, fade_case{0.5f, 1},
                                           fade_case{1, 1}, fade_case{nan, 0}),
    [](const auto& info) { return vyre::testing::case_name("at", info.param.elapsed); });

// Fading out is a quarter cosine, not one minus the fade in: half way it still gives 0.7071, where
// 1 - sin(45°) would give 0.2929.
TEST(fade_curve, falls_the_same_way_when_fading_out) {
    EXPECT_NEAR(fade_curve(0.25f, 0.5f, false), 0.70710678f, 1e-6);
    EXPECT_EQ(fade_curve(0.0f, 0.5f, false), 1.0f);
    EXPECT_NEAR(fade_curve(0.5f, 0.5f, false), 0.0f, 1e-6);
}

TEST(fade_curve, the_badge_starts_after_its_delay_over_its_own_duration) {
    // The last value is the badge's delay and the two before it are durations, so the badge runs
    // from 0.25 s to 0.75 s while the image runs from 0 to 0.5 s.
    const fade_description fade{0xFF000000, 0.5f, 0.5f, 0.25f};
    EXPECT_EQ(badge_fade(fade, 0.25f, true), 0.0f);
    // The badge is 0.5 - 0.25 = 0.25 s into its own 0.5 s here, which is the same point of the
    // curve that the image reaches at 0.25 s.
    EXPECT_NEAR(badge_fade(fade, 0.5f, true), 0.70710678f, 1e-6);
    EXPECT_EQ(badge_fade(fade, 0.75f, true), 1.0f);
    EXPECT_NEAR(image_fade(fade, 0.25f, true), 0.70710678f, 1e-6);
    // The fade is complete only when its later part is: at 0.7 s the image has finished but the
    // badge has 0.05 s left.
    EXPECT_FALSE(fade_complete(fade, 0.7f));
    EXPECT_TRUE(fade_complete(fade, 0.75f));
}

// A duration that is not positive and finite would leave t NaN or never at 1, and the
// fade loop would never end.
TEST(fade_curve, durations_that_are_not_positive_and_finite_complete_at_once) {
    for (const float duration : {0.0f, -1.0f, nan, inf}) {
        SCOPED_TRACE(duration);
        // The bad value is used for the delay too, so a NaN or infinite delay must not hold the
        // badge back or keep the fade from completing.
        const fade_description fade{0, duration, duration, duration};
        EXPECT_TRUE(fade_complete(fade, 0.0f));
        EXPECT_EQ(image_fade(fade, 0.0f, true), 1.0f);
        EXPECT_EQ(badge_fade(fade, 0.0f, true), 1.0f);
        EXPECT_NEAR(image_fade(fade, 0.0f, false), 0.0f, 1e-6);
    }
}

// One target size with the scale and the rectangles expected for it, in target pixels as left,
// top, width and height.
struct layout_case {
    float width, height, scale;
    layout_rectangle badge, bar;
};

class loading_layout : public ::testing::TestWithParam<layout_case> {};

TEST_P(loading_layout, scales_the_reference_screen_to_the_target) {
    const layout_case& c = GetParam();
    const loading_screen_layout layout = lay_out_loading_screen(c.width, c.height);
    // Exact comparison works because the scales are 1, 0.5 and 0.25, which floats multiply without
    // rounding at these sizes.
    EXPECT_EQ(layout.scale, c.scale);
    // The image is stretched over the whole target whatever its proportions, while the badge and
    // the bar keep theirs through the single scale.
    EXPECT_EQ(layout.image, (layout_rectangle{0, 0, c.width, c.height}));
    EXPECT_EQ(layout.badge, c.badge);
    EXPECT_EQ(layout.bar, c.bar);
}

// The reference is 2560 by 1440. The badge's left is (width - 688 * scale) / 2, so 936 there and
// 1576 at a width of 3840. The bar keeps its offset from the badge, 107 * scale: 936 + 107 = 1043
// and 1576 + 107 = 1683.
INSTANTIATE_TEST_SUITE_P(
    sizes, loading_layout,
    ::testing::Values(
        layout_case{2560, 1440, 1, {936, 1059.5f, 688, 185}, {1043, 1193, 545, 16}},
        layout_case{1280, 720, 0.5f, {468, 529.75f, 344, 92.5f}, {521.5f, 596.5f, 272.5f, 8}},
        layout_case{640, 360, 0.25f, {234, 264.875f, 172, 46.25f},
                    {260.75f, 298.25f, 136.25f, 4}},
        // Wider than the reference: the height decides, the badge stays centred.
        layout_case{3840, 1440, 1, {1576, 1059.5f, 688, 185}, {1683, 1193, 545, 16}}),
    [](const auto& info) { return vyre::testing::case_name(info.param.width, "x", info.param.height); });

// The slice count is the tick count, capped at 545. The filled part is rounded down: 545 * 960 /
// 1920 = 272.5 gives 272 slices.
TEST(loading_bar, has_one_slice_per_tick_up_to_its_reference_width) {
    EXPECT_EQ(bar_slices(1920), 545);
    EXPECT_EQ(filled_slices(1920, 960), 272);
    EXPECT_EQ(bar_slices(100), 100);
    EXPECT_EQ(filled_slices(100, 50), 50);
    EXPECT_EQ(filled_slices(100, 0), 0);
}

// A zero tick count would divide by zero; steps past it would overfill the bar.
TEST(loading_bar, is_full_without_ticks_and_never_overfills) {
    EXPECT_EQ(bar_slices(0), 545);
    EXPECT_EQ(filled_slices(0, 0), 545);
    // A negative tick count is handled like zero: the bar is full whatever the step.
    EXPECT_EQ(filled_slices(-4, 3), 545);
    EXPECT_EQ(filled_slices(100, 250), 100);
    EXPECT_EQ(filled_slices(100, -5), 0);
    // The step has to be limited to the tick count before it is multiplied by the slices, as this
    // value times 2 does not fit in 64 bits.
    EXPECT_EQ(filled_slices(2, std::numeric_limits<std::int64_t>::max()), 2);
}

TEST(loading_clear_colour, runs_from_the_fade_colour_to_the_background) {
    // Colours are packed as alpha, red, green, blue from the high byte down, and come out as red,
    // green, blue, alpha between 0 and 1. At 0.5 red is half way from 0x20 to 0, which is 0x10.
    const auto at = [](float v) { return loading_clear_colour(0xFF204060, 0xFF000000, v); };
    EXPECT_THAT(at(0), ElementsAre(0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1.0f));
    EXPECT_THAT(at(0.5f), ElementsAre(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f));
    EXPECT_THAT(at(1), ElementsAre(0.0f, 0.0f, 0.0f, 1.0f));
    // Alpha is taken from the packed colour as well, not forced to 1.
    EXPECT_THAT(loading_clear_colour(0x80FF0000, 0x00000000, 0),
                ElementsAre(1.0f, 0.0f, 0.0f, 0x80 / 255.0f));
}

// ---- contents on the recording device --------------------------------------------------

class contents_frame : public ::testing::Test {
protected:
    // The assets must be on disk before a test builds its contents, since the registry below is
    // given this folder as its data path.
    contents_frame() { tools::write_project_texture_assets(data.path()); }

    // Builds contents for one platform and gives them a 640 by 360 size, which they need before
    // they draw any rectangle. The log is cleared last, so a test sees only what is recorded after
    // this returns.
    std::unique_ptr<loading_screen_contents> make(platform target, int ticks = 100) {
        services.value = target;
        auto contents =
            std::make_unique<loading_screen_contents>(device, services.registry, testing::project_loading_screen(ticks));
        const int size[2] = {640, 360};
        contents->resize({0, 0, 640, 360, 0, 1}, size);
        device.context().log.clear();
        return contents;
    }
    // The order of the frame's steps without the buffer, pipeline and parameter calls around each
    // draw, so the expected lists show only the frame's structure.
    std::vector<std::string> frame_calls() {
        std::vector<std::string> names;
        for (const std::string& name : device.context().log.names()) {
            if (name != "map" && name != "unmap" && name != "apply_pipeline_state" &&
                name != "bind_program_parameters" && name != "apply_buffers") {
                names.push_back(name);
            }
        }
        return names;
    }

    // The order of these members matters: the registry takes the device and the folder's path, and
    // the target takes the device, so both must be constructed first and destroyed last.
    vyre::testing::scratch_dir data;
    testing::frame_recording_device device;
    graphics::testing::tools_registry services{device, platform::vulkan, 3, data.path()};
    graphics::texture target{device, graphics::native_texture{device.next_handle()},
                             {640, 360, 1, 1, 1, 87, 1, 0, graphics::resource_usage::default_usage,
                              graphics::bind_flags::render_target, 0}};
};

TEST_F(contents_frame, closes_its_own_frame_on_vulkan) {
    auto contents = make(platform::vulkan);
    contents->draw(device.context(), target, {1.0f, 1.0f, 50, 0xFF000000});
    // The first transition is for the target. The four draws are the image, the badge, the whole
    // bar and the filled slices.
    EXPECT_THAT(frame_calls(),
                ElementsAre("begin_command_list", "transition_for_binding", "transition_for_binding",
                            "transition_for_binding", "transition_for_binding",
                            "clear_render_target_view", "get_framebuffer", "begin_render_pass",
                            "set_viewport", "draw", "draw", "draw", "draw", "end_render_pass",
                            "transition_to_common", "finish_command_list", "execute_command_list"));
    const auto transitions = device.context().log.named("transition_for_binding");
    EXPECT_EQ(transitions[0].arguments, graphics::testing::text(target.native()) + " 32");
    // Only the text from the space on is compared, because the test does not know the handle that
    // stands before it.
    EXPECT_EQ(transitions[1].arguments.substr(transitions[1].arguments.find(' ')), " 8");
    EXPECT_EQ(device.context().log.named("begin_render_pass")[0].arguments, "0");
    EXPECT_EQ(device.context().log.named("get_framebuffer")[0].arguments,
              graphics::testing::text(target.render_target_view()) + " 0");
    // The target is still bound in the context's state after the frame has closed, and the
    // context's own draw count does not include the four draws.
    EXPECT_EQ(device.context().state.render_targets[0], target.render_target_view());
    EXPECT_EQ(device.context().draw_count, 0u);
}

TEST_F(contents_frame, records_no_list_and_no_transitions_on_direct3d_11) {
    auto contents = make(platform::directx11);
    contents->draw(device.context(), target, {1.0f, 1.0f, 50, 0xFF000000});
    // Only the opening of the list and the transitions for binding drop out here; the three
    // closing calls are still made.
    EXPECT_THAT(frame_calls(),
                ElementsAre("clear_render_target_view", "get_framebuffer", "begin_render_pass",
                            "set_viewport", "draw", "draw", "draw", "draw", "end_render_pass",
                            "transition_to_common", "finish_command_list", "execute_command_list"));
}

TEST_F(contents_frame, draws_image_badge_bar_and_the_filled_slices_with_their_alphas) {
    auto contents = make(platform::vulkan);
    contents->draw(device.context(), target, {0.5f, 0.8f, 50, 0xFF204060});
    // Each rectangle takes 6 vertices: the image starts at 0, the badge at 6, the bar at 12 and
    // the slices at 18. The 50 filled slices go out in one draw of 50 * 6 = 300 vertices.
    EXPECT_THAT(device.context().log.named("draw"),
                ElementsAre(graphics::testing::recorded_call{"draw", "6 0"},
                            graphics::testing::recorded_call{"draw", "6 6"},
                            graphics::testing::recorded_call{"draw", "6 12"},
                            graphics::testing::recorded_call{"draw", "300 18"}));
    std::vector<float> alphas;
    // Each map entry starts with the buffer's handle and ends with the offset of the mapped block;
    // the alpha lies 64 bytes into that block. The bytes are read after the whole frame, so draws
    // sharing one block would all show the last alpha.
    for (const auto& map : device.context().log.named("map")) {
        const graphics::native_resource buffer{reinterpret_cast<void*>(std::stoull(map.arguments))};
        const int offset = std::stoi(map.arguments.substr(map.arguments.rfind(' ') + 1));
        float alpha = 0;
        std::memcpy(&alpha, device.buffer_bytes(buffer)->data() + offset + 64, sizeof alpha);
        alphas.push_back(alpha);
    }
    // The image uses the first alpha and the other draws the second. The whole bar is dimmed to
    // 0.3 of it, 0.24 here, so that the filled slices stand out.
    EXPECT_THAT(alphas, ElementsAre(0.5f, 0.8f, 0.3f * 0.8f, 0.8f));
    // Half way from the fade colour to the black background.
    std::ostringstream clear;
    clear << graphics::testing::text(target.render_target_view()) << " " << 0x10 / 255.0f << " "
          << 0x20 / 255.0f << " " << 0x30 / 255.0f << " " << 1;
    EXPECT_EQ(device.context().log.named("clear_render_target_view")[0].arguments, clear.str());
}

TEST_F(contents_frame, cuts_the_bar_into_slices_of_its_texture) {
    auto contents = make(platform::vulkan, 4);
    const auto* rectangles = contents->rectangles();
    ASSERT_NE(rectangles, nullptr);
    // Three fixed rectangles, for the image, the badge and the whole bar, come before one
    // rectangle per slice.
    EXPECT_EQ(rectangles->rectangle_count(), 3u + 4u);
    const std::vector<unsigned char>& bytes = rectangles->vertices()->cpu_copy();
    // A vertex is 16 bytes: x, y, u and v as floats. textured_vertex must keep that size, because
    // the copy below writes the full byte count into v.
    std::vector<graphics::tools::textured_vertex> v(bytes.size() / 16);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    const layout_rectangle bar = lay_out_loading_screen(640, 360).bar;
    // The second slice: a quarter of the bar and of its texture.
    const graphics::tools::textured_vertex* slice = &v[4 * 6];
    EXPECT_FLOAT_EQ(slice[0].x, bar.left + bar.width / 4);
    EXPECT_FLOAT_EQ(slice[2].x, bar.left + bar.width / 2);
    EXPECT_FLOAT_EQ(slice[0].y, bar.top);
    EXPECT_FLOAT_EQ(slice[2].y, bar.top + bar.height);
    EXPECT_FLOAT_EQ(slice[0].u, 0.25f);
    EXPECT_FLOAT_EQ(slice[2].u, 0.5f);
    EXPECT_FLOAT_EQ(slice[2].v, 1.0f);
}

TEST_F(contents_frame, holds_the_timer_resolution_while_alive_and_logs_its_ticks) {
    graphics::testing::log_capture log;
    // The counts are compared with their values from before, as other tests in the same process
    // may have raised them.
    const win32::time_period_calls before = win32::time_period_call_counts();
    auto contents = make(platform::vulkan);
    EXPECT_EQ(win32::time_period_call_counts().begins, before.begins + 1);
    contents.reset();
    EXPECT_EQ(win32::time_period_call_counts().ends, before.ends + 1);
    int ticks = 0;
    // Each comparison adds 0 or 1, so the sum is the number of tick lines logged over the whole
    // life of the contents.
    for (const std::string& message : log.messages()) ticks += message.starts_with("tick count: ");
    EXPECT_EQ(ticks, 1);
}

TEST_F(contents_frame, without_a_resize_clears_and_closes_the_frame_only) {
    services.value = platform::vulkan;
    // Built directly because make() would call resize. Without a size there is nothing to draw,
    // but the frame must still be closed and executed once.
    loading_screen_contents contents(device, services.registry, testing::project_loading_screen(100));
    contents.draw(device.context(), target, {1.0f, 1.0f, 0, 0xFF000000});
    EXPECT_TRUE(device.context().log.named("draw").empty());
    EXPECT_EQ(device.context().log.named("execute_command_list").size(), 1u);
}

} // namespace
} // namespace vyre::ui
