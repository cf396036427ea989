// One loading-screen frame drawn into a swap-chain back buffer on lavapipe and read back
// before the present: image, badge, the filled half of the bar and its dimmed rest.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/texture.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "engine/ui/loading_screen_contents.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"
#include "tests/engine/ui/project_loading_screen.h"
#include "tests/engine/ui/vulkan/readback_colours.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_assets.h"

namespace vyre::ui {
namespace {

using testing::asset_image;
using testing::rgb;

// The window, the descriptor of the wrapped back buffer and the pixel indexing all use these two
// sizes, so they have to agree.
constexpr int width = 640;
constexpr int height = 360;

class loading_screen_draw_test : public graphics::vulkan::testing::device_test {
protected:
    graphics::pixel_size window_size() const override { return {width, height}; }

    // A skip or fatal failure inside the base SetUp only returns from that function, so it has to
    // be checked here before device is dereferenced. On that path services stays null, and
    // resetting it in TearDown does nothing.
    void SetUp() override {
        device_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The assets are on disk before the registry is created over the same folder.
        tools::write_project_texture_assets(data.path());
        services = std::make_unique<graphics::testing::tools_registry>(
            *device, graphics::platform::vulkan, 3, data.path());
    }
    // The registry was built on *device, so it is released before the base class takes the device
    // down.
    void TearDown() override {
        services.reset();
        device_test::TearDown();
    }

    // The back buffer as the window hands it to its contents: wrapped, not owned.
    std::vector<std::uint8_t> draw_frame(loading_screen_contents& contents,
                                         const loading_screen_frame& frame) {
        graphics::vulkan::vulkan_swapchain& chain = device->swapchain();
        graphics::vulkan::vulkan_texture* buffer = chain.get_next_backbuffer_texture();
        const graphics::texture_desc desc{width, height, 1, 1, 1, 87, 1, 0,
                                          graphics::resource_usage::default_usage,
                                          graphics::bind_flags::render_target, 0};
        std::vector<std::uint8_t> pixels;
        {
            // The wrapper lives until submit_and_wait has returned. The read comes before present
            // because a presented image may not be accessed again until it is reacquired.
            graphics::texture target(*device, graphics::native_texture{buffer}, desc);
            contents.draw(*device->immediate_context(), target, frame);
            pixels = graphics::vulkan::testing::read_texture(*device, *buffer);
            chain.present();
            device->submit_and_wait();
        }
        return pixels;
    }

    vyre::testing::scratch_dir data;
    std::unique_ptr<graphics::testing::tools_registry> services;
};

TEST_F(loading_screen_draw_test, a_full_frame_shows_image_badge_and_a_half_filled_bar) {
    loading_screen_contents contents(*device, services->registry,
                                     testing::project_loading_screen(100));
    const int size[2] = {width, height};
    contents.resize({0, 0, width, height, 0, 1}, size);
    // 50 against the 100 given to project_loading_screen is half the bar: the first loop below
    // probes the filled part, the second the rest.
    const std::vector<std::uint8_t> pixels = draw_frame(contents, {1.0f, 1.0f, 50, 0xFF000000});

    const asset_image image(data / "images/loading/screen.dds");
    const asset_image badge(data / "images/loading/badge.dds");
    const asset_image bar(data / "images/loading/bar.dds");
    const loading_screen_layout& layout = contents.layout();
    // The texture coordinate of pixel p's centre within a rectangle.
    const auto u_of = [](int p, float left, float extent) { return (p + 0.5 - left) / extent; };
    const auto at = [&](int x, int y) { return testing::back_buffer_pixel(pixels, width, x, y); };
    const auto expect_near = [&](int x, int y, const rgb& expected) {
        EXPECT_TRUE(testing::near(at(x, y), expected))
            << x << ", " << y << ": " << at(x, y) << " != " << expected;
    };

    // Pixel 320 of 640 has its centre at 320.5, so u is 320.5 / 640 = 0.5008 rather than 0.5.
    expect_near(width / 2, height / 2,
                image.sample(u_of(width / 2, 0, width), u_of(height / 2, 0, height)));
    const layout_rectangle& b = layout.badge;
    const int badge_x = static_cast<int>(b.left + b.width / 2);
    const int badge_y = static_cast<int>(b.top + b.height / 4);
    expect_near(badge_x, badge_y,
                badge.sample(u_of(badge_x, b.left, b.width), u_of(badge_y, b.top, b.height)));

    const layout_rectangle& r = layout.bar;
    const int bar_y = static_cast<int>(r.top + r.height / 2);
    const double bar_v = u_of(bar_y, r.top, r.height);
    // The filled part must show the bar's own colour with nothing shining through. The fractions
    // stop at 0.4 here and start at 0.6 below, a tenth of the width clear of the edge on either
    // side.
    for (const double along : {0.1, 0.25, 0.4}) {
        const int x = static_cast<int>(r.left + r.width * along);
        expect_near(x, bar_y, bar.sample(u_of(x, r.left, r.width), bar_v));
    }
    for (const double along : {0.6, 0.75, 0.9}) {
        const int x = static_cast<int>(r.left + r.width * along);
        // The rest of the bar is blended over the badge, not over the screen image, so one pixel
        // is sampled from two images, each with coordinates from its own rectangle. A bar channel
        // of 200 over a badge channel of 100 gives 200 * 0.3 + 100 * 0.7 = 130.
        const rgb below = badge.sample(u_of(x, b.left, b.width), u_of(bar_y, b.top, b.height));
        expect_near(x, bar_y, testing::blend(bar.sample(u_of(x, r.left, r.width), bar_v), 0.3, below));
    }
}

} // namespace
} // namespace vyre::ui
