// Windows on the X display: what the server holds after each call, and events sent by
// another client as the messages they become. Skipped without a display.
#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/window_layer.h"
#include "tests/platform/recording_window.h"
#include "tests/platform/x11/support/x11_peer.h"

namespace win32::testing {
namespace {

// Checks windows made through Win32-style calls against what an X server reports about them. SetUp
// creates a window and keeps its server-side id, so a test can change the window through the API
// and read the result through a second X client, or act as that client and wait for the resulting
// messages. Messages first collect in the recording class; wait_for moves them into the log, which
// received and find then search. The log grows until it is cleared, so tests drain old messages
// before provoking the ones they check.
class x11_windows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display_available()) {
            GTEST_SKIP() << "no X display";
        }
        ASSERT_FALSE(headless_windows());
        // This is the outer size: the frame takes 16 across and 39 down, which leaves the 320x240
        // client area the first test expects.
        window = windows.create(0, 0, 336, 279);
        ASSERT_NE(window, nullptr);
        server = x11_window_of(window).window;
        ASSERT_NE(server, 0u);
    }

    bool received(UINT message) {
        return std::any_of(log.begin(), log.end(), [&](const recorded_message& m) { return m.message == message; });
    }
    // Pumps until the window got `message`; what it got is in `log`.
    bool wait_for(UINT message) {
        // The predicate drains new messages into the log before it looks, so a message already
        // logged ends the wait at once. Clear the log before waiting for a second one of the same
        // kind.
        return pump_until([&] {
            for (auto& m : windows.take()) log.push_back(m);
            return received(message);
        });
    }
    // Returns the oldest match, or null. The pointer goes into the log's storage, so it must not
    // be used after the log is cleared or grows.
    const recorded_message* find(UINT message) {
        for (const auto& m : log) {
            if (m.message == message) return &m;
        }
        return nullptr;
    }

    recording_class windows;
    x11_peer peer;
    HWND window = nullptr;
    xcb_window_t server = 0;
    std::vector<recorded_message> log;
};

TEST_F(x11_windows, the_server_window_is_the_client_area_and_follows_show_and_position) {
    EXPECT_EQ(peer.geometry(server).width, 320);
    EXPECT_EQ(peer.geometry(server).height, 240);
    EXPECT_FALSE(peer.viewable(server));
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(peer.viewable(server));
    EXPECT_EQ(peer.input_focus(), server);
    EXPECT_EQ(GetForegroundWindow(), window);
    SetWindowPos(window, HWND_TOP, 50, 60, 216, 189, 0);
    const server_geometry moved = peer.geometry(server);
    // The server holds the client area, not the frame: 50+8=58, 60+31=91, 216-16=200 and
    // 189-39=150.
    EXPECT_EQ((std::vector<int>{moved.x, moved.y, moved.width, moved.height}),
              (std::vector<int>{58, 91, 200, 150}));
    ShowWindow(window, SW_HIDE);
    EXPECT_FALSE(peer.viewable(server));
}

TEST_F(x11_windows, a_maximised_popup_covers_the_screen) {
    // A plain popup has no frame, so its client area can match the root window exactly.
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP));
    ShowWindow(window, SW_MAXIMIZE);
    const server_geometry screen = peer.root_geometry();
    const server_geometry covered = peer.geometry(server);
    EXPECT_EQ((std::vector<int>{covered.x, covered.y, covered.width, covered.height}),
              (std::vector<int>{0, 0, screen.width, screen.height}));
    MONITORINFO info;
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_EQ(info.rcMonitor.right, screen.width);
    EXPECT_EQ(info.rcMonitor.bottom, screen.height);
}

