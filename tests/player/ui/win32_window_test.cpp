// The Win32 window and the message pump, headless.
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/win32_error.h"
#include "engine/ui/workload_window_event_handler.h"
#include "platform/faults.h"
#include "platform/threads.h"
#include "platform/window_layer.h"
#include "player/ui/win32_message_pump.h"
#include "player/ui/win32_window.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

namespace events = vyre::ui::events;

// Counts the pump's calls. The default idle answer of false lets a pump return once its queue is
// empty, and a test that wants the pump to keep idling replaces it with one that returns true.
class counting_listener : public vyre::ui::message_pump_listener {
public:
    int idles = 0;
    int drained = 0;
    std::function<bool()> idle = [] { return false; };

    bool on_idle() override {
        ++idles;
        return idle();
    }
    void on_queue_drained() override { ++drained; }
};

// Gives each test a fresh window, contents that record its events, and a pump. The window starts
// without contents, so it stays hidden until a test calls show() or set_contents().
class win32_window_test : public headless_test {
protected:
    void SetUp() override {
        headless_test::SetUp();
        window = std::make_unique<win32_window>(window_settings{});
        contents = std::make_shared<recording_contents>();
        // A close only marks the workload closed, so the window stays.
        contents->on_window = [this](events::window_event& event) { event.accept(workload); };
    }
    // The window goes before the base class takes the headless set-up down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        window.reset();
        headless_test::TearDown();
    }
    // Shows the window and lets the first paint go.
    void show() {
        // Setting the contents shows the window, which queues events and a paint. Pumping them
        // here and then clearing the record means that a test sees just what it causes itself.
        window->set_contents(contents);
        counting_listener listener;
        pump.pump(listener);
        contents->events.clear();
        contents->draws = 0;
    }

    events::workload_window_event_handler workload{false};
    std::unique_ptr<win32_window> window;
    std::shared_ptr<recording_contents> contents;
    win32_message_pump pump;
};

std::vector<win32::LONG> corners(const win32::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The outer rectangle is larger than the client area by 16 across (1040 - 1024) and 39 down (807 -
// 768). No contents are set, so the window must not count as shown.
TEST_F(win32_window_test, default_settings_give_a_1024_by_768_client_in_a_larger_window) {
    EXPECT_EQ(window->client_size(), (std::pair<int, int>{1024, 768}));
    win32::RECT outer;
    win32::GetWindowRect(window->native_handle(), &outer);
    EXPECT_EQ(corners(outer), (std::vector<win32::LONG>{0, 0, 1040, 807}));
    EXPECT_FALSE(window->state().shown);
    EXPECT_EQ(window->state().size_kind, 4);
    EXPECT_EQ(window->state().width, 1024);
}

TEST_F(win32_window_test, invalidations_coalesce_into_one_draw_per_pump) {
    show();
    // Takes the place of the fixture's handler, so that the draw is marked handled here and
    // counted.
    contents->on_window = [this](events::window_event& event) {
        if (name_of(event) == "draw") {
            ++contents->draws;
            event.handled = true;
        }
    };
    for (int i = 0; i < 3; ++i) window->invalidate();
    counting_listener listener;
    EXPECT_FALSE(pump.pump(listener).quit);
    EXPECT_EQ(contents->draws, 1);
    // The first pump had a paint to dispatch, so it drained the queue without asking for idle
    // work. The second finds nothing queued, asks once, gets false and reports the queue drained
    // again.
    EXPECT_EQ(listener.idles, 0);
    EXPECT_EQ(listener.drained, 1);
    pump.pump(listener);
    EXPECT_EQ(contents->draws, 1);
    EXPECT_EQ(listener.idles, 1);
    EXPECT_EQ(listener.drained, 2);
}

// Windows produces WM_PAINT only when no posted message is waiting, so the close is recorded ahead
// of the draw.
TEST_F(win32_window_test, posted_messages_come_before_the_paint) {
    show();
    win32::PostMessageW(window->native_handle(), win32::WM_CLOSE, 0, 0);
    window->invalidate();
    counting_listener listener;
    pump.pump(listener);
    EXPECT_EQ(contents->events, (std::vector<std::string>{"close", "draw"}));
}

// The two ways to quit differ in what they let through first. PostQuitMessage sets a flag that
// yields WM_QUIT once the posted messages are gone, whereas a WM_QUIT posted by hand keeps its
// place in the queue.
TEST_F(win32_window_test, both_forms_of_quit_end_the_pump_with_their_code) {
    show();
    window->invalidate();
    win32::PostQuitMessage(-1);
    // Posted after the quit and still delivered before it, because the quit flag waits for posted
    // messages. The paint ranks below the flag and is left pending.
    win32::PostMessageW(window->native_handle(), win32::WM_CLOSE, 0, 0);
    counting_listener listener;
    auto result = pump.pump(listener);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exit_code, -1);
    EXPECT_EQ(contents->events, std::vector<std::string>{"close"});
    win32::MSG message;
    ASSERT_TRUE(win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_NOREMOVE));
    EXPECT_EQ(message.message, win32::WM_PAINT);
    // Looking at a WM_PAINT does not use it up. Validating the window drops it, so the second half
    // starts without a pending paint.
    win32::ValidateRect(window->native_handle(), nullptr);

    contents->events.clear();
    // The exit code travels as an unsigned WPARAM, and -1 must come back as -1. The close behind
    // this message stays queued, as the last peek shows.
    win32::PostMessageW(nullptr, win32::WM_QUIT, static_cast<win32::WPARAM>(-1), 0);
    win32::PostMessageW(window->native_handle(), win32::WM_CLOSE, 0, 0);
    result = pump.pump(listener);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exit_code, -1);
    EXPECT_TRUE(contents->events.empty());
    ASSERT_TRUE(win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_NOREMOVE));
    EXPECT_EQ(message.message, win32::WM_CLOSE);
}

