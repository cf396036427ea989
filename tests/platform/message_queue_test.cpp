// The message queue without a display: retrieval order, quitting, painting, waking, and the
// translation of server events, fed in as the backend would report them.
#include <thread>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/threads.h"
#include "tests/platform/recording_window.h"

namespace win32::testing {
namespace {

using message_queue = headless_windows_test;
using detail::backend_event;
using detail::backend_event_kind;

// Removes messages until the queue is empty and returns their ids in order. PM_REMOVE does not
// take a WM_PAINT away while the window has an invalid area, so the window is validated here; the
// limit ends the loop if messages keep coming.
std::vector<UINT> drain_ids(std::size_t limit = 16) {
    std::vector<UINT> ids;
    MSG message;
    while (ids.size() < limit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        ids.push_back(message.message);
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
        }
    }
    return ids;
}

backend_event event_of(backend_event_kind kind, HWND window) {
    backend_event event;
    event.kind = kind;
    event.window = window;
    return event;
}

// The previously_down field keeps its default, so a test that wants an auto-repeat sets it
// afterwards.
backend_event key(HWND window, int virtual_key, unsigned scan, bool pressed, unsigned state = 0) {
    backend_event event = event_of(backend_event_kind::key, window);
    event.virtual_key = virtual_key;
    event.scan_code = scan;
    event.pressed = pressed;
    event.state = state;
    return event;
}

// Root coordinates are shifted by 100 and 200, so a test can tell client from screen positions:
// the default point 5, 6 is 105, 206 on the screen.
backend_event button(HWND window, int number, bool pressed, DWORD time = 0, int x = 5, int y = 6) {
    backend_event event = event_of(backend_event_kind::button, window);
    event.button = number;
    event.pressed = pressed;
    event.time = time;
    event.x = x;
    event.y = y;
    event.root_x = 100 + x;
    event.root_y = 200 + y;
    return event;
}

// The message is zeroed first, so with an empty queue the caller compares against zeros and not
// against uninitialized memory.
MSG next() {
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    return message;
}

TEST_F(message_queue, posted_then_quit_then_input_then_paint) {
    recording_class windows;
    HWND window = windows.create();
    ShowWindow(window, SW_SHOW);
    // Showing the window invalidated it. This clears that area, so the paint expected below comes
    // from the InvalidateRect that follows.
    ValidateRect(window, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    // The sources are filled in the reverse of the order in which they must be served, so a queue
    // that simply kept arrival order would fail.
    detail::deliver_backend_event(key(window, VK_ESCAPE, 1, true));
    PostQuitMessage(-1);
    PostMessageW(window, WM_USER, 0, 0);
    EXPECT_EQ(drain_ids(), (std::vector<UINT>{WM_USER, WM_QUIT, WM_KEYDOWN, WM_PAINT}));
}

TEST_F(message_queue, the_quit_flag_stays_until_removed_and_a_posted_quit_keeps_its_place) {
    // Sets a flag instead of queuing a message. Peeking with PM_NOREMOVE leaves it set;
    // GetMessageW then takes it and returns 0, after which the queue is empty.
    PostQuitMessage(-1);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(static_cast<int>(message.wParam), -1);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));

    // A WM_QUIT that is posted is an ordinary message and comes out before the WM_USER posted
    // after it. The flag from PostQuitMessage would have waited until after WM_USER.
    PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(-1), 0);
    PostMessageW(nullptr, WM_USER, 0, 0);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_USER);
}

