#pragma once
// The narrow seam between the window layer's core, which needs no display, and a display
// server. The core owns every window record and decides every message; a backend only
// carries requests to the server and reports what the server did as neutral events. With
// no backend (headless) the core alone serves every call, and tests feed it events.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_types.h"
#include "platform/xcb_window.h"

namespace win32::detail {

// Modifier and button bits of an event's state, as the X protocol numbers them: the state
// before the event.
inline constexpr unsigned state_shift = 0x0001;
inline constexpr unsigned state_lock = 0x0002;
inline constexpr unsigned state_control = 0x0004;
inline constexpr unsigned state_alt = 0x0008;
inline constexpr unsigned state_num_lock = 0x0010;
inline constexpr unsigned state_button1 = 0x0100;
inline constexpr unsigned state_button2 = 0x0200;
inline constexpr unsigned state_button3 = 0x0400;

// Focus change details and modes (X numbering).
inline constexpr int focus_detail_ancestor = 0;
inline constexpr int focus_detail_virtual = 1;
inline constexpr int focus_detail_inferior = 2;
inline constexpr int focus_detail_nonlinear = 3;
inline constexpr int focus_detail_nonlinear_virtual = 4;
inline constexpr int focus_detail_pointer = 5;
inline constexpr int focus_mode_normal = 0;
inline constexpr int focus_mode_grab = 1;
inline constexpr int focus_mode_ungrab = 2;
inline constexpr int focus_mode_while_grabbed = 3;

enum class backend_event_kind {
    key,             // virtual_key, scan_code, pressed, previously_down, state, time
    button,          // button (1 left, 2 middle, 3 right, 4/5 wheel), pressed, x, y, root, state, time
    motion,          // x, y, state
    leave,           // detail, mode
    focus_in,        // detail, mode
    focus_out,       // detail, mode
    configure,       // rect: the client rectangle on the screen
    map,
    unmap,           // only those the program did not ask for
    expose,          // rect, client coordinates
    delete_request,  // the user asked to close the window
    destroyed,       // only those the program did not ask for
    iconic,          // minimised by a window manager
    root_resize,     // width, height: the display's new size
    connection_lost,
};

struct backend_event {
    backend_event_kind kind = backend_event_kind::map;
    HWND window = nullptr;
    int virtual_key = 0;
    unsigned scan_code = 0;
    bool pressed = false;
    bool previously_down = false;
    int button = 0;
    int x = 0;
    int y = 0;
    int root_x = 0;
    int root_y = 0;
    unsigned state = 0;
    DWORD time = 0;
    int detail = 0;
    int mode = 0;
    RECT rect;
    int width = 0;
    int height = 0;
};

// The window that has the display's input focus, as the server sees it.
struct foreground_window {
    HWND ours = nullptr;            // one of the program's windows
    std::uint32_t foreign = 0;      // else another client's window (server id)
    DWORD process_id = 0;           // its owner's _NET_WM_PID, 0 when unknown
};

class window_backend {
public:
    virtual ~window_backend() = default;

    // Creates the server's window for the client rectangle, unmapped. False on failure.
    virtual bool create_window(HWND window, const RECT& client, const std::wstring& title) = 0;
    virtual void destroy_window(HWND window) = 0;
    // Maps and raises; returns once the server reports the window viewable (true) or the
    // wait ran out (false). Events read meanwhile wait in poll_events.
    virtual bool map_window(HWND window) = 0;
    virtual void unmap_window(HWND window) = 0;
    // Moves and sizes the window and waits until the server has applied it.
    virtual void configure_window(HWND window, const RECT& client, bool raise) = 0;
    // Gives the viewable window the input focus and raises it.
    virtual void focus_window(HWND window) = 0;
    virtual void set_cursor_hidden(bool hidden) = 0;
    virtual foreground_window foreground() = 0;
    // Every event available without waiting, in order.
    virtual void poll_events(std::vector<backend_event>& events) = 0;
    // The descriptor to wait on for further events; -1 once the connection is gone.
    virtual int descriptor() = 0;
    // The display's size.
    virtual RECT screen() = 0;
    virtual xcb_window_handle native(HWND window) = 0;
};

} // namespace win32::detail