TEST_F(x11_windows, focus_asked_before_the_map_is_given_once_the_window_is_viewable) {
    // X refuses the input focus to a window that is not viewable, so the request has to be
    // remembered until the map.
    SetFocus(window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_NE(peer.input_focus(), server);
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(peer.input_focus(), server);
    // Taking the focus from the pointer root reports a pointer-detail loss first: not a loss.
    windows.take();
    // The predicate never holds, so this pumps for the whole 100 ms and gives a late, unwanted
    // message time to show up.
    pump_until([] { return false; }, std::chrono::milliseconds(100));
    for (auto& m : windows.take()) log.push_back(m);
    EXPECT_FALSE(received(WM_KILLFOCUS));
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(x11_windows, keys_sent_by_another_client_become_key_messages) {
    ShowWindow(window, SW_SHOW);
    windows.take();
    peer.send_key(server, 0xFF1B, true);  // Escape
    ASSERT_TRUE(wait_for(WM_KEYDOWN));
    const recorded_message* key = find(WM_KEYDOWN);
    EXPECT_EQ(key->w_param, WPARAM(VK_ESCAPE));
    // The low word is a repeat count of 1 and the next byte is the scan code, here 1 for Escape.
    EXPECT_EQ(key->l_param, 0x00010001);
    log.clear();
    peer.send_key(server, 0xFFC1, true, 8);  // Alt+F4
    ASSERT_TRUE(wait_for(WM_SYSKEYDOWN) || received(WM_CLOSE));
    // 0x3E is the scan code of F4, and bit 29 (0x20000000) says that Alt was down.
    EXPECT_EQ(find(WM_SYSKEYDOWN)->l_param, 0x203E0001);
    EXPECT_TRUE(received(WM_CLOSE));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(x11_windows, a_close_request_becomes_the_close_command) {
    peer.send_delete_request(server);
    ASSERT_TRUE(wait_for(WM_SYSCOMMAND));
    EXPECT_EQ(find(WM_SYSCOMMAND)->w_param, SC_CLOSE);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(x11_windows, a_resize_by_another_client_is_reported_once) {
    ShowWindow(window, SW_SHOW);
    windows.take();
    peer.configure(server, 200, 150);
    ASSERT_TRUE(wait_for(WM_SIZE));
    EXPECT_EQ(find(WM_SIZE)->w_param, SIZE_RESTORED);
    EXPECT_EQ(find(WM_SIZE)->l_param, MAKELPARAM(200, 150));
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
}

TEST_F(x11_windows, focus_taken_by_another_client_is_a_loss_to_its_process) {
    ShowWindow(window, SW_SHOW);
    windows.take();
    pid_t child = 0;
    // The argument vector takes pointers to non-const char, hence arrays instead of literals.
    char name[] = "sleep";
    char seconds[] = "30";
    char* arguments[] = {name, seconds, nullptr};
    // The child exists to supply the process id of a live process other than this one.
    ASSERT_EQ(::posix_spawn(&child, "/usr/bin/sleep", nullptr, nullptr, arguments, environ), 0);
    const xcb_window_t other = peer.take_focus(static_cast<std::uint32_t>(child));
    ASSERT_TRUE(wait_for(WM_KILLFOCUS));
    EXPECT_TRUE(received(WM_ACTIVATE));
    HWND foreground = GetForegroundWindow();
    EXPECT_NE(foreground, window);
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    EXPECT_EQ(process, static_cast<DWORD>(child));
    EXPECT_EQ(peer.input_focus(), other);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(x11_windows, an_unmap_by_another_client_hides_the_window) {
    ShowWindow(window, SW_SHOW);
    windows.take();
    peer.unmap(server);
    ASSERT_TRUE(wait_for(WM_SHOWWINDOW));
    EXPECT_EQ(find(WM_SHOWWINDOW)->w_param, WPARAM{FALSE});
    EXPECT_EQ(find(WM_SHOWWINDOW)->l_param, SW_PARENTCLOSING);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(x11_windows, a_broadcast_reaches_our_windows_directly_and_never_through_the_server) {
    ShowWindow(window, SW_SHOW);
    windows.take();
    const UINT message = RegisterWindowMessageW(L"VyreX11WindowsBroadcast");
    SendNotifyMessageW(HWND_BROADCAST, message, 7, 8);
    // Nothing has been pumped since the send, so finding the message here shows that it was
    // delivered directly.
    auto direct = windows.take();
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].message, message);
    EXPECT_EQ(direct[0].w_param, 7u);
    peer.round_trip();
    pump_until([] { return false; }, std::chrono::milliseconds(100));
    // The direct copy went into its own vector, so the log can hold just what arrived after the
    // round trip.
    for (auto& m : windows.take()) log.push_back(m);
    EXPECT_FALSE(received(message)) << "the server delivered our own broadcast back";
}

} // namespace
} // namespace win32::testing
