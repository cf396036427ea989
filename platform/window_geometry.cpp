/*
 * Moves, sizes, shows and hides windows by changing the window record first, then the server
 * window, and then telling the window procedure. Program calls enter through SetWindowPos and
 * ShowWindow, while changes that start on the server enter through the server_ functions; both
 * meet in WM_WINDOWPOSCHANGED, from which send_size_and_move derives WM_SIZE and WM_MOVE. The
 * records are shared state guarded by window_lock. Each step copies what it needs under the lock
 * and releases it before calling a window procedure or the backend, and it looks the window up
 * again afterwards, because a procedure may have destroyed it.
 */
#include "platform/window_geometry.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/focus.h"
#include "platform/monitors.h"
#include "platform/painting.h"
#include "platform/window_constants.h"
#include "platform/window_objects.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

// Compared by value in read_rect before any record is looked up. It is const because a
// reinterpret_cast cannot appear in a constant expression.
const HWND k_desktop = reinterpret_cast<HWND>(std::uintptr_t{0x10010});

// Builds the outer rectangle as position plus size. With a caption, a client of (100, 100, 740,
// 580) gives x 92, y 69, cx 656, cy 519. Call it with the lock held, as it reads the record.
WINDOWPOS position_of(HWND window, const detail::window_record& record, UINT flags) {
    const RECT outer = detail::outer_of(record.client, record.style);
    return {window, HWND_TOP, outer.left, outer.top, detail::width_of(outer),
            detail::height_of(outer), flags};
}

// Sends WM_WINDOWPOSCHANGED with the window's present rectangle.
void announce_position(HWND window, UINT flags) {
    // Lives on this stack frame, so the pointer in lParam is good only while the procedure runs.
    WINDOWPOS position;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        if (!record) {
            return;
        }
        position = position_of(window, *record, flags);
    }
    detail::call_procedure(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// Applies a new client rectangle; returns whether the server must follow.
bool set_client(HWND window, const RECT& client) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window(window);
    if (!record) {
        return false;
    }
    // Only a change of size spoils the contents; a pure move keeps them and invalidates nothing.
    // The comparison has to come before the new rectangle is stored.
    const bool resized = detail::width_of(client) != detail::width_of(record->client) ||
                         detail::height_of(client) != detail::height_of(record->client);
    record->client = client;
    if (resized && record->visible) {
        detail::invalidate_client(*record, true);
    }
    return record->has_server_window;
}

// Pushes the stored client rectangle to the server. It reads the record afresh instead of taking a
// rectangle from the caller, so the server gets the latest one, and it does nothing for a window
// that is gone or has no server window.
void follow_on_server(HWND window, bool raise) {
    RECT client;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        if (!record || !record->has_server_window) {
            return;
        }
        client = record->client;
    }
    detail::backend()->configure_window(window, client, raise);
}

// Fills the nearest monitor with the window rectangle, so the frame takes its share and the client
// gets the rest. Only the record changes; show passes it on.
void maximise(detail::window_record& record) {
    // Maximising twice must not overwrite the saved rectangle with the maximised one, or restore
    // would have nothing to go back to.
    if (!record.maximized) {
        record.restore_client = record.client;
    }
    record.client = detail::client_of(detail::nearest_monitor_rect(record.client), record.style);
    record.maximized = true;
    record.minimized = false;
}

// Takes back the saved rectangle only when the window was maximised; otherwise restore_client may
// be stale or never set. A window that was just minimised still has its own client rectangle,
// since minimising leaves it untouched.
void restore(detail::window_record& record) {
    if (record.maximized) {
        record.client = record.restore_client;
    }
    record.maximized = false;
    record.minimized = false;
}

