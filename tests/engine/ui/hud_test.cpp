// The HUD: its slide, panel, names and number formats, and one frame on the recording
// device inside a pass the test leaves open.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/ui/hud.h"
#include "engine/ui/hud_layout.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/engine/graphics/support/test_font.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/ui/frame_recording_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tools/dds_assets.h"

namespace vyre::ui {
namespace {

using graphics::platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A time in seconds and how far below its resting place the panel should then be, in pixels.
struct slide_case {
    float time;
    float offset;
};

class hud_slide : public ::testing::TestWithParam<slide_case> {};

TEST_P(hud_slide, rises_over_two_seconds_from_below_the_bottom_edge) {
    // The slide lasts 2 s and the panel is 64 high, so 64 hides it fully and 0 is its resting
    // place. At 1 s half of the way is left, which is 32.
    EXPECT_FLOAT_EQ(hud_slide_offset(GetParam().time, 2.0, 64), GetParam().offset);
}

// Times outside 0 to 2 s stay at the nearer end instead of moving the panel past it. NaN gives 64,
// the hidden position, so an undefined time never reaches the caller as a NaN offset.
INSTANTIATE_TEST_SUITE_P(times, hud_slide,
                         ::testing::Values(slide_case{-1, 64}, slide_case{0, 64},
                                           slide_case{1, 32}, slide_case{2, 0},
                                           slide_case{3, 0},
                                           slide_case{std::nanf(""), 64}),
    [](const auto& info) { return vyre::testing::case_name("at", info.param.time); });

// Only the widths vary; the target height of 360 and the texture height of 64 are fixed in the
// test, so the top is 360 - 64 = 296 for each row.
struct panel_case {
    int target_width;
    int texture_width;
    int left;
};

class hud_panel_position : public ::testing::TestWithParam<panel_case> {};

TEST_P(hud_panel_position, is_centred_at_the_bottom_with_halves_rounded_toward_zero) {
    const panel_case& c = GetParam();
    EXPECT_EQ(hud_panel_rectangle(c.target_width, 360, c.texture_width, 64),
              (hud_panel{c.left, 296, c.texture_width, 64}));
}

// A panel wider than its target gets a negative left and is cut on both sides: (320 - 640) / 2 =
// -160. The pairs that differ by one pixel pin the rounding: 1 / 2 and -1 / 2 both become 0, where
// rounding down would turn the second into -1.
INSTANTIATE_TEST_SUITE_P(widths, hud_panel_position,
                         ::testing::Values(panel_case{640, 640, 0}, panel_case{320, 640, -160},
                                           panel_case{641, 640, 0}, panel_case{640, 641, 0},
                                           panel_case{640, 576, 32}),
    [](const auto& info) { return vyre::testing::case_name("target", info.param.target_width, "texture", info.param.texture_width); });

struct name_case {
    platform target;
    bool multithreaded;
    const char* name;
};

class hud_platform_names : public ::testing::TestWithParam<name_case> {};

TEST_P(hud_platform_names, follow_the_platform_and_its_threading) {
    EXPECT_EQ(hud_platform_name(GetParam().target, GetParam().multithreaded), GetParam().name);
}

// Only the two DirectX 11 variants carry MT or ST. Vulkan is passed as multithreaded and still
// gets no suffix. The names hold spaces and dots, which GoogleTest does not accept in a case name,
// so they go through case_name.
INSTANTIATE_TEST_SUITE_P(
    platforms, hud_platform_names,
    ::testing::Values(name_case{platform::vulkan, true, "Vulkan"},
                      name_case{platform::directx11, true, "DirectX 11 MT"},
                      name_case{platform::directx11, false, "DirectX 11 ST"},
                      name_case{platform::directx11_1, true, "DirectX 11.1 MT"},
                      name_case{platform::directx11_1, false, "DirectX 11.1 ST"},
                      name_case{platform::directx12, false, "DirectX 12"},
                      name_case{platform::plain_glsl, false, "OpenGL ES3"},
                      name_case{platform::hud_only, false, "Metal"}),
    [](const auto& info) { return vyre::testing::case_name(info.param.name); });

TEST(hud_platform_name, any_other_value_is_an_unknown_platform) {
    for (const int value : {6, -1}) {
        try {
            hud_platform_name(static_cast<platform>(value), false);
            // FAIL records the failure and returns from the test; it does not throw, so the
            // handler below cannot swallow it.
            FAIL() << "named platform " << value;
        } catch (const exceptions::any_error& error) {
            EXPECT_STREQ(error.what(), "Unknown platform type");
        }
    }
}

// Six is a minimum width, not a limit: 60.0 is padded with two spaces, while 12345.6 needs seven
// characters and keeps them all. NaN and infinity are padded in the same way.
TEST(hud_formats, frame_rates_take_one_decimal_in_six_characters) {
    EXPECT_EQ(format_frame_rate(60.0f), "  60.0");
    // The f32 nearest 123.45 is 123.4499969.
    EXPECT_EQ(format_frame_rate(123.45f), " 123.4");
    EXPECT_EQ(format_frame_rate(12345.6f), "12345.6");
    EXPECT_EQ(format_frame_rate(std::numeric_limits<float>::quiet_NaN()), "   nan");
    EXPECT_EQ(format_frame_rate(std::numeric_limits<float>::infinity()), "   inf");
}

// 2147483648 is one more than a signed 32-bit integer can hold, so a narrower format would show it
// wrongly. The smallest 64-bit value covers the sign and the full length.
TEST(hud_formats, draw_calls_print_every_digit_of_64_bits) {
    EXPECT_EQ(format_draw_calls(0), "0");
    EXPECT_EQ(format_draw_calls(2147483648LL), "2147483648");
    EXPECT_EQ(format_draw_calls(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// ---- one frame on the recording device -------------------------------------------------

class hud_frame : public ::testing::Test {
protected:
    // The members are built before this body runs, so the files are written after the registry
    // exists but before any test calls make(), which needs them.
    hud_frame() {
        tools::write_project_texture_assets(data.path());
        graphics::testing::write_test_font(data.path(), graphics::tools::hud_font_name,
                                           graphics::testing::solid_box_table());
    }

    testing::pass_recording_context& context() { return device.context(); }
    std::unique_ptr<hud> make() { return std::make_unique<hud>(device, services.registry); }
    // Lists what was bound with the panel's table, in call order and without the table's own
    // handle. Bindings of the text renderer's table are passed over.
    std::vector<std::string> panel_entries() {
        std::vector<std::string> entries;
        const std::string table = graphics::testing::text(panel_table());
        for (const auto& call : context().log.named("bind_program_parameters")) {
            // The space after the handle keeps a table 12 from also matching a table 123.
            if (call.arguments.starts_with(table + " ")) entries.push_back(call.arguments.substr(table.size() + 1));
        }
        return entries;
    }
    // The second table made: the text renderer's comes first.
    graphics::native_parameter_binding_table panel_table() {
        // The log entry ends its arguments with "-> " and the new handle, and the + 3 steps over
        // that arrow. The creation must still be in device.log, so call this before clearing that
        // log; otherwise at(1) throws.
        const std::string made = device.log.named("create_parameter_binding_table").at(1).arguments;
        return {reinterpret_cast<void*>(std::stoull(made.substr(made.find("-> ") + 3)))};
    }

    // The order of these members matters: services is built from device and data.path(), so both
    // must come before it, and they are destroyed after it.
    vyre::testing::scratch_dir data;
    testing::frame_recording_device device;
    graphics::testing::tools_registry services{device, platform::vulkan, 3, data.path()};
    const int size[2] = {640, 360};
    const graphics::native_render_target_view target{device.next_handle()};
};

TEST_F(hud_frame, draws_the_panel_then_three_texts_without_opening_a_pass) {
    auto overlay = make();
    overlay->resize({0, 0, 640, 360, 0, 1}, size);
    context().log.clear();
    // A start value other than zero shows that the HUD leaves the counter as it found it: its own
    // four draws do not add to it, and it is not reset either.
    context().draw_count = 11;
    overlay->frame_rate = 60.0f;
    overlay->draw_calls = 1234;
    // At 2 s the slide is over and the panel is at rest.
    overlay->time = 2.0f;
    overlay->draw(context(), target);

    const auto draws = context().log.named("draw");
    ASSERT_EQ(draws.size(), 4u);
    // The arguments are a vertex count and a first vertex. The panel is one quad of two triangles,
    // so 6 vertices.
    EXPECT_EQ(draws[0].arguments, "6 0");
    // "  60.0" has four visible glyphs, "1234" four, "Vulkan" six.
    EXPECT_EQ(draws[1].arguments, "24 0");
    // Each glyph takes 6 vertices and each text starts where the one before it ended: 4 * 6 = 24
    // from 0, 24 from 24, then 6 * 6 = 36 from 48.
    EXPECT_EQ(draws[2].arguments, "24 24");
    EXPECT_EQ(draws[3].arguments, "36 48");
    const std::vector<std::string> names = context().log.names();
    // The pass belongs to the caller, so the HUD must neither begin nor end one, and must not
    // reset the state or move resources to another layout in the middle of it.
    for (const char* forbidden : {"clear_state", "begin_render_pass", "end_render_pass",
                                  "get_framebuffer", "transition_for_binding",
                                  "transition_to_common", "draw_indexed"}) {
        EXPECT_THAT(names, Not(Contains(forbidden)));
    }
    // device.log has not been cleared in this test, so this covers construction and resizing as
    // well as the draw.
    EXPECT_TRUE(device.log.named("update_buffer").empty());
    EXPECT_EQ(context().draw_count, 11u);
    ASSERT_EQ(context().state.render_targets.size(), 1u);
    EXPECT_EQ(context().state.render_targets[0], target);
    EXPECT_EQ(overlay->platform_name(), "Vulkan");
}

// Every draw binds the panel's table once, with an index one higher than the draw before, so the
// second frame does not write over the constants that the first one bound.
TEST_F(hud_frame, each_frame_writes_the_next_window_of_the_panel) {
    auto overlay = make();
    overlay->resize({0, 0, 640, 360, 0, 1}, size);
    context().log.clear();
    overlay->draw(context(), target);
    overlay->draw(context(), target);
    EXPECT_THAT(panel_entries(), ElementsAre("0", "1"));
}

TEST_F(hud_frame, texts_start_on_the_panel_with_the_slide) {
    auto overlay = make();
    overlay->resize({0, 0, 640, 360, 0, 1}, size);
    overlay->draw_calls = 7;
    overlay->time = 1.0f;
    context().log.clear();
    overlay->draw(context(), target);
    // Maps: the panel's constants, then per text its vertices and its constants. The
    // second text's first vertex is the pen at (left + 291, top + 32 + 36.5) rounded, less
    // the glyph's top of 17.
    const auto maps = context().log.named("map");
    // Counted from zero, map 0 is the panel's, maps 1 and 2 belong to the first text, and map 3
    // holds the vertices of the second.
    const std::string arguments = maps.at(3).arguments;
    // The arguments begin with the buffer's handle and end with the byte offset. stoull stops at
    // the first character that is not a digit, so the rest of the text does no harm here.
    const graphics::native_resource stream{reinterpret_cast<void*>(std::stoull(arguments))};
    const int offset = std::stoi(arguments.substr(arguments.rfind(' ') + 1));
    float first[2];
    // A vertex begins with its x and y, so two floats are enough.
    std::memcpy(first, device.buffer_bytes(stream)->data() + offset, sizeof first);
    const int left = 320 - 640 / 2;  // the panel image is 640 wide
    EXPECT_EQ(first[0], left + 291.0f);
    // 296 is the resting top, 360 - 64, and 32 is what the slide still has to go at 1 s. The pen
    // is at 364.5, which rounds up to 365, and the glyph starts 17 above that, at 348.
    EXPECT_EQ(first[1], std::floor(296 + 32 + 36.5f + 0.5f) - 17.0f);
}

TEST_F(hud_frame, a_draw_before_the_first_resize_draws_nothing_and_says_so_once) {
    // The capture is in place before the HUD is made, so a message from its construction would be
    // counted too.
    graphics::testing::log_capture log;
    auto overlay = make();
    context().log.clear();
    overlay->draw(context(), target);
    overlay->draw(context(), target);
    EXPECT_TRUE(context().log.calls().empty());
    int said = 0;
    // The comparison adds 1 for a message that mentions the HUD and 0 for any other, so this
    // counts messages, not mentions.
    for (const std::string& message : log.messages()) said += message.find("HUD") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// The HUD is made anew after each change, so each name comes from the services as they stand at
// that moment. Four threads give MT and one gives ST.
TEST_F(hud_frame, names_direct3d_11_by_the_registered_threading) {
    services.value = platform::directx11;
    services.threading = graphics::threading_config(4);
    EXPECT_EQ(make()->platform_name(), "DirectX 11 MT");
    services.threading = graphics::threading_config(1);
    EXPECT_EQ(make()->platform_name(), "DirectX 11 ST");
}

// The name is settled while the HUD is being made, so an unknown platform already fails there and
// not at the first draw.
TEST_F(hud_frame, refuses_an_unknown_platform) {
    services.value = static_cast<platform>(6);
    try {
        make();
        FAIL() << "made a HUD for platform 6";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "Unknown platform type");
    }
}

TEST_F(hud_frame, names_a_missing_service) {
    // A null entry counts as a missing service, and the message gives the full type name so that
    // the reader knows which one to register.
    services.registry.set<graphics::assets::texture_loader>(nullptr);
    try {
        make();
        FAIL() << "made a HUD without a texture loader";
    } catch (const exceptions::any_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("vyre::graphics::assets::texture_loader"));
    }
    services.registry.set<graphics::threading_config>(nullptr);
    EXPECT_THROW(make(), exceptions::any_error);
}

TEST_F(hud_frame, releases_the_viewport_first_and_the_text_renderer_last) {
    std::string panel;
    {
        auto overlay = make();
        overlay->resize({0, 0, 640, 360, 0, 1}, size);
        // Taken while the creation entries are still in the log. The string lives outside the
        // block because it is compared after the HUD is gone.
        panel = graphics::testing::text(panel_table());
        // From here until the block ends only the HUD's destruction is recorded.
        device.log.clear();
    }
    const std::vector<std::string> names = device.log.names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "destroy_viewport");
    const auto tables = device.log.named("destroy_parameter_binding_table");
    // This must hold before the search below steps one past the first table: with no table
    // destroyed, that step would go beyond the end of the list.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].arguments, panel);
    // The panel's texture goes before the text renderer's table.
    const auto texture = std::find(names.begin(), names.end(), "destroy_texture");
    const auto text_table = std::find(std::find(names.begin(), names.end(),
                                                "destroy_parameter_binding_table") + 1,
                                      names.end(), "destroy_parameter_binding_table");
    // If no texture was destroyed, the first search stops at the end of the list and this check
    // fails as well.
    EXPECT_LT(texture, text_table);
}

} // namespace
} // namespace vyre::ui
