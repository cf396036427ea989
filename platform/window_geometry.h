#pragma once
// Where windows are and whether they are shown. The client rectangle is the stored truth;
// the window rectangle is the client inflated by a virtual frame of the current style (8
// pixels left, right and bottom and 31 on top with a caption, none for a plain popup), so
// changing the style changes the window rectangle and keeps the client. On a display every
// change reaches the server before the call returns.
#include "platform/window_types.h"

namespace win32 {

// The window rectangle for a client rectangle and style (menus are not drawn: `menu` adds
// nothing).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
// (0, 0, width, height) of the client area.
BOOL GetClientRect(HWND window, RECT* rect);
// The window rectangle on the screen.
BOOL GetWindowRect(HWND window, RECT* rect);
// Moves and sizes the window (an outer rectangle): WM_WINDOWPOSCHANGING unless
// SWP_NOSENDCHANGING (the default procedure clamps the size there), then the server, then
// WM_WINDOWPOSCHANGED (the default procedure sends WM_SIZE and WM_MOVE). HWND_TOP raises.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height,
                  UINT flags);
// SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_SHOWNA, SW_SHOWNOACTIVATE, SW_MAXIMIZE, SW_MINIMIZE,
// SW_SHOWMINIMIZED and SW_HIDE. Showing: WM_SHOWWINDOW(TRUE), for SW_MAXIMIZE the nearest
// monitor as window rectangle, the server window mapped (waiting for the server), the
// window activated, WM_WINDOWPOSCHANGED. Hiding: WM_SHOWWINDOW(FALSE), unmapped,
// deactivated. Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
// A fixed handle whose rectangles are the primary monitor's.
HWND GetDesktopWindow();

namespace detail {
// The default limits of WM_GETMINMAXINFO: a maximised window covers the primary monitor,
// and tracking stops at the monitor plus the frame.
MINMAXINFO default_min_max(DWORD style);
// The size clamp of the default WM_WINDOWPOSCHANGING.
void clamp_window_pos(HWND window, WINDOWPOS* position);
// The default WM_WINDOWPOSCHANGED: WM_SIZE (kind from the show state) and WM_MOVE.
void send_size_and_move(HWND window, const WINDOWPOS* position);
// The client rectangle the server reported; sends WM_WINDOWPOSCHANGED when it changed.
void server_configured(HWND window, const RECT& client);
// The server (or a user) hid or minimised the window.
void server_unmapped(HWND window);
void server_mapped(HWND window);
void server_minimised(HWND window);
} // namespace detail

} // namespace win32
