#pragma once
// Top-level windows: creation and destruction, their procedure, the default procedure and
// the window's long values. A window is a record of the layer; on a display it also has a
// server window of its client area. Handles are never reused, so a stale handle never
// names a newer window: calls on a destroyed window fail with ERROR_INVALID_WINDOW_HANDLE.
#include <cstddef>

#include "platform/window_types.h"
#include "platform/xcb_window.h"

namespace win32 {

// Makes a top-level window of the class `class_name` (a name or MAKEINTATOM(atom)); x, y,
// width and height are the outer rectangle. In order: the thread's WH_CBT hooks
// (HCBT_CREATEWND; non-zero cancels), WM_GETMINMAXINFO (the size is clamped to the maximum
// tracking size, by default the desktop plus the frame), WM_NCCREATE (FALSE aborts),
// WM_NCCALCSIZE, WM_CREATE (-1 aborts), then the unmapped server window. Returns null with
// the last error set: ERROR_CANNOT_FIND_WND_CLASS, ERROR_NOT_ENOUGH_MEMORY when the server
// refuses the window, ERROR_INVALID_PARAMETER for a parent (only top-level windows are
// served).
HWND CreateWindowExW(DWORD ex_style, const wchar_t* class_name, const wchar_t* window_name,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* parameter);
// Deactivates the window, sends WM_DESTROY and WM_NCDESTROY and destroys its server window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// A direct call of the window's procedure, on the window's own thread.
LRESULT SendMessageW(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
// WM_NCCREATE: TRUE. WM_CLOSE: DestroyWindow. Alt+F4 (WM_SYSKEYDOWN VK_F4, bit 29): sends
// WM_SYSCOMMAND SC_CLOSE, which sends WM_CLOSE. WM_PAINT: BeginPaint and EndPaint.
// WM_ACTIVATE (active): SetFocus. WM_WINDOWPOSCHANGING: the size clamp. WM_WINDOWPOSCHANGED:
// WM_SIZE and WM_MOVE. WM_NCCALCSIZE (FALSE): the window rectangle becomes the client's.
// Anything else: 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM w_param, LPARAM l_param);

// GWL_STYLE, GWL_EXSTYLE and GWLP_USERDATA; both return the old value.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);

// The owner thread; *process_id gets the owner process (another client's window: its
// _NET_WM_PID, which also stands in for the unknown thread). 0 for an unknown handle.
DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id);

// Runs every later window without a display, whether or not one is reachable; host
// notifications still reach a reachable display. Must come before the first window on a
// display (std::logic_error otherwise); a repeat while headless does nothing. Without
// DISPLAY, or when it cannot be opened, windows are headless anyway.
void use_headless_windows();
bool headless_windows();

// The X window of the client area and the connection it lives on, for a Vulkan surface;
// {nullptr, 0} for a headless or dead window.
xcb_window_handle x11_window_of(HWND window);

// How many windows are alive, process-wide; for tests.
std::size_t live_window_count();

namespace detail {
// Someone else destroyed the server window: WM_DESTROY and WM_NCDESTROY, and the handle dies.
void server_destroyed(HWND window);
} // namespace detail

} // namespace win32
