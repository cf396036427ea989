// The HUD drawn into a swap-chain back buffer on lavapipe, inside a render pass opened as
// the frame's final copy leaves it, and read back before the present.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/device_context.h"
#include "engine/graphics/tools/text_layout.h"
#include "engine/graphics/tools/text_renderer.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "engine/ui/hud.h"
#include "engine/ui/hud_layout.h"
#include "tests/engine/graphics/support/test_font.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"
#include "tests/engine/ui/vulkan/readback_colours.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_assets.h"

namespace vyre::ui {
namespace {

using graphics::native_render_target_view;
using graphics::native_texture;
using testing::asset_image;
using testing::back_buffer_pixel;
using testing::rgb;

constexpr int width = 640;
constexpr int height = 360;
// Times 255 the colours are 51, 102 and 153. As whole numbers they fit an 8-bit channel without
// rounding, so untouched pixels can be compared exactly.
constexpr float clear_colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};

// Gives each test a device with a swap chain of the fixed size, a folder with the texture assets
// and a test font, and the services the HUD needs. A test draws through frame() or hud_frame() and
// examines the returned pixels.
class hud_draw_test : public graphics::vulkan::testing::device_test {
protected:
    // Must agree with the width that pixel() uses to find a row in the data read back.
    graphics::pixel_size window_size() const override { return {width, height}; }

    void SetUp() override {
        device_test::SetUp();
        // The base may skip or fail without leaving a usable device, and the lines below
        // dereference it.
        if (IsSkipped() || HasFatalFailure()) return;
        // The assets and the font are written before the services are created over the same
        // folder.
        tools::write_project_texture_assets(data.path());
        graphics::testing::write_test_font(data.path(), graphics::tools::hud_font_name,
                                           graphics::testing::solid_box_table());
        services = std::make_unique<graphics::testing::tools_registry>(
            *device, graphics::platform::vulkan, 3, data.path());
    }
    void TearDown() override {
        // The services were built on the device, so they go before the base class takes it down.
        services.reset();
        device_test::TearDown();
    }

    // One frame: acquire, clear, open the pass, `draw` inside it, close the frame and read
    // the back buffer back before presenting it.
    template <typename Draw>
    std::vector<std::uint8_t> frame(Draw draw) {
        graphics::vulkan::vulkan_swapchain& chain = device->swapchain();
        // The buffer is acquired first, since image_index() below has to name the image of this
        // frame.
        graphics::vulkan::vulkan_texture* buffer = chain.get_next_backbuffer_texture();
        const native_render_target_view view{&chain.render_target_view(chain.image_index())};
        const native_texture texture{buffer};
        graphics::device_context& context = *device->immediate_context();
        context.begin_command_list();
        context.clear_render_target_view(view, clear_colour);
        device->get_framebuffer(view, {});
        // The pass is opened from this state: one colour target, the back buffer, and no depth
        // buffer.
        context.state.use_one_render_target();
        context.state.render_targets[0] = view;
        context.state.depth_stencil_view = {};
        context.begin_render_pass(false);
        draw(context, view);
        // The pass is closed before the transition, which changes the state of the very texture
        // the pass draws to.
        context.end_render_pass();
        context.transition_to_common(texture);
        context.finish_command_list();
        context.execute_command_list();
        // Read before present(), because a presented image belongs to the presentation engine
        // until it is acquired again.
        std::vector<std::uint8_t> pixels = graphics::vulkan::testing::read_texture(*device, *buffer);
        chain.present();
        return pixels;
    }

    std::vector<std::uint8_t> hud_frame(hud& overlay) {
        return frame([&](graphics::device_context& context, native_render_target_view view) {
            overlay.draw(context, view);
        });
    }

    // The viewport and the size passed to resize() both cover the whole back buffer, so HUD
    // coordinates equal pixel coordinates.
    std::unique_ptr<hud> make_hud() {
        auto overlay = std::make_unique<hud>(*device, services->registry);
        const int size[2] = {width, height};
        overlay->resize({0, 0, width, height, 0, 1}, size);
        return overlay;
    }

    rgb pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        return back_buffer_pixel(pixels, width, x, y);
    }

    vyre::testing::scratch_dir data;
    std::unique_ptr<graphics::testing::tools_registry> services;
};