// Maps the server window and, once the backend reports success, marks the record viewable through
// server_mapped, which also hands out focus that was waiting for it.
void map_on_server(HWND window) {
    if (!IsWindow(window)) {
        return;
    }
    bool server_window = false;
    {
        std::lock_guard guard(detail::window_lock());
        server_window = detail::live_window(window)->has_server_window;
    }
    if (server_window && detail::backend()->map_window(window)) {
        detail::server_mapped(window);
    }
}

// Carries out the showing commands. Geometry is settled in the record first, so the messages, the
// server and the painting that follow all see the final rectangle. SW_SHOW, SW_SHOWNA and
// SW_SHOWNOACTIVATE leave the maximised and minimised flags as they are.
BOOL show(HWND window, int command) {
    bool was_visible = false;
    bool geometry_changed = false;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        was_visible = record->visible;
        const RECT before = record->client;
        const bool was_minimised = record->minimized;
        if (command == SW_MAXIMIZE) {
            maximise(*record);
        } else if (command == SW_SHOWNORMAL || command == SW_RESTORE) {
            restore(*record);
        }
        // RECT is four integers of one size without padding, so comparing bytes compares values.
        // The minimised flag counts too: restoring a minimised window can leave the rectangle
        // equal and must still be announced.
        geometry_changed = std::memcmp(&before, &record->client, sizeof before) != 0 ||
                           was_minimised != record->minimized;
    }
    // Nothing to do for a window already shown as asked: no messages, no repaint and no
    // activation.
    if (was_visible && !geometry_changed) {
        return TRUE;
    }
    if (!was_visible) {
        detail::call_procedure(window, WM_SHOWWINDOW, TRUE, 0);
    }
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        // WM_SHOWWINDOW has just run program code, which may have destroyed the window.
        if (!record) {
            return was_visible;
        }
        record->visible = true;
        detail::invalidate_client(*record, true);
    }
    // Before mapping, so a hidden window appears at its new place instead of jumping there.
    if (geometry_changed) {
        follow_on_server(window, true);
    }
    if (!was_visible) {
        map_on_server(window);
    }
    if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
        detail::activate(window);
    }
    // The flags contain neither SWP_NOSIZE nor SWP_NOMOVE, so the default procedure sends both
    // WM_SIZE and WM_MOVE, which gives a newly shown window its first size.
    announce_position(window, SWP_SHOWWINDOW);
    return was_visible ? TRUE : FALSE;
}

// Called only for a visible window, hence the constant TRUE for "was visible before". The
// procedure hears of it while the record still says visible.
BOOL hide(HWND window) {
    detail::call_procedure(window, WM_SHOWWINDOW, FALSE, 0);
    bool server_window = false;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        if (!record) {
            return TRUE;
        }
        // Cleared before the server is asked to unmap: if the server then reports the unmapping,
        // server_unmapped finds the window already hidden and sends no second WM_SHOWWINDOW.
        record->visible = false;
        record->viewable = false;
        server_window = record->has_server_window;
    }
    if (server_window) {
        detail::backend()->unmap_window(window);
    }
    detail::deactivate(window);
    return TRUE;
}

// Changes only the show state, through the same path as a minimise reported by the server. The
// window stays visible in the sense of IsWindowVisible, and an already minimised one gets no
// messages.
BOOL minimise(HWND window) {
    bool was_visible = false;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        was_visible = record->visible;
        if (record->minimized) {
            return was_visible;
        }
    }
    detail::server_minimised(window);
    return was_visible ? TRUE : FALSE;
}

// One flag of a live window's show state; FALSE for any other handle.
BOOL show_state(HWND window, bool detail::window_record::*flag) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window(window);
    return record && (*record).*flag ? TRUE : FALSE;
}

// A rectangle of a live window, or the primary monitor's for the desktop (its client and
// window rectangles alike, the monitor starting at the origin).
template <typename Rectangle>
BOOL read_rect(const char* call, HWND window, RECT* rect, Rectangle of_window) {
    // A taken fault ends the call before any argument is examined.
    if (faults::take(call)) {
        return FALSE;
    }
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window == k_desktop) {
        *rect = detail::primary_monitor_rect();
        return TRUE;
    }
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return FALSE;
    }
    *rect = of_window(*record);
    return TRUE;
}

} // namespace