// Idle work that returns true keeps the pump looping, so this test ends only if the pump notices a
// message that arrives from outside while it is idling.
TEST_F(win32_window_test, a_post_from_another_thread_ends_the_idle_loop) {
    const win32::DWORD main_thread = win32::GetCurrentThreadId();
    std::thread poster;
    counting_listener listener;
    listener.idle = [&] {
        // Idle runs many times but the thread must start once. After the first call the thread is
        // joinable until the join below.
        if (!poster.joinable()) {
            poster = std::thread([main_thread] { win32::PostThreadMessageW(main_thread, win32::WM_USER, 0, 0); });
        }
        return true;
    };
    EXPECT_FALSE(pump.pump(listener).quit);
    EXPECT_EQ(listener.drained, 1);
    // Destroying a joinable std::thread would terminate the program, so the join has to come
    // before the test returns.
    poster.join();
}

TEST_F(win32_window_test, a_stop_ends_only_the_pump_it_was_asked_in) {
    pump.request_stop();  // outside a pump: nothing
    counting_listener listener;
    // The stop wins over the true returned right after it: the pump ends after one idle call and
    // does not report the queue as drained.
    listener.idle = [&] {
        pump.request_stop();
        return true;
    };
    EXPECT_FALSE(pump.pump(listener).quit);
    EXPECT_EQ(listener.idles, 1);
    EXPECT_EQ(listener.drained, 0);
    // The earlier stop must not carry over, so this pump runs to the end of its queue as usual.
    listener.idle = [] { return false; };
    pump.pump(listener);
    EXPECT_EQ(listener.drained, 1);
    EXPECT_FALSE(pump.running());
}