TEST_F(message_queue, paint_coalesces_and_stays_until_validated) {
    recording_class windows;
    HWND window = windows.create();
    InvalidateRect(window, nullptr, FALSE);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "hidden windows get no paint";
    ShowWindow(window, SW_SHOW);
    // Removes the full invalidation left by showing the window, which would otherwise swallow the
    // three small rectangles.
    ValidateRect(window, nullptr);
    const RECT parts[] = {{10, 20, 31, 41}, {0, 0, 5, 5}, {100, 100, 120, 110}};
    for (const RECT& part : parts) {
        InvalidateRect(window, &part, FALSE);
    }
    // Retrieved twice with PM_REMOVE, because a WM_PAINT is derived from the update area and comes
    // back until that area is validated.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_PAINT);
    }
    RECT box;
    // The box is the union of the three parts: the smallest left and top are 0 and 0, the largest
    // right is 120 and the largest bottom is 110.
    EXPECT_TRUE(GetUpdateRect(window, &box, FALSE));
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}),
              (std::vector<LONG>{0, 0, 120, 110}));
    PAINTSTRUCT paint;
    // BeginPaint validates the area, and that is why no WM_PAINT and no update rectangle are left
    // afterwards.
    EXPECT_NE(BeginPaint(window, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint.right, 120);
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(GetUpdateRect(window, &box, FALSE));
}

TEST_F(message_queue, showing_invalidates_with_erase_and_begin_paint_erases_once) {
    recording_class windows;
    HWND window = windows.create();
    ShowWindow(window, SW_SHOW);
    windows.take();
    PAINTSTRUCT paint;
    ASSERT_NE(BeginPaint(window, &paint), nullptr);
    // The erase request made by ShowWindow is carried out inside BeginPaint, as a message sent
    // straight to the window.
    EXPECT_EQ(windows.take_ids(), std::vector<UINT>{WM_ERASEBKGND});
    EXPECT_TRUE(paint.fErase);
    EXPECT_EQ(paint.rcPaint.right, 320);
    // FALSE asks for no erasing. As the earlier request was used up by the first BeginPaint, this
    // one sends no WM_ERASEBKGND.
    InvalidateRect(window, nullptr, FALSE);
    BeginPaint(window, &paint);
    EXPECT_TRUE(windows.take().empty());
    EXPECT_FALSE(paint.fErase);
}

TEST_F(message_queue, a_post_from_another_thread_wakes_a_waiting_get_message) {
    // The id is read on this thread before the other one starts; called inside the lambda it would
    // name the poster.
    const DWORD thread = GetCurrentThreadId();
    std::thread poster([thread] { PostThreadMessageW(thread, WM_USER + 7, 3, 4); });
    MSG message;
    // The post may arrive before or during the wait, and both must work. The checks are EXPECT and
    // not ASSERT so that join is reached: destroying a std::thread that is still joinable ends the
    // program.
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_USER + 7u);
    EXPECT_EQ(message.wParam, 3u);
    poster.join();
}

TEST_F(message_queue, only_the_whole_queue_filter_is_served) {
    MSG message;
    // A filter is an error, not an empty result. GetMessageW reports it as -1, which is not zero,
    // so a loop that only tests for zero would keep running; PeekMessageW can only say FALSE.
    EXPECT_EQ(GetMessageW(&message, nullptr, WM_KEYDOWN, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 1, 2, PM_REMOVE));
    faults::fail_next("GetMessageW", ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), -1);
}

TEST_F(message_queue, key_events_become_key_messages) {
    recording_class windows;
    HWND window = windows.create();
    struct row {
        backend_event event;
        UINT message;
        LPARAM l_param;
    };
    backend_event repeat = key(window, 'A', 0x1E, true);
    // Marks the key as already held, which sets bit 30 of lParam: 0x401E0001 is that bit, scan
    // code 0x1E and a repeat count of 1.
    repeat.previously_down = true;
    // The low word of lParam is the repeat count and the scan code starts at bit 16. Bit 29 means
    // Alt, and a release sets bits 30 and 31: releasing Alt+F4 gives 0xE0000000 + 0x3E0000 + 1 =
    // 0xE03E0001. Alt itself is a system key with bit 29 set, F10 is one without it, and Alt
    // together with Control gives a plain WM_KEYDOWN.
    const row rows[] = {
        {key(window, VK_ESCAPE, 1, true), WM_KEYDOWN, 0x00010001},
        {key(window, VK_ESCAPE, 1, false), WM_KEYUP, 0xC0010001},
        {key(window, VK_F4, 0x3E, true, detail::state_alt), WM_SYSKEYDOWN, 0x203E0001},
        {key(window, VK_F4, 0x3E, false, detail::state_alt), WM_SYSKEYUP, 0xE03E0001},
        {key(window, VK_MENU, 0x38, true), WM_SYSKEYDOWN, 0x20380001},
        {key(window, VK_F10, 0x44, true), WM_SYSKEYDOWN, 0x00440001},
        {key(window, 'X', 0x2D, true, detail::state_alt | detail::state_control), WM_KEYDOWN,
         0x002D0001},
        {repeat, WM_KEYDOWN, 0x401E0001},
    };
    for (const row& r : rows) {
        detail::deliver_backend_event(r.event);
        const MSG message = next();
        EXPECT_EQ(message.message, r.message) << std::hex << r.l_param;
        EXPECT_EQ(message.wParam, static_cast<WPARAM>(r.event.virtual_key));
        EXPECT_EQ(message.lParam, r.l_param);
    }
}

