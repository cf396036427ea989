// Native windows and their classes, headless.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/window_layer.h"
#include "player/ui/native_window.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

using native_windows = headless_test;

// Notes each message number and lets a test choose the result. A handler must be declared before
// the windows that use it, so that it outlives the messages sent during their destruction.
class recording_handler : public native_window_message_handler {
public:
    std::vector<std::uint32_t> messages;
    // When unset, or when it returns nullopt, the message falls through to DefWindowProcW. An
    // engaged result is returned as it is, even when it is zero.
    std::function<std::optional<win32::LRESULT>(const native_message&)> answer;

    win32::LRESULT handle_message(const native_message& message) override {
        // Recorded before answer runs, so a message is listed even if answer refuses it or throws.
        messages.push_back(message.message);
        if (answer) {
            if (auto result = answer(message)) return *result;
        }
        return win32::DefWindowProcW(message.hwnd, message.message, message.wparam, message.lparam);
    }
};

// Gives left, top, right and bottom in screen coordinates, as a vector so that one comparison
// covers all four edges.
std::vector<win32::LONG> window_rect(win32::HWND window) {
    win32::RECT r;
    win32::GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

TEST_F(native_windows, windows_with_one_icon_share_a_class_until_the_last_goes) {
    recording_handler handler;
    auto first = std::make_unique<native_window>(0, 0, 200, 100, nullptr, handler);
    auto second = std::make_unique<native_window>(0, 0, 200, 100, nullptr, handler);
    win32::WNDCLASSEXW found;
    // GetClassInfoExW requires the structure's size to be filled in before the call.
    found.cbSize = sizeof found;
    const wchar_t* name = L"player::ui::native_window_0";
    first.reset();
    // The second window still uses the class, so it must survive the first window's end. Both
    // windows pass the same null icon, which is why they share it.
    EXPECT_TRUE(win32::GetClassInfoExW(win32::GetModuleHandleW(nullptr), name, &found));
    second.reset();
    EXPECT_FALSE(win32::GetClassInfoExW(win32::GetModuleHandleW(nullptr), name, &found));
    // Read straight after the failed lookup, because another API call in between could replace the
    // thread's last error.
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(native_windows, the_first_messages_already_reach_the_handler) {
    recording_handler handler;
    native_window window(0, 0, 200, 100, nullptr, handler);
    // These messages are sent while CreateWindowExW is still running, before the caller has a
    // handle. The handler can only see them if the new window is tied to its object during
    // creation, and the exact list also shows that none is lost or delivered twice.
    EXPECT_EQ(handler.messages,
              (std::vector<std::uint32_t>{win32::WM_GETMINMAXINFO, win32::WM_NCCREATE,
                                          win32::WM_NCCALCSIZE, win32::WM_CREATE}));
    EXPECT_TRUE(win32::IsWindow(window.handle()));
    EXPECT_EQ(native_window::mapped_window_count(), 1u);
}

TEST_F(native_windows, a_refused_creation_throws_and_leaves_nothing) {
    recording_handler handler;
    handler.answer = [](const native_message& m) -> std::optional<win32::LRESULT> {
        // Returning FALSE from WM_NCCREATE makes CreateWindowExW fail with a null handle. Other
        // messages keep their default handling.
        if (m.message == win32::WM_NCCREATE) return win32::FALSE;
        return std::nullopt;
    };
    try {
        native_window window(0, 0, 200, 100, nullptr, handler);
        ADD_FAILURE() << "no error";
    } catch (const vyre::win32_error& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("CreateWindowEx failed")) << error.what();
    }
    // The constructor threw, so no destructor runs for the window object. The constructor itself
    // has to undo the mapping, the hook and the window, and these counts check each one.
    EXPECT_EQ(native_window::mapped_window_count(), 0u);
    EXPECT_EQ(win32::detail::installed_hook_count(), 0u);
    EXPECT_EQ(win32::live_window_count(), 0u);
}

TEST_F(native_windows, a_window_larger_than_the_desktop_keeps_its_size_at_the_origin) {
    recording_handler handler;
    native_window large(100, 100, 4000, 3000, nullptr, handler);
    // At 4000 by 3000 the requested position (100, 100) is given up for the origin, while the full
    // size is kept.
    EXPECT_EQ(window_rect(large.handle()), (std::vector<win32::LONG>{0, 0, 4000, 3000}));
    native_window fitting(100, 100, 800, 600, nullptr, handler);
    // A window that fits stays where it was asked to be: the right edge is 100 + 800 = 900 and the
    // bottom edge 100 + 600 = 700.
    EXPECT_EQ(window_rect(fitting.handle()), (std::vector<win32::LONG>{100, 100, 900, 700}));
}

TEST_F(native_windows, messages_without_a_window_get_the_default) {
    // The handle is made up and belongs to no native_window, so there is no handler to ask. The
    // result 1 is the default answer to WM_NCCREATE, which lets a creation go on.
    EXPECT_EQ(native_window::window_procedure(reinterpret_cast<win32::HWND>(std::uintptr_t{0x7777}),
                                              win32::WM_NCCREATE, 0, 0),
              1);
}

TEST_F(native_windows, no_exception_leaves_the_window_procedure) {
    recording_handler handler;
    native_window window(0, 0, 200, 100, nullptr, handler);
    // Set only after construction, because a throw during the creation messages would test a
    // failed creation instead.
    handler.answer = [](const native_message&) -> std::optional<win32::LRESULT> {
        throw std::runtime_error("boom");
    };
    vyre::graphics::testing::log_capture log;
    // The exception is caught and logged inside the window procedure, and the sender just receives
    // 0. The log is compared while the window still exists, since its destruction sends further
    // messages to the same throwing handler.
    EXPECT_EQ(win32::SendMessageW(window.handle(), win32::WM_USER, 0, 0), 0);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"Preventing exception from leaving window procedure: boom"});
}