// Setting the same contents again raises no second show event. The two ways to take contents away
// differ: clear_contents() leaves the window visible, while set_contents(nullptr) hides it.
TEST_F(win32_window_test, contents_show_the_window_once_and_empty_contents_hide_it) {
    window->set_contents(contents);
    window->set_contents(contents);
    EXPECT_EQ(contents->count("show"), 1u);
    EXPECT_TRUE(window->state().shown);
    EXPECT_EQ(win32::GetForegroundWindow(), window->native_handle());
    window->clear_contents();
    EXPECT_FALSE(window->contents());
    EXPECT_TRUE(win32::IsWindowVisible(window->native_handle()));
    window->set_contents(contents);
    window->set_contents(nullptr);
    EXPECT_FALSE(win32::IsWindowVisible(window->native_handle()));
    EXPECT_FALSE(window->state().shown);
}

TEST_F(win32_window_test, the_state_follows_the_window_events) {
    // Has to come before set_contents(), which shows the window and so applies the setting.
    window->set_maximize_on_show(true);
    window->set_contents(contents);
    // Held by reference on purpose: the focus change below must show through it without asking the
    // window again.
    const auto& state = window->state();
    EXPECT_TRUE(state.shown);
    EXPECT_TRUE(state.active);
    EXPECT_TRUE(state.focused);
    EXPECT_EQ(state.size_kind, events::size_maximised);
    win32::SendMessageW(window->native_handle(), win32::WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(state.focused);
}

// Tracking is armed by the first motion, stays armed through the second and is used up by the
// leave, so the calls counted go +1, +1, +2. SendMessageW reaches the window procedure directly,
// so no pump is needed.
TEST_F(win32_window_test, the_first_motion_after_a_leave_rearms_leave_tracking) {
    const unsigned before = win32::track_mouse_event_calls();
    const win32::HWND handle = window->native_handle();
    win32::SendMessageW(handle, win32::WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(win32::track_mouse_event_calls(), before + 1);
    win32::SendMessageW(handle, win32::WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(win32::track_mouse_event_calls(), before + 1);
    win32::SendMessageW(handle, win32::WM_MOUSELEAVE, 0, 0);
    win32::SendMessageW(handle, win32::WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(win32::track_mouse_event_calls(), before + 2);
}

TEST_F(win32_window_test, failures_restore_running) {
    counting_listener listener;
    // Gives the pump a message to fetch, so that it gets as far as the GetMessageW call that is
    // set to fail.
    win32::PostMessageW(nullptr, win32::WM_USER, 0, 0);
    win32::faults::fail_next("GetMessageW", win32::ERROR_INVALID_PARAMETER);
    try {
        pump.pump(listener);
        ADD_FAILURE() << "no error";
    } catch (const vyre::win32_error& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("GetMessage failed")) << error.what();
    }
    EXPECT_FALSE(pump.running());
    win32::MSG drop;
    // The failed fetch can leave its message queued. The queue has to be empty for the next pump
    // to reach on_idle().
    while (win32::PeekMessageW(&drop, nullptr, 0, 0, win32::PM_REMOVE)) {
    }
    // The return type is spelled out because a body that only throws is deduced as void, which
    // does not convert to std::function<bool()>.
    listener.idle = []() -> bool { throw std::runtime_error("listener"); };
    EXPECT_THROW(pump.pump(listener), std::runtime_error);
    EXPECT_FALSE(pump.running());
}

TEST_F(win32_window_test, an_unhandled_close_destroys_the_window_and_its_calls_then_fail) {
    window->set_contents(contents);
    // Removes the handler that accepts the close, so WM_CLOSE falls through to destroying the
    // window.
    contents->on_window = nullptr;
    win32::SendMessageW(window->native_handle(), win32::WM_CLOSE, 0, 0);
    EXPECT_FALSE(win32::IsWindow(window->native_handle()));
    // The system's own text for the error is looked up rather than written out, so the comparison
    // does not depend on its wording.
    const std::string invalid = vyre::system_message(win32::ERROR_INVALID_WINDOW_HANDLE);
    try {
        window->client_size();
        ADD_FAILURE() << "no error";
    } catch (const vyre::win32_error& error) {
        EXPECT_EQ(std::string(error.what()), "GetClientRect failed: " + invalid);
    }
    EXPECT_THROW(window->invalidate(), vyre::win32_error);
}

} // namespace
} // namespace player::ui::testing
