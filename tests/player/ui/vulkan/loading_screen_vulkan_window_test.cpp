// A load's loading screen in the Vulkan window on lavapipe: fade-in, progress and fade-out
// drawn and presented through the window's own frames, with every validation error failing
// the test.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/vulkan/vulkan_device.h"
#include "engine/ui/loading_screen.h"
#include "player/ui/vulkan_window.h"
#include "player/ui/win32_message_pump.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"
#include "tests/engine/ui/project_loading_screen.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_assets.h"

namespace player::ui::testing {
namespace {

namespace vk = vyre::graphics::vulkan;

class loading_screen_vulkan_window_test : public vk::testing::validated_test {
protected:
    void SetUp() override {
        if (!vk::testing::display_available()) {
            // The skip leaves SetUp at once and the test body does not run, but TearDown still
            // does; resetting the null pointers there has no effect.
            GTEST_SKIP() << "No X display: Vulkan window tests skipped";
        }
        // Chosen before the device is created, since the driver has to be settled by then.
        vk::testing::use_lavapipe();
        vyre::tools::write_project_texture_assets(data.path());
        device = std::make_unique<vk::vulkan_device>(nullptr, true, 0);
        const int size[2] = {320, 180};
        window = std::make_unique<vulkan_window>(*device, size, size, true, false, 3);
        services = std::make_unique<vyre::graphics::testing::tools_registry>(
            *device, vyre::graphics::platform::vulkan, 3, data.path());
    }
    // The registry and the window were both built on the device, so they go first and the device
    // last.
    void TearDown() override {
        services.reset();
        window.reset();
        device.reset();
    }

    vyre::testing::scratch_dir data;
    std::unique_ptr<vk::vulkan_device> device;
    std::unique_ptr<vulkan_window> window;
    std::unique_ptr<vyre::graphics::testing::tools_registry> services;
    win32_message_pump pump;
    // The fake clock. Pauses add 1 and the test adds the time between steps, so the fades do not
    // wait for real time.
    double now = 0.0;
};

TEST_F(loading_screen_vulkan_window_test, shows_progress_and_hides_in_presented_frames) {
    auto screen = std::make_shared<vyre::ui::loading_screen>(
        std::make_unique<vyre::ui::loading_screen_contents>(
            *device, services->registry, vyre::ui::testing::project_loading_screen(40)),
        *window, pump, true,
        vyre::ui::loading_clock{[this] { return now; }, [this] { now += 1.0; }});
    window->set_contents(screen);
    window->invalidate();
    screen->show();
    // Frames presented up to the end of the fade-in, kept as the base for the comparison after the
    // steps.
    const int shown = window->presents();
    EXPECT_GT(shown, 0);
    for (int step = 0; step < 40; ++step) {
        // Advances the clock by the screen's own redraw interval, so that a step is not held back
        // as too soon after the last redraw.
        now += vyre::ui::loading_screen::step_redraw_ms;
        screen->step(1);
    }
    // Checked before hide, so that frames of the fade-out cannot stand in for missing progress
    // frames.
    EXPECT_GT(window->presents(), shown);
    screen->hide();
    EXPECT_FALSE(window->has_failed()) << window->error_message();

    // Waits for the submitted work to finish before the screen and its resources are released, as
    // destroying objects still in use would be a validation error.
    device->submit_and_wait();
    window->clear_contents();
    // The last owner here lets go before the log is counted, so that a line written at the
    // screen's end is included.
    screen.reset();
    int ticks = 0;
    for (const std::string& message : log.messages()) ticks += message.starts_with("tick count: ");
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace player::ui::testing
