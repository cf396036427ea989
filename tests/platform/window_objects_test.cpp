// Windows without a display: creation, destruction, the default procedure, showing and the
// geometry of the virtual frame.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/threads.h"
#include "tests/platform/recording_window.h"

namespace win32::testing {
namespace {

using window_objects = headless_windows_test;

// Filled by recording_hook, which as a plain function cannot capture locals; a test clears the
// codes before the creation it looks at.
std::vector<int> g_hook_codes;
HWND g_hooked_window = nullptr;

LRESULT recording_hook(int code, WPARAM w_param, LPARAM l_param) {
    g_hook_codes.push_back(code);
    // For HCBT_CREATEWND, w_param carries the handle of the window being created, before the
    // creator has received it.
    g_hooked_window = reinterpret_cast<HWND>(w_param);
    return CallNextHookEx(nullptr, code, w_param, l_param);
}

TEST_F(window_objects, creation_runs_the_hook_then_the_creation_messages_in_order) {
    recording_class windows;
    HHOOK hook = SetWindowsHookExW(WH_CBT, recording_hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    g_hook_codes.clear();
    HWND window = windows.create();
    // The hook is removed before the assertion, because a failed ASSERT returns at once and would
    // leave it installed for later tests.
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_hook_codes, std::vector<int>{HCBT_CREATEWND});
    EXPECT_EQ(g_hooked_window, window);
    // WM_GETMINMAXINFO comes ahead of WM_NCCREATE, so a window procedure must cope with a message
    // before its creation data arrives.
    EXPECT_EQ(windows.take_ids(),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
    EXPECT_EQ(live_window_count(), 1u);
}

TEST_F(window_objects, a_refused_creation_leaves_no_window) {
    // One refusal per row: the message refused, the answer that refuses it, and the messages that
    // must end the record. Refusing WM_NCCREATE skips WM_DESTROY, while refusing WM_CREATE goes
    // through both destruction messages.
    struct row {
        UINT refused;
        LRESULT answer;
        std::vector<UINT> tail;
    };
    const row rows[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const row& r : rows) {
        recording_class windows;
        windows.answer = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // Only the message under test gets a forced answer, so creation runs normally up to
            // that point.
            if (message == r.refused) return r.answer;
            return std::nullopt;
        };
        EXPECT_EQ(windows.create(), nullptr);
        auto ids = windows.take_ids();
        // Guards the iterator arithmetic below, which would start before the vector if fewer
        // messages were recorded than the tail holds.
        ASSERT_GE(ids.size(), r.tail.size());
        EXPECT_EQ(std::vector<UINT>(ids.end() - static_cast<long>(r.tail.size()), ids.end()), r.tail);
        EXPECT_EQ(live_window_count(), 0u);
    }
}

TEST_F(window_objects, creation_failures_set_the_last_error) {
    EXPECT_EQ(CreateWindowExW(0, L"no such class", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    recording_class windows;
    // The injected fault strikes before any message is sent, so the window procedure never learns
    // of the attempt.
    faults::fail_next("CreateWindowExW", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(windows.create(), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_TRUE(windows.take().empty());
}

TEST_F(window_objects, a_class_atom_names_its_class) {
    recording_class windows;
    HWND window = CreateWindowExW(0, MAKEINTATOM(windows.atom()), L"", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
}

TEST_F(window_objects, a_destroyed_handle_stays_dead_and_is_never_reused) {
    recording_class windows;
    HWND first = windows.create();
    windows.take();
    EXPECT_TRUE(DestroyWindow(first));
    EXPECT_EQ(windows.take_ids(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(first));
    // Each call on the dead handle must fail by itself; the handle is not quietly treated as null
    // or as another window.
    RECT rect;
    EXPECT_FALSE(GetClientRect(first, &rect));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageW(first, WM_USER, 0, 0));
    EXPECT_FALSE(InvalidateRect(first, nullptr, FALSE));
    HWND second = windows.create();
    // A new window gets a different handle even though the first is free, so a stale handle cannot
    // come to mean the new window.
    EXPECT_NE(second, first);
    EXPECT_TRUE(IsWindow(second));
}

TEST_F(window_objects, destroying_the_active_window_deactivates_it_first) {
    recording_class windows;
    HWND window = windows.create();
    // Showing the window makes it active and focused; without this step there would be nothing to
    // deactivate on destruction.
    ShowWindow(window, SW_SHOW);
    windows.take();
    DestroyWindow(window);
    EXPECT_EQ(windows.take_ids(),
              (std::vector<UINT>{WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(window_objects, alt_f4_becomes_a_close_that_destroys_an_unhandled_window) {
    recording_class windows;
    HWND window = windows.create();
    windows.take();
    SendMessageW(window, WM_SYSKEYDOWN, VK_F4, 0x003E0001);  // no context bit: nothing
    EXPECT_EQ(windows.take_ids(), std::vector<UINT>{WM_SYSKEYDOWN});
    // Differs from the first key press only by 0x20000000, bit 29, which says that Alt is held.
    // The default procedure then turns the key into WM_SYSCOMMAND, that into WM_CLOSE, and the
    // close into destruction.
    SendMessageW(window, WM_SYSKEYDOWN, VK_F4, 0x203E0001);
    const auto ids = windows.take_ids();
    // Only the first three messages are compared, since those of the destruction follow them.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ((std::vector<UINT>(ids.begin(), ids.begin() + 3)),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(window_objects, the_frame_surrounds_the_stored_client_area) {
    RECT rect{0, 0, 1024, 768};
    ASSERT_TRUE(AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0));
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{-8, -31, 1032, 776}));
    recording_class windows;
    // The frame takes 8 on the left, right and bottom and 31 on top, so the client is 1040 - 16 =
    // 1024 wide and 807 - 39 = 768 high.
    HWND window = windows.create(0, 0, 1040, 807);
    GetClientRect(window, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.right, rect.bottom}), (std::vector<LONG>{1024, 768}));
    GetWindowRect(window, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{0, 0, 1040, 807}));
    // A popup has no frame; the client stays, so the window rectangle shrinks to it.
    EXPECT_EQ(SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP)),
              static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
    // The client area stays at (8, 31) on the screen, so without a frame the window ends at 8 +
    // 1024 = 1032 and 31 + 768 = 799.
    GetWindowRect(window, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{8, 31, 1032, 799}));
    // With no frame, the maximized client area covers the whole 1920x1080 desktop.
    ShowWindow(window, SW_MAXIMIZE);
    GetClientRect(window, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.right, rect.bottom}), (std::vector<LONG>{1920, 1080}));
    EXPECT_TRUE(IsZoomed(window));
}

TEST_F(window_objects, sizes_are_clamped_to_the_desktop_unless_changing_is_not_sent) {
    recording_class windows;
    // The largest window is the desktop plus the frame: 1920 + 16 = 1936 by 1080 + 39 = 1119.
    HWND window = windows.create(100, 100, 4000, 3000);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.right - rect.left, rect.bottom - rect.top}),
              (std::vector<LONG>{1936, 1119}));
    // The limit is applied in the WM_WINDOWPOSCHANGING step, so the flag that skips this message
    // also lets the oversized window through. The same request without the flag is clamped again
    // below.
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 4000, 3000, SWP_NOSENDCHANGING));
    GetWindowRect(window, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{0, 0, 4000, 3000}));
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 4000, 3000, 0));
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, 1936);
    // A size below the limit is kept as asked: 100 + 800 = 900 and 100 + 600 = 700.
    HWND small = windows.create(100, 100, 800, 600);
    GetWindowRect(small, &rect);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{100, 100, 900, 700}));
}