TEST_F(message_queue, retrieved_input_sets_the_key_state_and_posted_keys_do_not) {
    recording_class windows;
    HWND window = windows.create();
    detail::deliver_backend_event(key(window, VK_MENU, 0x38, true));
    // The key state changes when the message is retrieved, so this call is needed before
    // GetKeyState. A key that is down has the high bit set and reads as negative.
    next();
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    // The modifiers in the event win over what was recorded. This one carries Shift but not Alt,
    // so Shift becomes down and Alt becomes up although no key event for either arrived.
    detail::deliver_backend_event(key(window, 'A', 0x1E, true, detail::state_shift));
    next();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_LT(GetKeyState('A'), 0);
    PostMessageW(window, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001));
    next();
    EXPECT_LT(GetKeyState('A'), 0);
    // Puts the keys that are still down back up by hand; the posted WM_KEYUP did not do it.
    set_key_state('A', false);
    set_key_state(VK_SHIFT, false);
}

TEST_F(message_queue, buttons_wheel_and_double_clicks) {
    recording_class plain;
    HWND window = plain.create();
    detail::deliver_backend_event(button(window, 1, true, 1000));
    MSG message = next();
    EXPECT_EQ(message.message, WM_LBUTTONDOWN);
    // The event's state was left at its default, yet the pressed button is included in wParam.
    EXPECT_EQ(message.wParam, MK_LBUTTON);
    EXPECT_EQ(message.lParam, MAKELPARAM(5, 6));
    backend_event release = button(window, 1, false, 1010);
    // The state still lists button 1 while it is being released. The message must leave it out, so
    // only MK_SHIFT remains.
    release.state = detail::state_button1 | detail::state_shift;
    detail::deliver_backend_event(release);
    message = next();
    EXPECT_EQ(message.message, WM_LBUTTONUP);
    EXPECT_EQ(message.wParam, MK_SHIFT);
    detail::deliver_backend_event(button(window, 1, true, 1100));
    EXPECT_EQ(next().message, WM_LBUTTONDOWN) << "no double clicks without CS_DBLCLKS";
    detail::deliver_backend_event(button(window, 3, true));
    EXPECT_EQ(next().message, WM_RBUTTONDOWN);
    detail::deliver_backend_event(button(window, 2, false));
    EXPECT_EQ(next().message, WM_MBUTTONUP);
    // Button 5 is a wheel step towards the user, hence -120. Unlike the button messages,
    // WM_MOUSEWHEEL carries screen coordinates: 100 + 5 and 200 + 6.
    detail::deliver_backend_event(button(window, 5, true));
    message = next();
    EXPECT_EQ(message.message, WM_MOUSEWHEEL);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(message.wParam), -120);
    EXPECT_EQ(message.lParam, MAKELPARAM(105, 206));
    // Gives a release of button 4 and a press of button 8; neither may produce a message.
    for (int ignored : {4, 8}) {
        detail::deliver_backend_event(button(window, ignored, ignored == 8));
    }
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(message_queue, a_quick_second_press_on_a_double_click_class_is_a_double_click) {
    recording_class windows(L"vyre_double_click", CS_DBLCLKS);
    HWND window = windows.create();
    struct row {
        DWORD time;
        int x;
        UINT message;
    };
    // 1400 is 400 ms and 2 pixels after the first press, so it is a double click. 1500 is close
    // too, but the pair before it is used up and it starts anew. 2100 comes 600 ms later, which is
    // too late, and 2200 is quick enough but 13 pixels away.
    const row rows[] = {
        {1000, 5, WM_LBUTTONDOWN}, {1400, 7, WM_LBUTTONDBLCLK}, {1500, 7, WM_LBUTTONDOWN},
        {2100, 7, WM_LBUTTONDOWN}, {2200, 20, WM_LBUTTONDOWN},
    };
    for (const row& r : rows) {
        detail::deliver_backend_event(button(window, 1, true, r.time, r.x));
        EXPECT_EQ(next().message, r.message) << r.time;
    }
}