// Works in place: rect is the client rectangle on entry and the window rectangle on return. The
// two unnamed parameters have no effect.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
    if (faults::take("AdjustWindowRectEx")) {
        return FALSE;
    }
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = detail::outer_of(*rect, style);
    return TRUE;
}

// Client coordinates start at the client's own corner, so a client stored as (100, 100, 740, 580)
// comes back as (0, 0, 640, 480).
BOOL GetClientRect(HWND window, RECT* rect) {
    return read_rect("GetClientRect", window, rect, [](const detail::window_record& record) {
        return RECT{0, 0, detail::width_of(record.client), detail::height_of(record.client)};
    });
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    return read_rect("GetWindowRect", window, rect, [](const detail::window_record& record) {
        return detail::outer_of(record.client, record.style);
    });
}

// Starts from the present rectangle and replaces only the parts the flags do not exclude, so a
// call with SWP_NOSIZE ignores width and height altogether.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height,
                  UINT flags) {
    if (faults::take("SetWindowPos")) {
        return FALSE;
    }
    WINDOWPOS position;
    DWORD style = 0;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window_or_error(window);
        if (!record) {
            return FALSE;
        }
        position = position_of(window, *record, flags);
        position.hwndInsertAfter = insert_after;
        if ((flags & SWP_NOMOVE) == 0) {
            position.x = x;
            position.y = y;
        }
        if ((flags & SWP_NOSIZE) == 0) {
            position.cx = width;
            position.cy = height;
        }
        style = record->style;
    }
    if ((flags & SWP_NOSENDCHANGING) == 0) {
        detail::call_procedure(window, WM_WINDOWPOSCHANGING, 0,
                               reinterpret_cast<LPARAM>(&position));
    }
    // Read from position, not from the parameters, because a WM_WINDOWPOSCHANGING handler may have
    // changed it; that is how the size clamp takes effect.
    const RECT outer{position.x, position.y, position.x + position.cx, position.y + position.cy};
    // set_client stands on the left of || so that it always runs; the order flag only adds a
    // reason to contact the server.
    if (set_client(window, detail::client_of(outer, style)) || (flags & SWP_NOZORDER) == 0) {
        follow_on_server(window, (flags & SWP_NOZORDER) == 0 && insert_after == HWND_TOP);
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(window, SW_SHOWNA);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(window, SW_HIDE);
    }
    // The procedure could also have rewritten the flags; the final message reports those the
    // caller gave.
    position.flags = flags;
    detail::call_procedure(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return TRUE;
}

// Checks the handle and sorts the command. Hiding a hidden window returns FALSE without a message,
// and an unknown command changes nothing.
BOOL ShowWindow(HWND window, int command) {
    bool was_visible = false;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window_or_error(window);
        if (!record) {
            return FALSE;
        }
        was_visible = record->visible;
    }
    switch (command) {
    case SW_HIDE:
        return was_visible ? hide(window) : FALSE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        return minimise(window);
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_RESTORE:
    case SW_MAXIMIZE:
        return show(window, command);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return was_visible ? TRUE : FALSE;
    }
}

BOOL IsWindowVisible(HWND window) { return show_state(window, &detail::window_record::visible); }

BOOL IsIconic(HWND window) { return show_state(window, &detail::window_record::minimized); }

BOOL IsZoomed(HWND window) { return show_state(window, &detail::window_record::maximized); }

HWND GetDesktopWindow() { return k_desktop; }