TEST_F(window_objects, set_window_pos_reports_the_new_size_and_place) {
    recording_class windows;
    HWND window = windows.create();
    windows.take();
    // WM_SIZE and WM_MOVE report the client area, not the window: 216 - 16 = 200 by 189 - 39 =
    // 150, placed at 10 + 8 = 18 and 20 + 31 = 51.
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 10, 20, 216, 189, 0));
    const auto messages = windows.take();
    std::vector<UINT> ids;
    for (const auto& m : messages) ids.push_back(m.message);
    EXPECT_EQ(ids, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED,
                                      WM_SIZE, WM_MOVE}));
    EXPECT_EQ(messages[3].w_param, SIZE_RESTORED);
    EXPECT_EQ(messages[3].l_param, MAKELPARAM(200, 150));
    EXPECT_EQ(messages[4].l_param, MAKELPARAM(18, 51));
    faults::fail_next("SetWindowPos", ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SetWindowPos(window, HWND_TOP, 0, 0, 1, 1, 0));
}

TEST_F(window_objects, showing_and_hiding_send_their_messages_once) {
    recording_class windows;
    HWND window = windows.create();
    windows.take();
    // ShowWindow returns whether the window was visible before, not whether it succeeded, so the
    // first show gives false.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    const auto shown = windows.take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().message, WM_SHOWWINDOW);
    EXPECT_EQ(shown.front().w_param, WPARAM{TRUE});
    // A zero l_param marks a change caused by a ShowWindow call.
    EXPECT_EQ(shown.front().l_param, 0);
    std::vector<UINT> ids;
    for (const auto& m : shown) ids.push_back(m.message);
    EXPECT_EQ(ids, (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED,
                                      WM_SIZE, WM_MOVE}));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    // The window is already visible, so nothing changes and no message is sent.
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(windows.take().empty());
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    // Hiding the active window also takes activation and focus from it.
    EXPECT_EQ(windows.take_ids(), (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(ShowWindow(window, SW_HIDE));
}

TEST_F(window_objects, window_long_values_keep_what_was_set) {
    recording_class windows;
    HWND window = windows.create();
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE), static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
    // The setter returns the previous value, which is 0 for user data never set.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 42);
    // 7 is no known index, and the window reserves no extra bytes to read there; the 0 is told
    // from a stored 0 by the last error.
    EXPECT_EQ(GetWindowLongPtrW(window, 7), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(window_objects, the_owner_of_a_window_is_this_thread_and_process) {
    recording_class windows;
    HWND window = windows.create();
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(window, &process), GetCurrentThreadId());
    EXPECT_EQ(process, static_cast<DWORD>(::getpid()));
    HWND foreign = foreign_window_for_tests(1234);
    EXPECT_EQ(GetWindowThreadProcessId(foreign, &process), 1234u);
    EXPECT_EQ(process, 1234u);
    // A null window gives thread 0 and also overwrites the process id, which still held 1234 from
    // the call above.
    EXPECT_EQ(GetWindowThreadProcessId(nullptr, &process), 0u);
    EXPECT_EQ(process, 0u);
}

TEST_F(window_objects, a_broadcast_reaches_this_threads_windows_before_the_observer) {
    recording_class windows;
    HWND hidden = windows.create();
    windows.take();
    const UINT message = RegisterWindowMessageW(L"VyreWindowsBroadcast");
    bool observed_after_window = false;
    // The observer looks at the window's record while it runs: if the window had not yet received
    // the broadcast, take() would be empty and the flag would stay false.
    set_broadcast_observer([&](const broadcast_message&) { observed_after_window = !windows.take().empty(); });
    EXPECT_TRUE(SendNotifyMessageW(HWND_BROADCAST, message, 1, 2));
    // The observer refers to locals of this test and must not outlive them.
    set_broadcast_observer({});
    EXPECT_TRUE(observed_after_window);
    EXPECT_EQ(DefWindowProcW(hidden, message, 1, 2), 0);
}

TEST_F(window_objects, headless_mode_may_be_chosen_again) {
    // Choosing the mode again must be harmless, as it is a setting for the process and not for one
    // window.
    EXPECT_NO_THROW(use_headless_windows());
    EXPECT_TRUE(headless_windows());
}

} // namespace
} // namespace win32::testing