TEST_F(message_queue, consecutive_motion_coalesces_into_the_last) {
    recording_class windows;
    HWND window = windows.create();
    for (int x : {1, 2, 3}) {
        backend_event motion = event_of(backend_event_kind::motion, window);
        motion.x = x;
        // A pointer can be above or left of the client area, so the halves of lParam are signed
        // and -2 must survive the packing.
        motion.y = -2;
        detail::deliver_backend_event(motion);
    }
    const MSG message = next();
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 3);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), -2);
    MSG more;
    EXPECT_FALSE(PeekMessageW(&more, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(message_queue, a_leave_is_reported_once_per_armed_tracking) {
    recording_class windows;
    HWND window = windows.create();
    backend_event leave = event_of(backend_event_kind::leave, window);
    // No tracking has been requested yet, so this leave is dropped.
    detail::deliver_backend_event(leave);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // Moving into a child window is no real leave: it neither sends WM_MOUSELEAVE nor uses up the
    // tracking. The first plain leave does both, so the second one sends nothing.
    backend_event into_child = leave;
    into_child.detail = detail::focus_detail_inferior;
    detail::deliver_backend_event(into_child);
    detail::deliver_backend_event(leave);
    detail::deliver_backend_event(leave);
    EXPECT_EQ(drain_ids(), std::vector<UINT>{WM_MOUSELEAVE});
    track.cbSize = 16;
    EXPECT_FALSE(TrackMouseEvent(&track));
}

TEST_F(message_queue, a_close_request_closes_an_unhandled_window) {
    recording_class windows;
    HWND window = windows.create();
    detail::deliver_backend_event(event_of(backend_event_kind::delete_request, window));
    const MSG message = next();
    EXPECT_EQ(message.message, WM_SYSCOMMAND);
    EXPECT_EQ(message.wParam, SC_CLOSE);
    // Retrieving the request closes nothing. The window is destroyed only when WM_SYSCOMMAND is
    // dispatched and default handling turns it into a close.
    DispatchMessageW(&message);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(message_queue, state_changes_reported_by_the_server_reach_the_window_in_order) {
    recording_class windows;
    HWND window = windows.create();
    ShowWindow(window, SW_SHOW);
    ValidateRect(window, nullptr);
    windows.take();
    backend_event configure = event_of(backend_event_kind::configure, window);
    // The client rectangle is 208 - 8 = 200 wide and 181 - 31 = 150 high, which is the size
    // WM_SIZE must carry.
    configure.rect = {8, 31, 208, 181};
    detail::deliver_backend_event(configure);
    detail::deliver_backend_event(event_of(backend_event_kind::unmap, window));
    // Both events are delivered before the queue is run, so this also checks that the resize is
    // applied before the hide.
    pump_all();
    const auto messages = windows.take();
    std::vector<UINT> ids;
    for (const auto& m : messages) ids.push_back(m.message);
    EXPECT_EQ(ids, (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE, WM_SHOWWINDOW}));
    EXPECT_EQ(messages[1].l_param, MAKELPARAM(200, 150));
    EXPECT_EQ(messages[2].w_param, WPARAM{FALSE});
    EXPECT_EQ(messages[2].l_param, SW_PARENTCLOSING);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);

    // The window was active and focused since it was shown, so it loses both before the two
    // destruction messages.
    detail::deliver_backend_event(event_of(backend_event_kind::destroyed, window));
    pump_all();
    EXPECT_EQ(windows.take_ids(),
              (std::vector<UINT>{WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(message_queue, a_display_change_reaches_every_window_once_per_new_size) {
    recording_class windows;
    HWND window = windows.create();
    windows.take();
    backend_event resize = event_of(backend_event_kind::root_resize, nullptr);
    resize.width = 1024;
    resize.height = 768;
    detail::deliver_backend_event(resize);
    // The second event repeats a size that is already known and must add no message.
    detail::deliver_backend_event(resize);
    pump_all();
    const auto messages = windows.take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].window, window);
    EXPECT_EQ(messages[0].message, WM_DISPLAYCHANGE);
    // The wParam of WM_DISPLAYCHANGE is the colour depth in bits per pixel, and lParam holds the
    // new width and height.
    EXPECT_EQ(messages[0].w_param, 32u);
    EXPECT_EQ(messages[0].l_param, MAKELPARAM(1024, 768));
    MONITORINFO info;
    info.cbSize = sizeof info;
    // The monitor table must follow the new size as well, not only the message.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_EQ(info.rcMonitor.right, 1024);
}

TEST_F(message_queue, a_lost_connection_closes_every_window) {
    recording_class windows;
    HWND first = windows.create();
    HWND second = windows.create();
    // The event names no window because it concerns all of them; both must be gone once the queue
    // has run.
    detail::deliver_backend_event(event_of(backend_event_kind::connection_lost, nullptr));
    pump_all();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(message_queue, translate_message_posts_the_characters_of_a_us_layout) {
    recording_class windows;
    HWND window = windows.create();
    struct row {
        int key;
        bool shift;
        bool control;
        UINT message;
        int character;  // -1: none
    };
    // Control with a letter gives its control code, so Ctrl+A is 0x41 - 0x40 = 1. A system key
    // press gives WM_SYSCHAR instead of WM_CHAR, while F1 and key releases give no character.
    const row rows[] = {
        {'A', false, false, WM_KEYDOWN, 'a'},   {'A', true, false, WM_KEYDOWN, 'A'},
        {'A', false, true, WM_KEYDOWN, 1},      {'1', true, false, WM_KEYDOWN, '!'},
        {VK_ESCAPE, false, false, WM_KEYDOWN, 0x1B}, {VK_RETURN, false, false, WM_KEYDOWN, '\r'},
        {VK_NUMPAD0 + 7, false, false, WM_KEYDOWN, '7'}, {VK_F1, false, false, WM_KEYDOWN, -1},
        {'Q', false, false, WM_SYSKEYDOWN, 'q'}, {'Q', false, false, WM_KEYUP, -1},
    };
    for (const row& r : rows) {
        // The character depends on the recorded key state, not on the message, so both modifiers
        // are set for each row, including back to up.
        set_key_state(VK_SHIFT, r.shift);
        set_key_state(VK_CONTROL, r.control);
        const MSG key_message{window, r.message, static_cast<WPARAM>(r.key), 0x00010001, 0, {}};
        EXPECT_EQ(TranslateMessage(&key_message), r.character >= 0 ? TRUE : FALSE) << r.key;
        if (r.character >= 0) {
            // The character is posted, not returned, so it has to be taken from the queue here,
            // before the next row adds its own.
            const MSG character = next();
            EXPECT_EQ(character.message, r.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR);
            EXPECT_EQ(character.wParam, static_cast<WPARAM>(r.character));
        }
    }
    // Leaves both modifiers up, whatever the last row had set.
    set_key_state(VK_SHIFT, false);
    set_key_state(VK_CONTROL, false);
}

} // namespace
} // namespace win32::testing
