// The Vulkan window on lavapipe under an X display: frames presented and read back, input
// sent by another client, resizes, full screen and failed constructions. Every validation
// error fails the test.
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "engine/graphics/device_context.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "engine/ui/basic_workload_input_handler.h"
#include "engine/ui/workload_window_event_handler.h"
#include "platform/window_layer.h"
#include "player/ui/vulkan_window.h"
#include "player/ui/win32_message_pump.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"
#include "tests/platform/x11/support/x11_peer.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

namespace events = vyre::ui::events;
namespace vk = vyre::graphics::vulkan;

// Clears each back buffer to (0.2, 0.4, 0.6, 1) and, when asked, reads it back before the
// present; the workload's handlers see every event.
class clearing_contents : public recording_contents {
public:
    // The windowed flag decides how the workload handler treats a focus loss, so tests pass the
    // same value here as to make. The callbacks capture this, so the object has to stay where it
    // was built; the tests hold it through a shared_ptr.
    explicit clearing_contents(bool windowed) : window_events(windowed) {
        on_window = [this](events::window_event& event) { event.accept(window_events); };
        on_input = [this](events::input_event& event) {
            event.accept(input);
            // The same input event goes to a second handler after the first. Once abort_requested
            // is seen from outside, the close handler has therefore had the event too.
            event.accept(static_cast<events::input_event_handler&>(window_events.close_handler));
        };
        on_draw = [this](vyre::graphics::device& device, vyre::graphics::texture& target) { clear(device, target); };
    }

    // Records and submits a complete command list for one back buffer. The order matters: the
    // texture becomes a render target before the clear and returns to the common state before the
    // list ends, and the list is executed before the pixels are read.
    void clear(vyre::graphics::device& device, vyre::graphics::texture& target) {
        vyre::graphics::device_context& immediate = *device.immediate_context();
        const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        immediate.begin_command_list();
        immediate.transition_for_binding({target.native().pointer}, vyre::graphics::bind_flags::render_target);
        immediate.clear_render_target_view(target.render_target_view(), colour);
        immediate.transition_to_common({target.native().pointer});
        immediate.finish_command_list();
        immediate.execute_command_list();
        // Taken on each draw, with or without a read-back, whereas pixels keeps the result of the
        // last read.
        width = target.desc().width;
        height = target.desc().height;
        if (read_back) {
            // The unchecked casts hold because this fixture's window is built on a vulkan_device.
            pixels = vk::testing::read_texture(static_cast<vk::vulkan_device&>(device),
                                               *static_cast<vk::vulkan_texture*>(target.native().pointer));
        }
    }

    events::basic_workload_input_handler input;
    events::workload_window_event_handler window_events;
    bool read_back = false;
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Gives the pump a listener with no work of its own, so that only queued messages cause anything
// to happen.
class idle_listener : public vyre::ui::message_pump_listener {
public:
    bool on_idle() override { return false; }
    void on_queue_drained() override {}
};

class vulkan_window_test : public vk::testing::validated_test {
protected:
    void SetUp() override {
        if (!vk::testing::display_available()) {
            const char* required = std::getenv("REQUIRE_VULKAN_TESTS");
            // Only the exact value "1" turns a missing display from a skip into a failure, so that
            // a run which must cover these tests cannot pass by skipping them. The null check
            // comes first because a std::string cannot be built from a null pointer.
            if (required != nullptr && std::string(required) == "1") {
                FAIL() << "REQUIRE_VULKAN_TESTS is set but DISPLAY is not";
            }
            GTEST_SKIP() << "No X display: Vulkan window tests skipped";
        }
        vk::testing::use_lavapipe();
        device = std::make_unique<vk::vulkan_device>(nullptr, true, 0);
    }
    void TearDown() override {
        // The window uses the device and must go first. It may already be null, after a skip or
        // when a test has destroyed it itself.
        window.reset();
        device.reset();
    }
    // Most callers pass 0 by 0 for the swap chain, and its size then follows the window. The
    // device must exist, and the window member stays null if the constructor throws.
    void make(int swap_width, int swap_height, int width, int height, bool windowed) {
        const int swap[2] = {swap_width, swap_height};
        const int screen[2] = {width, height};
        window = std::make_unique<vulkan_window>(*device, swap, screen, windowed, false, 3);
    }
    // Asks for a repaint and pumps the queue once, so the drawing takes the program's own route
    // through window messages. Repaints that the X server has asked for may be served in the same
    // call.
    void frame() {
        window->invalidate();
        idle_listener listener;
        pump.pump(listener);
    }
    // The X window behind the native handle, which is what the peer's requests need. Call it only
    // after make.
    xcb_window_t server() { return win32::x11_window_of(window->native_handle()).window; }
    // The result tells whether the condition came true, so tests assert it before they look at
    // anything that depends on it.
    bool pump_until(const std::function<bool()>& done) { return win32::testing::pump_until(done); }

