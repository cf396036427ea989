/*
 * Keeps the cursor's show counter and switches leave tracking on window records. The counter is a
 * lone atomic, while a window record is changed under the window lock. ShowCursor tells the
 * display backend only when the cursor passes between shown and hidden.
 */
#include "platform/cursor.h"

#include <atomic>

#include "platform/errors.h"
#include "platform/window_constants.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

std::atomic<int> g_counter{0};
std::atomic<unsigned> g_track_calls{0};

void apply_to_server(bool hidden) {
    if (detail::window_backend* server = detail::chosen_backend()) {
        server->set_cursor_hidden(hidden);
    }
}

} // namespace

int ShowCursor(BOOL show) {
    const int now = show != FALSE ? ++g_counter : --g_counter;
    // Only the crossings between 0 and -1 change what the server shows.
    if (now == -1 && show == FALSE) {
        // Two hides from 0 give -1 and -2, and only the first gets here; of two shows after them,
        // only the second, from -1 to 0, shows the cursor again.
        apply_to_server(true);
    } else if (now == 0 && show != FALSE) {
        apply_to_server(false);
    }
    return now;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window_or_error(track->hwndTrack);
    if (!record) {
        return FALSE;
    }
    // Without TME_LEAVE the record stays as it is, yet the call still succeeds and is counted.
    if ((track->dwFlags & TME_LEAVE) != 0) {
        record->leave_tracking = (track->dwFlags & TME_CANCEL) == 0;
    }
    ++g_track_calls;
    return TRUE;
}

void mouse_event(DWORD, DWORD, DWORD, DWORD, ULONG_PTR) {}

int cursor_counter() { return g_counter.load(); }

void reset_cursor_counter() {
    g_counter = 0;
    apply_to_server(false);
}

unsigned track_mouse_event_calls() { return g_track_calls.load(); }

namespace detail {

bool cursor_hidden() { return g_counter.load() < 0; }

} // namespace detail

} // namespace win32
