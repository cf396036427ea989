#pragma once
// One Win32 window, whose every message goes to a handler (the event builder). The window
// is bound to its handler while CreateWindowExW runs, through a creation hook, so the first
// messages already reach it; no exception ever leaves the window procedure or the hook.
#include <map>
#include <memory>
#include <optional>

#include "player/ui/native_message.h"
#include "player/ui/window_class.h"

namespace player::ui {

class native_window {
public:
    // Creates the window (WS_OVERLAPPEDWINDOW, "Qorvex Workload") with the outer rectangle
    // given; a window larger than the desktop keeps its size, placed at (0, 0). Raises
    // vyre::win32_error naming the failed call ("RegisterClassEx", "SetWindowsHookEx",
    // "CreateWindowEx", "SetWindowPos"); a failure leaves no window, hook or new class.
    native_window(int x, int y, int width, int height, win32::HICON icon,
                  native_window_message_handler& handler);
    ~native_window();
    native_window(const native_window&) = delete;
    native_window& operator=(const native_window&) = delete;

    win32::HWND handle() const { return m_hwnd; }
    void attach_handle(win32::HWND window);

    static win32::LRESULT window_procedure(win32::HWND window, win32::UINT message,
                                           win32::WPARAM w_param, win32::LPARAM l_param);
    static win32::LRESULT creation_hook(int code, win32::WPARAM w_param, win32::LPARAM l_param);

    // How many windows the handle map holds; for tests.
    static std::size_t mapped_window_count();

private:
    void create(int x, int y, int width, int height);
    void keep_requested_size(int width, int height);
    void release();

    native_window_message_handler* m_handler;
    std::optional<std::map<win32::HWND, native_window*>::iterator> m_map_position;
    std::shared_ptr<window_class> m_class;
    win32::HWND m_hwnd = nullptr;
};

} // namespace player::ui