    std::unique_ptr<vk::vulkan_device> device;
    std::unique_ptr<vulkan_window> window;
    win32_message_pump pump;
    win32::testing::x11_peer peer;
};

TEST_F(vulkan_window_test, a_windowed_window_presents_cleared_frames) {
    make(0, 0, 320, 240, true);
    EXPECT_EQ(window->client_size(), (std::pair<int, int>{320, 240}));
    win32::RECT outer;
    win32::GetWindowRect(window->native_handle(), &outer);
    // The outer rectangle includes the frame: 336 - 320 = 16 pixels across and 279 - 240 = 39
    // down. The server's window has only the client size, as the next checks show.
    EXPECT_EQ((std::vector<win32::LONG>{outer.left, outer.top, outer.right, outer.bottom}),
              (std::vector<win32::LONG>{0, 0, 336, 279}));
    EXPECT_EQ(peer.geometry(server()).width, 320);
    EXPECT_EQ(peer.geometry(server()).height, 240);
    EXPECT_TRUE(peer.viewable(server()));
    peer.watch_exposures(server());
    // Repaints the server asked for before the watch began are done here, with nothing to draw.
    frame();
    EXPECT_EQ(window->presents(), 0) << "no contents, nothing acquired";
    auto contents = std::make_shared<clearing_contents>(true);
    window->set_contents(contents);
    for (int i = 0; i < 10; ++i) {
        // Only the tenth frame is read back, so the pixels compared below belong to the last
        // requested frame.
        contents->read_back = i == 9;
        frame();
    }
    // One draw per frame, unless a window of another client uncovered this one meanwhile.
    EXPECT_GE(contents->draws, 10);
    // Each exposure noted by the peer may have caused one extra draw, which makes the upper bound
    // depend on the count.
    EXPECT_LE(contents->draws, 10 + peer.exposures());
    EXPECT_EQ(window->presents(), contents->draws);
    // Four bytes a pixel: 320 * 240 * 4 = 307200.
    ASSERT_EQ(contents->pixels.size(), 320u * 240u * 4u);
    const bool bgra = device->swapchain().format() == VK_FORMAT_B8G8R8A8_UNORM;
    // The clear colour in 8 bits is 0.2 * 255 = 51 = 0x33, 0.4 * 255 = 102 = 0x66 and 0.6 * 255 =
    // 153 = 0x99. The surface decides the channel order, so red and blue trade places in the BGRA
    // format.
    const std::vector<std::uint8_t> expected = bgra ? std::vector<std::uint8_t>{0x99, 0x66, 0x33, 0xFF}
                                                    : std::vector<std::uint8_t>{0x33, 0x66, 0x99, 0xFF};
    EXPECT_EQ(std::vector<std::uint8_t>(contents->pixels.begin(), contents->pixels.begin() + 4), expected);
    // The first and last pixels together show that the clear reached both ends of the image.
    EXPECT_EQ(std::vector<std::uint8_t>(contents->pixels.end() - 4, contents->pixels.end()), expected);
    // The single resize belongs to set_contents; ten frames at an unchanged size add none.
    EXPECT_EQ(contents->resizes, 1);
    window->set_contents(contents);
    EXPECT_EQ(contents->resizes, 1) << "the same contents again change nothing";
}

TEST_F(vulkan_window_test, escape_from_another_client_aborts_and_closes) {
    make(0, 0, 320, 240, true);
    auto contents = std::make_shared<clearing_contents>(true);
    window->set_contents(contents);
    peer.send_key(server(), 0xFF1B, true);
    ASSERT_TRUE(pump_until([&] { return contents->input.abort_requested; }));
    // No further pumping is needed, because the callback passes the key to both handlers in one
    // go.
    EXPECT_TRUE(contents->window_events.close_handler.closed);
    // An abort by key leaves the reason empty, unlike a close request or a focus loss.
    EXPECT_EQ(contents->window_events.reason, "");
}

TEST_F(vulkan_window_test, a_close_request_closes_the_workload_and_keeps_the_window) {
    make(0, 0, 320, 240, true);
    auto contents = std::make_shared<clearing_contents>(true);
    window->set_contents(contents);
    peer.send_delete_request(server());
    ASSERT_TRUE(pump_until([&] { return contents->window_events.close_handler.closed; }));
    EXPECT_EQ(contents->window_events.reason, "Close requested");
    // The request ends the workload but does not take the window off the screen or destroy it.
    EXPECT_TRUE(peer.viewable(server()));
    EXPECT_TRUE(win32::IsWindow(window->native_handle()));
}

// A second program for the focus to go to. It provides a process id whose executable path is
// known, and it sleeps long enough to be looked up while the test pumps.
class sleeping_process {
public:
    sleeping_process() {
        char name[] = "sleep";
        char seconds[] = "30";
        // The argument list must end with a null pointer. Its strings are local arrays because
        // posix_spawn takes pointers to non-const characters.
        char* arguments[] = {name, seconds, nullptr};
        ::posix_spawn(&pid, "/usr/bin/sleep", nullptr, nullptr, arguments, environ);
    }
    ~sleeping_process() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    pid_t pid = 0;
};

TEST_F(vulkan_window_test, a_focus_loss_in_full_screen_stops_with_the_other_program_named) {
    make(0, 0, 320, 240, false);
    auto contents = std::make_shared<clearing_contents>(false);
    window->set_contents(contents);
    sleeping_process other;
    peer.take_focus(static_cast<std::uint32_t>(other.pid));
    ASSERT_TRUE(pump_until([&] { return contents->window_events.m_focus_lost; }));
    // The full path shows that the name is taken from the executable, since the child's first
    // argument is just "sleep".
    EXPECT_EQ(contents->window_events.reason, "window_focus_lost: Keyboard focus lost to /usr/bin/sleep");
}

TEST_F(vulkan_window_test, a_focus_loss_in_a_window_only_unfocuses) {
    make(0, 0, 320, 240, true);
    auto contents = std::make_shared<clearing_contents>(true);
    window->set_contents(contents);
    // Checked before the focus is taken; in a window that never had it, the wait below would
    // succeed at once and prove nothing.
    EXPECT_TRUE(window->state().focused);
    sleeping_process other;
    peer.take_focus(static_cast<std::uint32_t>(other.pid));
    ASSERT_TRUE(pump_until([&] { return !window->state().focused; }));
    // The same loss as in full screen, but the contents were built as windowed, so the workload
    // goes on and no reason is set.
    EXPECT_FALSE(contents->window_events.m_focus_lost);
    EXPECT_EQ(contents->window_events.reason, "");
}

TEST_F(vulkan_window_test, a_resize_by_another_client_reaches_the_swap_chain_and_the_contents) {
    make(0, 0, 320, 240, true);
    auto contents = std::make_shared<clearing_contents>(true);
    window->set_contents(contents);
    frame();
    // Forgets the events of the creation and the first frame, so that the count below covers this
    // resize alone.
    contents->events.clear();
    peer.configure(server(), 200, 150);
    ASSERT_TRUE(pump_until([&] { return window->client_size() == std::pair<int, int>{200, 150}; }));
    EXPECT_EQ(contents->count("size"), 1u);
    EXPECT_EQ(window->state().size_kind, events::size_restored);
    // The chain follows on the acquire after the one that saw the change (the expose that
    // came with the resize may have drawn that one already).
    for (int i = 0; i < 3 && device->swapchain().extent().width != 200u; ++i) {
        frame();
    }
    EXPECT_EQ(device->swapchain().extent().width, 200u);
    EXPECT_EQ(device->swapchain().extent().height, 150u);
    // One resize came from set_contents and the second from the change to 200 by 150. Waiting for
    // the chain in the loop above must not add more.
    EXPECT_EQ(contents->resizes, 2);
    EXPECT_EQ(contents->last_viewport.width, 200.0f);
    EXPECT_EQ(contents->last_viewport.height, 150.0f);
    contents->read_back = true;
    frame();
    EXPECT_EQ(contents->width, 200u);
    // The read-back now has the new size: 200 * 150 * 4 = 120000 bytes.
    EXPECT_EQ(contents->pixels.size(), 200u * 150u * 4u);
    EXPECT_EQ(contents->resizes, 2);
}

TEST_F(vulkan_window_test, full_screen_covers_the_screen_and_hides_the_cursor_meanwhile) {
    // The counter is shared by the whole process, so it starts from a known 0 for the exact values
    // checked below.
    win32::reset_cursor_counter();
    make(0, 0, 320, 240, false);
    const win32::testing::server_geometry screen = peer.root_geometry();
    const win32::testing::server_geometry covered = peer.geometry(server());
    // The requested 320 by 240 is not used for the window here: it takes the whole root window
    // from the origin, and the swap chain follows it.
    EXPECT_EQ((std::vector<int>{covered.x, covered.y, covered.width, covered.height}),
              (std::vector<int>{0, 0, screen.width, screen.height}));
    EXPECT_EQ(static_cast<int>(device->swapchain().extent().width), screen.width);
    EXPECT_EQ(static_cast<int>(device->swapchain().extent().height), screen.height);
    // The style is compared as a whole, so a caption or border bit would fail the test.
    EXPECT_EQ(win32::GetWindowLongPtrW(window->native_handle(), win32::GWL_STYLE),
              static_cast<win32::LONG_PTR>(win32::WS_POPUP));
    // One hide takes the counter from 0 to -1, and a cursor is shown only while the counter is at
    // least 0.
    EXPECT_EQ(win32::cursor_counter(), -1);
    peer.watch_exposures(server());
    auto contents = std::make_shared<clearing_contents>(false);
    window->set_contents(contents);
    // Repaints asked for before the watch began are still waiting and join this frame's.
    frame();
    EXPECT_GE(window->presents(), 1);
    EXPECT_LE(window->presents(), 1 + peer.exposures());
    // Exposures may add frames, but each draw must still end in exactly one present.
    EXPECT_EQ(window->presents(), contents->draws);
    // Destroyed here instead of in TearDown, because the return of the counter to 0 is part of the
    // test.
    window.reset();
    EXPECT_EQ(win32::cursor_counter(), 0);
}

TEST_F(vulkan_window_test, a_failed_initialisation_leaves_no_window) {
    try {
        // A width without a height is refused, although 0 by 0 is accepted in the other tests.
        make(800, 0, 320, 240, true);
        ADD_FAILURE() << "no error";
    } catch (const vk::vulkan_error& error) {
        EXPECT_NE(std::string(error.what()).find("positive size"), std::string::npos) << error.what();
    }
    // The constructor threw, so it must itself have removed a native window that it had already
    // created.
    EXPECT_EQ(win32::live_window_count(), 0u);
}

TEST_F(vulkan_window_test, empty_contents_hide_the_window_without_drawing) {
    make(0, 0, 320, 240, true);
    auto contents = std::make_shared<clearing_contents>(true);
    window->set_contents(contents);
    // Passing null takes the contents away and hides the window, both for the window layer and on
    // the X server.
    window->set_contents(nullptr);
    EXPECT_FALSE(win32::IsWindowVisible(window->native_handle()));
    EXPECT_FALSE(peer.viewable(server()));
    frame();
    // The repaint asked for by frame has nothing to draw, so no image is presented. The single
    // resize below comes from the first set_contents.
    EXPECT_EQ(window->presents(), 0);
    EXPECT_EQ(contents->resizes, 1);
}

} // namespace
} // namespace player::ui::testing