TEST_F(hud_draw_test, the_panel_rises_into_view_over_the_clear_colour) {
    const asset_image panel(data / "images/hud/hud.dds");
    const hud_panel place = hud_panel_rectangle(width, height, panel.width, panel.height);
    // The sample point is the middle of the panel at its final place.
    const int x = place.left + panel.width / 2;
    const int y = place.top + panel.height / 2;
    auto overlay = make_hud();
    const rgb clear = testing::unorm(clear_colour);

    overlay->time = 0.0f;
    const std::vector<std::uint8_t> hidden = hud_frame(*overlay);
    EXPECT_EQ(pixel(hidden, x, y), clear);
    // The bottom row is checked as well, so that no edge of the panel already shows at time 0.
    EXPECT_EQ(pixel(hidden, x, height - 1), clear);

    overlay->time = 2.0f;
    const std::vector<std::uint8_t> shown = hud_frame(*overlay);
    // The expected colour is the panel's middle texel blended over the clear colour. The
    // comparison allows a small difference, as blending may round differently on the device.
    const rgb expected = panel.over(panel.width / 2, panel.height / 2, clear);
    EXPECT_TRUE(testing::near(pixel(shown, x, y), expected))
        << pixel(shown, x, y) << " != " << expected;
    // The pixel just above the panel is still clear, which fixes the top edge and shows that the
    // rise has ended at the computed place.
    EXPECT_EQ(pixel(shown, x, place.top - 1), clear);
}

// With solid glyph boxes every pixel of a glyph is white, and the strip before the first
// text is the panel as it is.
TEST_F(hud_draw_test, the_texts_cover_their_glyph_boxes_and_leave_the_panel_around_them) {
    const asset_image panel(data / "images/hud/hud.dds");
    const hud_panel place = hud_panel_rectangle(width, height, panel.width, panel.height);
    auto overlay = make_hud();
    overlay->time = 2.0f;
    overlay->frame_rate = 60.0f;
    overlay->draw_calls = 1234;
    const std::vector<std::uint8_t> pixels = hud_frame(*overlay);
    const rgb clear = testing::unorm(clear_colour);

    // The same table the test font was written from, so the layout computed here gives the boxes
    // the HUD should have drawn.
    const graphics::tools::glyph_table glyphs = graphics::testing::solid_box_table();
    const float baseline = place.top + 36.5f;
    int boxes = 0;
    // Each text is paired with its left edge, measured from the left side of the panel. The frame
    // rate is padded to six characters with two blanks.
    for (const auto& [text, x] : {std::pair{std::string("  60.0"), 57}, std::pair{std::string("1234"), 291},
                                  std::pair{overlay->platform_name(), 462}}) {
        std::vector<graphics::tools::textured_vertex> vertices;
        graphics::tools::lay_out_text(glyphs, text, place.left + x, baseline, 1.0f, vertices);
        // A glyph takes six vertices. The first holds the upper left corner and the third the
        // opposite one, whose coordinates are the first pixels outside the box.
        for (std::size_t v = 0; v < vertices.size(); v += 6) {
            ++boxes;
            for (int py = static_cast<int>(vertices[v].y); py < vertices[v + 2].y; ++py) {
                for (int px = static_cast<int>(vertices[v].x); px < vertices[v + 2].x; ++px) {
                    ASSERT_EQ(pixel(pixels, px, py), (rgb{255, 255, 255}))
                        << text << " at " << px << ", " << py;
                }
            }
        }
    }
    // Guards against loops that check nothing. Blanks produce no box, so "  60.0" counts 4, "1234"
    // counts 4 and the platform name 6, which makes 14.
    EXPECT_EQ(boxes, 4 + 4 + 6);
    for (int y = place.top + 2; y < place.top + panel.height - 2; ++y) {
        // Columns 20 to 49 of the panel lie left of the first text, which starts at 57. Two rows
        // at the top and two at the bottom are left out.
        for (int x = place.left + 20; x < place.left + 50; ++x) {
            const rgb expected = panel.over(x - place.left, y - place.top, clear);
            ASSERT_TRUE(testing::near(pixel(pixels, x, y), expected))
                << x << ", " << y << ": " << pixel(pixels, x, y) << " != " << expected;
        }
    }
}

TEST_F(hud_draw_test, a_text_changes_its_glyph_box_and_nothing_else) {
    // The text renderer is used directly here, without the HUD, so the background is the plain
    // clear colour and each changed pixel comes from the text.
    graphics::tools::text_renderer texts(*device, services->registry, services->symbols);
    const graphics::viewport_object viewport(*device, {0, 0, width, height, 0, 1});
    const std::vector<std::uint8_t> pixels =
        frame([&](graphics::device_context& context, native_render_target_view) {
            texts.draw_text("8", 100.0f, 100.0f, 1.0f, {width, height}, viewport, context);
        });
    const rgb clear = testing::unorm(clear_colour);
    int changed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The box is 10 pixels wide and 21 high. With the text placed at y 100 it covers rows
            // 83 to 103: 17 above that line and 4 from it downwards.
            const bool inside = x >= 100 && x < 110 && y >= 83 && y < 104;
            const rgb expected = inside ? rgb{255, 255, 255} : clear;
            changed += pixel(pixels, x, y) != clear;
            ASSERT_EQ(pixel(pixels, x, y), expected) << x << ", " << y;
        }
    }
    // Counted apart from the comparison with the expected colours: exactly 210 pixels may differ
    // from the clear colour.
    EXPECT_EQ(changed, 10 * 21);
}

} // namespace
} // namespace vyre::ui
