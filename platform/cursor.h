#pragma once
// The mouse cursor and pointer: the show counter, leave tracking and injected motion.
#include "platform/window_types.h"

namespace win32 {

// Moves the process-wide display counter by one up (TRUE) or down and returns the new
// value; the cursor is hidden over the program's windows while the counter is below 0.
int ShowCursor(BOOL show);
// TME_LEAVE arms one WM_MOUSELEAVE for hwndTrack, TME_CANCEL | TME_LEAVE disarms it.
// cbSize must be sizeof(TRACKMOUSEEVENT).
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
// Does nothing: motion injected into the display would move the pointer over windows and
// change the focus that follows it, where Windows only wakes the display.
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extra_info);

// Test seams: the counter, set back to 0, and how many TrackMouseEvent calls succeeded.
int cursor_counter();
void reset_cursor_counter();
unsigned track_mouse_event_calls();

namespace detail {
bool cursor_hidden();
} // namespace detail

} // namespace win32
