#pragma once
// Activation, keyboard focus and the foreground window. The layer keeps the active and the
// focused window and the foreground window itself and sends the messages of every change
// at once, whether or not the server window is viewable yet; the server's focus follows
// once it is (a focus request on an unmapped X window would fail). Focus changes the
// server reports are applied as a difference against this model, so the layer's own
// changes are not reported twice when the server confirms them.
#include <optional>

#include "platform/window_types.h"

namespace win32 {

// WM_ACTIVATE(WA_INACTIVE) to the window that was active, WM_ACTIVATE(WA_ACTIVE) to the new
// one (whose default procedure takes the focus). Returns the previous active window.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// WM_KILLFOCUS to the old window, WM_SETFOCUS to the new; activates the window first when
// it is not active. Returns the previous focus.
HWND SetFocus(HWND window);
HWND GetFocus();
// Activates the window and gives it the server's input focus.
BOOL SetForegroundWindow(HWND window);
// Headless: the model's foreground window. On a display: the window with the server's
// input focus (the root child under the pointer while the focus follows the pointer), as
// one of ours or a handle that stands for another client's window; null for none.
HWND GetForegroundWindow();
// Always TRUE: nothing here steals the foreground.
BOOL LockSetForegroundWindow(UINT lock_code);

// Test seams. A handle that stands for another client's window owned by `process_id`
// (0: unknown). An override of GetForegroundWindow's answer (nullopt: the real answer).
HWND foreign_window_for_tests(DWORD process_id);
void set_foreground_window_for_tests(std::optional<HWND> window);

namespace detail {
// Makes the window active and the foreground, as showing it does.
void activate(HWND window);
// Takes activation and focus from the window (hidden, minimised or destroyed).
void deactivate(HWND window);
// The focus request that waited for the window to become viewable.
void issue_pending_focus(HWND window);
// A focus change the server reported (X detail and mode numbering).
void server_focus_in(HWND window, int detail, int mode);
void server_focus_out(HWND window, int detail, int mode);
// The handle standing for another client's server window.
HWND foreign_window(std::uint32_t server_window, DWORD process_id);
} // namespace detail

} // namespace win32
