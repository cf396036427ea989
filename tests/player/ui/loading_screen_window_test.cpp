// A load's loading screen as the contents of a headless Win32 window, driven through the
// program's message pump: Escape and a close reach it as the window's messages.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/focus_lost.h"
#include "engine/ui/loading_screen.h"
#include "engine/ui/user_abort.h"
#include "platform/window_layer.h"
#include "player/ui/win32_message_pump.h"
#include "player/ui/win32_window.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/ui/frame_recording_device.h"
#include "tests/engine/ui/project_loading_screen.h"
#include "tests/player/ui/recording_window.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_assets.h"

namespace player::ui::testing {
namespace {

using vyre::ui::loading_screen;

// Joins a real message queue to a fake clock and a recording device. SetUp makes the window first
// because the screen is built on it, then hands the screen back to the window as its contents, so
// that queued window messages can reach it. TearDown lets go in the opposite order.
class loading_screen_window_test : public headless_test {
protected:
    void SetUp() override {
        headless_test::SetUp();
        // The texture files are written before the contents are built, since those come from a
        // registry that works on this directory.
        vyre::tools::write_project_texture_assets(data.path());
        window = std::make_unique<win32_window>(window_settings{});
        auto contents = std::make_unique<vyre::ui::loading_screen_contents>(
            device, services.registry, vyre::ui::testing::project_loading_screen(200));
        // Each pause is a millisecond of the fake clock, so the fades take no real time.
        screen = std::make_shared<loading_screen>(
            std::move(contents), *window, pump, true,
            vyre::ui::loading_clock{[this] { return now; }, [this] { now += 1.0; }});
        window->set_contents(screen);
    }
    void TearDown() override {
        screen.reset();
        window.reset();
        headless_test::TearDown();
    }

    // Runs a whole load and turns its outcome into text: show, 100 single steps 10 ms apart on the
    // fake clock, then hide. An any_error thrown on the way ends the load and gives its message;
    // other exception types pass through and fail the test.
    std::string stop_reason() {
        try {
            screen->show();
            for (int i = 0; i < 100; ++i) {
                now += 10.0;
                screen->step(1);
            }
            screen->hide();
        } catch (const vyre::exceptions::any_error& error) {
            return error.what();
        }
        return "no stop";
    }

    vyre::testing::scratch_dir data;
    vyre::ui::testing::frame_recording_device device;
    // Declared after data and device because its initialiser uses both.
    vyre::graphics::testing::tools_registry services{device, vyre::graphics::platform::vulkan, 3,
                                                     data.path()};
    std::unique_ptr<win32_window> window;
    win32_message_pump pump;
    std::shared_ptr<loading_screen> screen;
    double now = 0.0;
};

TEST_F(loading_screen_window_test, a_whole_load_shows_steps_and_hides_through_the_pump) {
    vyre::graphics::testing::log_capture log;
    EXPECT_EQ(stop_reason(), "no stop");
    EXPECT_EQ(screen->steps(), 100);
    EXPECT_FALSE(window->has_failed());
    // The window's and the fixture's hold on the screen are both dropped before the log is
    // counted, so that a line written during the screen's destruction is included.
    window->clear_contents();
    screen.reset();
    int ticks = 0;
    for (const std::string& message : log.messages()) ticks += message.starts_with("tick count: ");
    EXPECT_EQ(ticks, 1);
}

TEST_F(loading_screen_window_test, escape_ends_the_load_with_user_abort) {
    // Posted before the load starts, the key waits in the queue until the load pumps messages, so
    // the error comes out of the calls in stop_reason.
    win32::PostMessageW(window->native_handle(), win32::WM_KEYDOWN, win32::VK_ESCAPE, 0x00010001);
    EXPECT_EQ(stop_reason(), "User abort");
    EXPECT_TRUE(screen->abort_requested);
}

TEST_F(loading_screen_window_test, closing_the_window_ends_the_load_and_keeps_the_window) {
    win32::PostMessageW(window->native_handle(), win32::WM_CLOSE, 0, 0);
    EXPECT_EQ(stop_reason(), "Window was closed");
    EXPECT_EQ(screen->reason, "Close requested");
    // The close request ends the load, yet the handle stays valid until TearDown resets the
    // window.
    EXPECT_TRUE(win32::IsWindow(window->native_handle()));
}

} // namespace
} // namespace player::ui::testing
