#pragma once
// Update regions and painting. A window's update region is kept as its bounding box, the
// only thing callers read of it. WM_PAINT is never queued: it is made for the first visible
// window of the thread with a non-empty region whenever nothing else waits, and keeps
// coming until the region is validated (BeginPaint, ValidateRect, or the default WM_PAINT).
#include "platform/window_types.h"

namespace win32 {

namespace detail {
struct window_record;
}

// `rect` null: the whole client area. `window` null: every window of the calling thread.
// The erase flag stays set once set, until BeginPaint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// The region's box in client coordinates (empty when there is none); TRUE when it is not
// empty. With `erase` TRUE a pending erase is done first (WM_ERASEBKGND).
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_ERASEBKGND when the erase flag is set, fills rcPaint and fErase and validates
// the region. Returns a non-null pseudo device context for every live window.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

namespace detail {
// Unions a client rectangle into the update region. Callers hold window_lock().
void invalidate(window_record& record, const RECT& rect, bool erase);
void invalidate_client(window_record& record, bool erase);
// The first visible window of the thread that needs painting, or null.
HWND window_to_paint(DWORD thread);
} // namespace detail

} // namespace win32
