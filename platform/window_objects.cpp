#include "platform/window_objects.h"

#include <unistd.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/focus.h"
#include "platform/message_queue.h"
#include "platform/painting.h"
#include "platform/threads.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_hooks.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

HWND new_record(const std::shared_ptr<detail::class_record>& window_class, DWORD ex_style,
                DWORD style, const RECT& outer) {
    auto record = std::make_shared<detail::window_record>();
    record->handle = reinterpret_cast<HWND>(detail::allocate_handle());
    record->thread = GetCurrentThreadId();
    record->window_class = window_class;
    record->style = style;
    record->ex_style = ex_style;
    record->client = detail::client_of(outer, style);
    ++window_class->windows;
    detail::state().windows[record->handle] = record;
    return record->handle;
}

// The end of every window: what is left of its record becomes a tombstone.
void bury(HWND window) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window(window);
    if (!record) {
        return;
    }
    record->alive = false;
    record->visible = false;
    --record->window_class->windows;
    auto& model = detail::state();
    for (HWND* slot : {&model.active, &model.focus, &model.foreground}) {
        if (*slot == window) {
            *slot = nullptr;
        }
    }
    detail::discard_messages_of(window);
}

// How far a refused creation got: what the window was told of it must be undone.
enum class refused_at { hook, nccreate, create };

HWND abandon(HWND window, refused_at stage, DWORD error) {
    if (stage == refused_at::create) {
        DestroyWindow(window);
    } else {
        if (stage == refused_at::nccreate) {
            detail::call_procedure(window, WM_NCDESTROY, 0, 0);
        }
        bury(window);
    }
    SetLastError(error);
    return nullptr;
}

void clamp_to_tracking_size(HWND window, DWORD style, CREATESTRUCTW& create) {
    MINMAXINFO limits = detail::default_min_max(style);
    detail::call_procedure(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    create.cx = std::min<int>(create.cx, limits.ptMaxTrackSize.x);
    create.cy = std::min<int>(create.cy, limits.ptMaxTrackSize.y);
    std::lock_guard guard(detail::window_lock());
    if (const auto record = detail::live_window(window)) {
        record->client = detail::client_of(
            {create.x, create.y, create.x + create.cx, create.y + create.cy}, style);
    }
}

bool make_server_window(HWND window) {
    detail::window_backend* server = detail::backend();
    if (server == nullptr) {
        return true;
    }
    RECT client;
    std::wstring title;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        client = record->client;
        title = record->title;
    }
    if (!server->create_window(window, client, title)) {
        return false;
    }
    std::lock_guard guard(detail::window_lock());
    detail::live_window(window)->has_server_window = true;
    return true;
}

LRESULT close_on_alt_f4(HWND window, WPARAM w_param, LPARAM l_param) {
    if (static_cast<int>(w_param) == VK_F4 && (l_param & (LPARAM{1} << 29)) != 0) {
        SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

LRESULT paint_nothing(HWND window) {
    PAINTSTRUCT paint;
    if (BeginPaint(window, &paint) != nullptr) {
        EndPaint(window, &paint);
    }
    return 0;
}

LRESULT client_from_window_rect(HWND window, LPARAM l_param) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window(window);
    if (record && l_param != 0) {
        auto* rect = reinterpret_cast<RECT*>(l_param);
        *rect = detail::client_of(*rect, record->style);
    }
    return 0;
}

} // namespace

