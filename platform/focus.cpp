#include "platform/focus.h"

#include "platform/errors.h"
#include "platform/window_constants.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

// Set while a change reported by the server is applied, so it is not sent back.
thread_local bool t_from_server = false;

struct foreground_override {
    bool set = false;
    HWND window = nullptr;
};

foreground_override& override_answer() {
    static foreground_override instance;
    return instance;
}

void request_server_focus(HWND window) {
    if (t_from_server) {
        return;
    }
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        if (!record || !record->has_server_window) {
            return;
        }
        if (!record->viewable) {
            record->focus_pending = true;
            return;
        }
        record->focus_pending = false;
    }
    detail::backend()->focus_window(window);
}

// Only focus changes between windows count: pointer-root and pointer details, and the
// grab transitions, describe the pointer, not a change of the keyboard's window.
bool counts(int detail, int mode) {
    const bool mode_counts = mode == detail::focus_mode_normal || mode == detail::focus_mode_while_grabbed;
    const bool detail_counts = detail == detail::focus_detail_ancestor ||
                               detail == detail::focus_detail_virtual ||
                               detail == detail::focus_detail_nonlinear ||
                               detail == detail::focus_detail_nonlinear_virtual;
    return mode_counts && detail_counts;
}

} // namespace

HWND SetActiveWindow(HWND window) {
    HWND previous = nullptr;
    {
        std::lock_guard guard(detail::window_lock());
        if (!detail::live_window_or_error(window)) {
            return nullptr;
        }
        auto& model = detail::state();
        previous = model.active;
        if (previous == window) {
            return previous;
        }
        model.active = window;
    }
    if (previous != nullptr) {
        detail::call_procedure(previous, WM_ACTIVATE, WA_INACTIVE,
                               reinterpret_cast<LPARAM>(window));
    }
    detail::call_procedure(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    return previous;
}

HWND GetActiveWindow() {
    std::lock_guard guard(detail::window_lock());
    return detail::state().active;
}

HWND SetFocus(HWND window) {
    HWND previous = nullptr;
    bool active = false;
    {
        std::lock_guard guard(detail::window_lock());
        previous = detail::state().focus;
        if (window != nullptr && !detail::live_window_or_error(window)) {
            return nullptr;
        }
        active = window == nullptr || detail::state().active == window;
    }
    if (!active) {
        // Its default WM_ACTIVATE comes back here and takes the focus.
        SetActiveWindow(window);
    }
    {
        std::lock_guard guard(detail::window_lock());
        auto& model = detail::state();
        if (model.focus == window) {
            return previous;
        }
        previous = model.focus;
        model.focus = window;
    }
    if (previous != nullptr) {
        detail::call_procedure(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window != nullptr) {
        detail::call_procedure(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        request_server_focus(window);
    }
    return previous;
}

HWND GetFocus() {
    std::lock_guard guard(detail::window_lock());
    return detail::state().focus;
}

BOOL SetForegroundWindow(HWND window) {
    {
        std::lock_guard guard(detail::window_lock());
        if (!detail::live_window_or_error(window)) {
            return FALSE;
        }
    }
    detail::activate(window);
    request_server_focus(window);
    return TRUE;
}

HWND GetForegroundWindow() {
    {
        std::lock_guard guard(detail::window_lock());
        if (override_answer().set) {
            return override_answer().window;
        }
    }
    detail::window_backend* server = detail::backend();
    if (server == nullptr) {
        std::lock_guard guard(detail::window_lock());
        return detail::state().foreground;
    }
    const detail::foreground_window answer = server->foreground();
    if (answer.ours != nullptr) {
        return answer.ours;
    }
    return answer.foreign != 0 ? detail::foreign_window(answer.foreign, answer.process_id) : nullptr;
}

BOOL LockSetForegroundWindow(UINT) { return TRUE; }

HWND foreign_window_for_tests(DWORD process_id) {
    std::lock_guard guard(detail::window_lock());
    const auto window = reinterpret_cast<HWND>(detail::allocate_handle());
    detail::state().foreign[window] = {0, process_id};
    return window;
}

void set_foreground_window_for_tests(std::optional<HWND> window) {
    std::lock_guard guard(detail::window_lock());
    override_answer() = {window.has_value(), window.value_or(nullptr)};
}

namespace detail {

void activate(HWND window) {
    {
        std::lock_guard guard(window_lock());
        if (!live_window(window)) {
            return;
        }
        state().foreground = window;
    }
    SetActiveWindow(window);
}

void deactivate(HWND window) {
    bool was_active = false;
    bool was_focused = false;
    {
        std::lock_guard guard(window_lock());
        auto& model = state();
        was_active = model.active == window;
        was_focused = model.focus == window;
        if (was_active) {
            model.active = nullptr;
        }
        if (was_focused) {
            model.focus = nullptr;
        }
        if (model.foreground == window) {
            model.foreground = nullptr;
        }
    }
    if (was_active) {
        call_procedure(window, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (was_focused) {
        call_procedure(window, WM_KILLFOCUS, 0, 0);
    }
}

void issue_pending_focus(HWND window) {
    bool pending = false;
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        pending = record && record->focus_pending;
    }
    if (pending) {
        request_server_focus(window);
    }
}

void server_focus_in(HWND window, int detail, int mode) {
    if (!counts(detail, mode)) {
        return;
    }
    {
        std::lock_guard guard(window_lock());
        if (!live_window(window) || state().focus == window) {
            return;
        }
    }
    struct from_server {
        from_server() { t_from_server = true; }
        ~from_server() { t_from_server = false; }
    } applying;
    activate(window);
    SetFocus(window);
}

void server_focus_out(HWND window, int detail, int mode) {
    if (!counts(detail, mode)) {
        return;
    }
    {
        std::lock_guard guard(window_lock());
        if (state().focus != window && state().active != window) {
            return;
        }
    }
    deactivate(window);
}

HWND foreign_window(std::uint32_t server_window, DWORD process_id) {
    std::lock_guard guard(window_lock());
    for (auto& [handle, record] : state().foreign) {
        if (record.server_window == server_window) {
            record.process_id = process_id;
            return handle;
        }
    }
    const auto window = reinterpret_cast<HWND>(allocate_handle());
    state().foreign[window] = {server_window, process_id};
    return window;
}

} // namespace detail

} // namespace win32
