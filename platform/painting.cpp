/*
 * Tracks what each window still has to repaint as one bounding box and one erase flag in its
 * window record. Invalidation clips a rectangle to the client area and grows the box;
 * window_to_paint finds a window whose box is not empty, and BeginPaint hands the box over and
 * empties it. Both fields are read and written under window_lock(), which these functions give up
 * before a window procedure runs.
 */
#include "platform/painting.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/threads.h"
#include "platform/window_constants.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

RECT client_box(const detail::window_record& record) {
    return {0, 0, detail::width_of(record.client), detail::height_of(record.client)};
}

RECT intersect(const RECT& a, const RECT& b) {
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return detail::is_empty(result) ? RECT{} : result;
}

// An empty box is skipped, not merged: joining {} with {50,50,60,60} edge by edge would give
// {0,0,60,60}. Two distant boxes also take in the space between them.
RECT unite(const RECT& a, const RECT& b) {
    if (detail::is_empty(a)) {
        return b;
    }
    if (detail::is_empty(b)) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The pseudo context is the window handle's own value, so nothing is allocated and EndPaint has
// nothing to release.
HDC context_of(HWND window) { return reinterpret_cast<HDC>(window); }

// Performs a pending erase: TRUE in fErase when the window left the background to be drawn.
bool erase_background(HWND window) {
    bool pending = false;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        pending = record && record->erase;
        // Cleared before the message goes out, so an erase requested by the handler itself stays
        // pending instead of being lost.
        if (pending) {
            record->erase = false;
        }
    }
    if (!pending) {
        return false;
    }
    // A zero answer from the procedure means it did not draw the background, which BeginPaint
    // passes on as fErase.
    return detail::call_procedure(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(context_of(window)),
                                  0) == 0;
}

} // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    std::lock_guard guard(detail::window_lock());
    if (window == nullptr) {
        const DWORD thread = GetCurrentThreadId();
        for (auto& [handle, record] : detail::state().windows) {
            if (record->alive && record->thread == thread) {
                // A given rectangle is read in each window's own client coordinates and clipped to
                // that window.
                detail::invalidate(*record, rect != nullptr ? *rect : client_box(*record), erase);
            }
        }
        return TRUE;
    }
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return FALSE;
    }
    detail::invalidate(*record, rect != nullptr ? *rect : client_box(*record), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return FALSE;
    }
    // A box cannot lose a part of itself; only a rectangle covering it validates it.
    if (rect == nullptr || contains(*rect, record->update)) {
        // The erase flag is left as it is.
        record->update = {};
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
    // Done before the box is read, so the result includes whatever the erase handler invalidated.
    if (erase != FALSE) {
        erase_background(window);
    }
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = record->update;
    }
    return detail::is_empty(record->update) ? FALSE : TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool erase = erase_background(window);
    std::lock_guard guard(detail::window_lock());
    // Looked up only now, because the WM_ERASEBKGND handler may have destroyed the window.
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    paint->hdc = context_of(window);
    paint->fErase = erase ? TRUE : FALSE;
    paint->rcPaint = record->update;
    // Invalidations made while the caller paints start a new box and so lead to another paint.
    record->update = {};
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

namespace detail {

void invalidate(window_record& record, const RECT& rect, bool erase) {
    // In a 100x80 client area, {90,70,200,200} becomes {90,70,100,80}. A rectangle wholly outside
    // changes neither the box nor the erase flag.
    const RECT clipped = intersect(rect, client_box(record));
    if (is_empty(clipped)) {
        return;
    }
    record.update = unite(record.update, clipped);
    record.erase = record.erase || erase;
}

void invalidate_client(window_record& record, bool erase) {
    invalidate(record, client_box(record), erase);
}

HWND window_to_paint(DWORD thread) {
    std::lock_guard guard(window_lock());
    for (const auto& [handle, record] : state().windows) {
        // Hidden windows keep their box and qualify once they are visible.
        if (record->alive && record->visible && record->thread == thread &&
            !is_empty(record->update)) {
            return handle;
        }
    }
    return nullptr;
}

} // namespace detail

} // namespace win32