HWND CreateWindowExW(DWORD ex_style, const wchar_t* class_name, const wchar_t* window_name,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* parameter) {
    if (faults::take("CreateWindowExW")) {
        return nullptr;
    }
    if (parent != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND window = nullptr;
    {
        std::lock_guard guard(detail::window_lock());
        const auto window_class = detail::find_class(class_name, instance);
        if (!window_class) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        window = new_record(window_class, ex_style, style & ~WS_VISIBLE,
                            {x, y, x + width, y + height});
        if (window_name != nullptr) {
            detail::live_window(window)->title = window_name;
        }
    }
    CREATESTRUCTW create{parameter, instance, menu, parent, height, width, y, x,
                         static_cast<LONG>(style), window_name, class_name, ex_style};
    CBT_CREATEWNDW hook_data{&create, HWND_TOP};
    if (detail::call_cbt_hooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(window),
                               reinterpret_cast<LPARAM>(&hook_data)) != 0) {
        return abandon(window, refused_at::hook, ERROR_SUCCESS);
    }
    clamp_to_tracking_size(window, style, create);
    const auto create_data = reinterpret_cast<LPARAM>(&create);
    if (detail::call_procedure(window, WM_NCCREATE, 0, create_data) == FALSE) {
        return abandon(window, refused_at::nccreate, ERROR_SUCCESS);
    }
    RECT proposed;
    GetWindowRect(window, &proposed);
    detail::call_procedure(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    if (detail::call_procedure(window, WM_CREATE, 0, create_data) == -1) {
        return abandon(window, refused_at::create, ERROR_SUCCESS);
    }
    if (!IsWindow(window)) {
        // Its own procedure destroyed it while it was being made.
        SetLastError(ERROR_SUCCESS);
        return nullptr;
    }
    if (!make_server_window(window)) {
        return abandon(window, refused_at::create, ERROR_NOT_ENOUGH_MEMORY);
    }
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

BOOL DestroyWindow(HWND window) {
    bool server_window = false;
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window_or_error(window);
        if (!record) {
            return FALSE;
        }
        if (record->destroying) {
            return TRUE;
        }
        record->destroying = true;
        server_window = record->has_server_window;
    }
    detail::deactivate(window);
    detail::call_procedure(window, WM_DESTROY, 0, 0);
    detail::call_procedure(window, WM_NCDESTROY, 0, 0);
    if (server_window) {
        detail::backend()->destroy_window(window);
    }
    bury(window);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    if (window == GetDesktopWindow()) {
        return TRUE;
    }
    std::lock_guard guard(detail::window_lock());
    return detail::live_window(window) ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    return detail::call_procedure(window, message, w_param, l_param);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE:
        return w_param == FALSE ? client_from_window_rect(window, l_param) : 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        return close_on_alt_f4(window, w_param, l_param);
    case WM_SYSCOMMAND:
        if ((w_param & 0xFFF0) == SC_CLOSE) {
            SendMessageW(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_PAINT:
        return paint_nothing(window);
    case WM_ACTIVATE:
        if (LOWORD(w_param) != WA_INACTIVE) {
            SetFocus(window);
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        detail::clamp_window_pos(window, reinterpret_cast<WINDOWPOS*>(l_param));
        return 0;
    case WM_WINDOWPOSCHANGED:
        detail::send_size_and_move(window, reinterpret_cast<const WINDOWPOS*>(l_param));
        return 0;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG_PTR>(record->style);
        record->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(record->ex_style);
        record->ex_style = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        old = record->user_data;
        record->user_data = value;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return old;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    std::lock_guard guard(detail::window_lock());
    const auto record = detail::live_window_or_error(window);
    if (!record) {
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(record->ex_style);
    case GWLP_USERDATA:
        return record->user_data;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id) {
    std::lock_guard guard(detail::window_lock());
    DWORD process = 0;
    DWORD thread = 0;
    if (const auto record = detail::live_window(window)) {
        process = static_cast<DWORD>(::getpid());
        thread = record->thread;
    } else if (const auto foreign = detail::state().foreign.find(window);
               foreign != detail::state().foreign.end()) {
        process = foreign->second.process_id;
        thread = process;
    } else {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (process_id != nullptr) {
        *process_id = process;
    }
    return thread;
}

namespace detail {

void server_destroyed(HWND window) {
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        if (!record || record->destroying) {
            return;
        }
        record->destroying = true;
        record->has_server_window = false;
    }
    deactivate(window);
    call_procedure(window, WM_DESTROY, 0, 0);
    call_procedure(window, WM_NCDESTROY, 0, 0);
    bury(window);
}

} // namespace detail

xcb_window_handle x11_window_of(HWND window) {
    {
        std::lock_guard guard(detail::window_lock());
        const auto record = detail::live_window(window);
        if (!record || !record->has_server_window) {
            return {};
        }
    }
    return detail::chosen_backend()->native(window);
}

std::size_t live_window_count() {
    std::lock_guard guard(detail::window_lock());
    std::size_t count = 0;
    for (const auto& [handle, record] : detail::state().windows) {
        count += record->alive ? 1 : 0;
    }
    return count;
}

} // namespace win32