namespace detail {

// For a captioned window on a 1920 by 1080 monitor the outer rectangle is (-8, -31, 1928, 1088):
// size 1936 by 1119, position (-8, -31). The frame thus lies off the screen and the client covers
// the monitor.
MINMAXINFO default_min_max(DWORD style) {
    const RECT monitor = primary_monitor_rect();
    const RECT outer = outer_of(monitor, style);
    MINMAXINFO limits;
    limits.ptMaxSize = {width_of(outer), height_of(outer)};
    limits.ptMaxPosition = {outer.left, outer.top};
    limits.ptMinTrackSize = {0, 0};
    limits.ptMaxTrackSize = {width_of(outer), height_of(outer)};
    return limits;
}

// Asks the window for its limits through WM_GETMINMAXINFO, starting from the defaults, and then
// forces the size into them. With a largest width of 1936, a request for 3000 becomes 1936.
// Position is left alone, and so is a call that does not resize.
void clamp_window_pos(HWND window, WINDOWPOS* position) {
    if (position == nullptr || (position->flags & SWP_NOSIZE) != 0) {
        return;
    }
    DWORD style = 0;
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        if (!record) {
            return;
        }
        style = record->style;
    }
    MINMAXINFO limits = default_min_max(style);
    call_procedure(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    position->cx = std::clamp<int>(position->cx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
    position->cy = std::clamp<int>(position->cy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
}

void send_size_and_move(HWND window, const WINDOWPOS* position) {
    RECT client;
    WPARAM kind = SIZE_RESTORED;
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        if (!record) {
            return;
        }
        client = record->client;
        // Minimised wins over maximised, as a window can carry both flags.
        kind = record->minimized ? SIZE_MINIMIZED : record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        // A minimised window reports a size of 0 by 0. Only the local copy collapses; the record
        // keeps the rectangle for restoring.
        if (record->minimized) {
            client.right = client.left;
            client.bottom = client.top;
        }
    }
    // Without a position both messages go out.
    const UINT flags = position != nullptr ? position->flags : 0;
    if ((flags & SWP_NOSIZE) == 0) {
        call_procedure(window, WM_SIZE, kind,
                       MAKELPARAM(static_cast<unsigned>(width_of(client)),
                                  static_cast<unsigned>(height_of(client))));
    }
    if ((flags & SWP_NOMOVE) == 0) {
        // The client's corner, not the frame's. Each coordinate is cut to 16 bits, so -8 travels
        // as 0xFFF8 and the receiver must read the words as signed.
        call_procedure(window, WM_MOVE, 0,
                       MAKELPARAM(static_cast<unsigned>(client.left),
                                  static_cast<unsigned>(client.top)));
    }
}

void server_configured(HWND window, const RECT& client) {
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        // A report with the size already stored only updates the position. It keeps the maximised
        // flag, so the server's confirmation of a maximise does not undo it.
        if (!record || (width_of(client) == width_of(record->client) &&
                        height_of(client) == height_of(record->client))) {
            if (record) {
                record->client = client;
            }
            return;
        }
        record->client = client;
        // Someone else sized it: it is no longer the maximised window the layer made.
        record->maximized = false;
    }
    announce_position(window, SWP_NOMOVE | SWP_NOZORDER);
}

void server_unmapped(HWND window) {
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        // Already hidden, for instance by hide, which has sent its own message.
        if (!record || !record->visible) {
            return;
        }
        record->visible = false;
        record->viewable = false;
    }
    call_procedure(window, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
}

// Separates viewable from visible: visible says the window is meant to be shown, viewable that the
// server has mapped it. Focus requests held back until then are issued last, once the flag is set.
void server_mapped(HWND window) {
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        if (!record) {
            return;
        }
        record->viewable = true;
    }
    issue_pending_focus(window);
}

void server_minimised(HWND window) {
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        if (!record || record->minimized) {
            return;
        }
        record->minimized = true;
    }
    // SWP_NOMOVE limits the default handling to WM_SIZE, which carries SIZE_MINIMIZED because the
    // flag was set first.
    announce_position(window, SWP_NOMOVE | SWP_NOZORDER);
    deactivate(window);
}

} // namespace detail

} // namespace win32
