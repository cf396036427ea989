// Activation and focus without a display, and how focus changes the server reports are
// applied to the model.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/platform/recording_window.h"

namespace win32::testing {
namespace {

using focus = headless_windows_test;
using detail::backend_event;
using detail::backend_event_kind;

// Plays the part of the server: delivers one focus event and then empties the queue, so that by
// the time it returns the window messages it caused have been recorded.
void report_focus(backend_event_kind kind, HWND window, int detail, int mode) {
    backend_event event;
    event.kind = kind;
    event.window = window;
    event.detail = detail;
    event.mode = mode;
    detail::deliver_backend_event(event);
    pump_all();
}

TEST_F(focus, focus_moves_with_its_messages_before_the_window_is_shown) {
    recording_class windows;
    HWND first = windows.create();
    HWND second = windows.create();
    // Throws away the messages from creation, so the next check sees only those of SetFocus.
    windows.take();
    // SetFocus returns the window that had the focus before, here none. The window was not active,
    // so it is activated before it gets the focus.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(windows.take_ids(), (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    // Setting the focus where it already is returns the same window and sends nothing.
    EXPECT_EQ(SetFocus(first), first);
    EXPECT_TRUE(windows.take().empty());
    EXPECT_TRUE(SetForegroundWindow(second));
    const auto messages = windows.take();
    // Asserted before indexing. The expected order is: first is deactivated, second is activated,
    // first loses the focus, and second gains it.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].window, first);
    EXPECT_EQ(messages[0].message, WM_ACTIVATE);
    EXPECT_EQ(messages[0].w_param, WA_INACTIVE);
    EXPECT_EQ(messages[1].window, second);
    EXPECT_EQ(messages[1].w_param, WA_ACTIVE);
    EXPECT_EQ(messages[2].window, first);
    EXPECT_EQ(messages[2].message, WM_KILLFOCUS);
    EXPECT_EQ(messages[3].message, WM_SETFOCUS);
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_TRUE(LockSetForegroundWindow(LSFW_LOCK));
}

TEST_F(focus, only_focus_changes_between_windows_count) {
    recording_class windows;
    HWND window = windows.create();
    struct row {
        int detail;
        int mode;
        bool counts;
    };
    // Both columns decide. A pointer or inferior detail is ignored even in normal mode, and the
    // grab and ungrab modes are ignored even with a nonlinear detail, while a change reported
    // during a grab does count.
    const row rows[] = {
        {detail::focus_detail_pointer, detail::focus_mode_normal, false},
        {detail::focus_detail_inferior, detail::focus_mode_normal, false},
        {6, detail::focus_mode_normal, false},
        {detail::focus_detail_nonlinear, detail::focus_mode_grab, false},
        {detail::focus_detail_nonlinear, detail::focus_mode_ungrab, false},
        {detail::focus_detail_ancestor, detail::focus_mode_normal, true},
        {detail::focus_detail_virtual, detail::focus_mode_normal, true},
        {detail::focus_detail_nonlinear, detail::focus_mode_normal, true},
        {detail::focus_detail_nonlinear_virtual, detail::focus_mode_while_grabbed, true},
    };
    for (const row& r : rows) {
        // Gives the window the focus again before each row and drops the messages, so a row does
        // not depend on the one before it.
        SetFocus(window);
        windows.take();
        report_focus(backend_event_kind::focus_out, window, r.detail, r.mode);
        // Losing the focus to another client also takes the activation away, so both messages are
        // expected, deactivation first.
        const std::vector<UINT> lost_messages{WM_ACTIVATE, WM_KILLFOCUS};
        EXPECT_EQ(windows.take_ids(), r.counts ? lost_messages : std::vector<UINT>())
            << r.detail << " " << r.mode;
        report_focus(backend_event_kind::focus_in, window, r.detail, r.mode);
        const std::vector<UINT> gained_messages{WM_ACTIVATE, WM_SETFOCUS};
        EXPECT_EQ(windows.take_ids(), r.counts ? gained_messages : std::vector<UINT>());
    }
}

TEST_F(focus, a_confirmation_of_the_models_state_changes_nothing) {
    recording_class windows;
    HWND window = windows.create();
    SetFocus(window);
    windows.take();
    // The model already changed when SetFocus ran. The server's later report of the same change
    // must not send the messages a second time.
    report_focus(backend_event_kind::focus_in, window, detail::focus_detail_nonlinear,
                 detail::focus_mode_normal);
    EXPECT_TRUE(windows.take().empty());
    // Removes the focus but leaves the window active, so a focus_out still has something to
    // change.
    SetFocus(nullptr);
    windows.take();
    report_focus(backend_event_kind::focus_out, window, detail::focus_detail_nonlinear,
                 detail::focus_mode_normal);
    // Still active though unfocused: the loss takes the activation.
    EXPECT_EQ(windows.take_ids(), std::vector<UINT>{WM_ACTIVATE});
}

TEST_F(focus, the_foreground_seam_names_other_clients_windows) {
    recording_class windows;
    HWND window = windows.create();
    SetForegroundWindow(window);
    EXPECT_EQ(GetForegroundWindow(), window);
    HWND foreign = foreign_window_for_tests(4321);
    // While this is set, GetForegroundWindow returns the given handle in place of the model's own
    // window.
    set_foreground_window_for_tests(foreign);
    EXPECT_EQ(GetForegroundWindow(), foreign);
    // A null pointer is still an override: it says that no window is in the foreground. Only
    // std::nullopt, below, removes the override and lets the model answer again.
    set_foreground_window_for_tests(nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    set_foreground_window_for_tests(std::nullopt);
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(focus, the_cursor_counter_moves_by_one) {
    // The counter starts at 0 and ShowCursor returns its new value, so two hides need two shows
    // before it is back at 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(cursor_counter(), -1);
    reset_cursor_counter();
    // After the reset the counter is 0 again, so one show gives 1; without the reset it would give
    // 0.
    EXPECT_EQ(ShowCursor(TRUE), 1);
}

} // namespace
} // namespace win32::testing
