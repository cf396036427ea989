// Host notifications on an X display: a second client sees each broadcast as a
// ClientMessage on its own unmapped top-level window. Needs Xvfb; skipped without it.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/window_messages.h"

namespace win32 {
namespace {

// Runs a private Xvfb server for one test and checks what a plain xcb client sees when a
// registered message is broadcast. The display object finds a free display number, starts the
// server and stops it on destruction. The listener must have its window on the server before the
// broadcast is sent, and next_client_message then waits for the event a limited time.
class virtual_display {
public:
    virtual_display() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) {
            return;
        }
        // Starting at 90 plus a part of the process id makes parallel runs begin at different
        // numbers: process 1234 starts at 90+34=124.
        for (int number = 90 + ::getpid() % 200; number < 400; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            m_name = ":" + std::to_string(number);
            m_server = ::fork();
            if (m_server == 0) {
                ::execl("/usr/bin/Xvfb", "Xvfb", m_name.c_str(), "-nolisten", "tcp", "-screen", "0",
                        "64x64x24", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // If exec fails, the child exits and the socket never appears, so the full ten seconds
            // pass before stop() reaps it and running() turns false.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < deadline) {
                if (std::filesystem::exists(socket)) {
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            stop();
            return;
        }
    }
    ~virtual_display() { stop(); }

    bool running() const { return m_server > 0; }
    const std::string& name() const { return m_name; }

private:
    void stop() {
        // The check also guards kill(): a pid of -1 would signal all processes this user may
        // signal. Resetting to -1 makes a second call harmless, as when the destructor follows a
        // failed start.
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
            m_server = -1;
        }
    }

    std::string m_name;
    pid_t m_server = -1;
};

std::optional<xcb_client_message_event_t> next_client_message(xcb_connection_t* connection) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // The queue is emptied before poll(), because xcb may already have read events from the
        // socket, and poll() would not report those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            // The top bit marks events sent by another client, so a sent ClientMessage arrives as
            // 0xA1 and is masked to 0x21.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                // The event is copied into the result before its owner frees it.
                return *reinterpret_cast<xcb_client_message_event_t*>(event);
            }
        }
        pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&watched, 1, 100);
    }
    return std::nullopt;
}

TEST(x11_broadcast, a_top_level_window_of_another_client_receives_the_message) {
    virtual_display display;
    if (!display.running()) {
        GTEST_SKIP() << "Xvfb is not available";
    }
    xcb_connection_t* listener = xcb_connect(display.name().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(listener), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(listener)).data;
    const xcb_window_t window = xcb_generate_id(listener);
    // Unmapped, so it stays a direct child of the root whatever the window manager does.
    xcb_create_window(listener, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const std::string name = "VyreX11TestMessage";
    // Requests on one connection are handled in order, so this reply also shows that the server
    // has dealt with the window creation above.
    auto* atom = xcb_intern_atom_reply(
        listener, xcb_intern_atom(listener, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_atom_t type = atom->atom;
    std::free(atom);
    xcb_flush(listener);

    ::setenv("DISPLAY", display.name().c_str(), 1);
    // DISPLAY points at the private server just for these two calls.
    const UINT message = RegisterWindowMessageW(L"VyreX11TestMessage");
    EXPECT_EQ(SendNotifyMessageW(HWND_BROADCAST, message, static_cast<WPARAM>(-3), 4), TRUE);
    ::unsetenv("DISPLAY");

    const auto received = next_client_message(listener);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->window, window);
    // Both sides agree through the name: the message's name is interned as the atom that types the
    // event.
    EXPECT_EQ(received->type, type);
    EXPECT_EQ(received->format, 32);
    // The event carries 32-bit items, so -3 arrives as its low 32 bits.
    EXPECT_EQ(received->data.data32[0], 0xFFFFFFFDu);
    EXPECT_EQ(received->data.data32[1], 4u);
    xcb_disconnect(listener);
}

} // namespace
} // namespace win32