// Makes one system call at a time fail and checks that the error names that call and that
// everything set up before it is taken down again. A later row has more to undo: a SetWindowPos
// failure comes when the window already exists.
TEST_F(native_windows, failures_name_their_call_and_leave_no_window_hook_or_class) {
    struct row {
        const char* call;
        win32::DWORD code;
        // A prefix of the expected message, so text after it is not compared. The CreateWindowExW
        // row also pins the system's description of the error code.
        std::string text;
    };
    const row rows[] = {
        {"RegisterClassExW", win32::ERROR_INVALID_PARAMETER, "RegisterClassEx failed"},
        {"SetWindowsHookExW", win32::ERROR_INVALID_PARAMETER, "SetWindowsHookEx failed"},
        {"CreateWindowExW", win32::ERROR_NOT_ENOUGH_MEMORY,
         "CreateWindowEx failed: " + vyre::system_message(win32::ERROR_NOT_ENOUGH_MEMORY)},
        {"SetWindowPos", win32::ERROR_INVALID_PARAMETER, "SetWindowPos failed"},
    };
    for (const row& r : rows) {
        recording_handler handler;
        win32::faults::fail_next(r.call, r.code);
        try {
            // The rows share one oversized window, and construction has to reach the call named in
            // the row for the error to appear.
            native_window window(0, 0, 4000, 3000, nullptr, handler);
            ADD_FAILURE() << r.call << ": no error";
        } catch (const vyre::win32_error& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(r.text)) << error.what();
        }
        // Drops a fault that was not used up, so that it cannot hit the checks below or the next
        // row.
        win32::faults::clear();
        EXPECT_EQ(native_window::mapped_window_count(), 0u) << r.call;
        EXPECT_EQ(win32::detail::installed_hook_count(), 0u) << r.call;
        EXPECT_EQ(win32::live_window_count(), 0u) << r.call;
        win32::WNDCLASSEXW found;
        found.cbSize = sizeof found;
        // The class must go as well; one left by an earlier row would be found here under the same
        // name.
        EXPECT_FALSE(win32::GetClassInfoExW(win32::GetModuleHandleW(nullptr),
                                            L"player::ui::native_window_0", &found))
            << r.call;
    }
}

} // namespace
} // namespace player::ui::testing
