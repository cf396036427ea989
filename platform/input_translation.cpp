#include "platform/input_translation.h"

#include <cstdlib>

#include "platform/focus.h"
#include "platform/monitors.h"
#include "platform/painting.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_objects.h"

namespace win32::detail {
namespace {

constexpr DWORD k_double_click_time = 500;
constexpr int k_double_click_distance = 2;

input_entry message_entry(const backend_event& event, UINT message, WPARAM w_param,
                          LPARAM l_param) {
    return {MSG{event.window, message, w_param, l_param, event.time, {event.root_x, event.root_y}},
            event, false};
}

WPARAM mouse_keys(unsigned state) {
    WPARAM keys = 0;
    keys |= (state & state_shift) != 0 ? MK_SHIFT : 0;
    keys |= (state & state_control) != 0 ? MK_CONTROL : 0;
    keys |= (state & state_button1) != 0 ? MK_LBUTTON : 0;
    keys |= (state & state_button2) != 0 ? MK_MBUTTON : 0;
    keys |= (state & state_button3) != 0 ? MK_RBUTTON : 0;
    return keys;
}

LPARAM point(int x, int y) {
    return MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

input_entry key_entry(const backend_event& event) {
    const bool alt = (event.state & state_alt) != 0 || (event.virtual_key == VK_MENU && event.pressed);
    const bool control = (event.state & state_control) != 0;
    const bool system = (alt && !control) || event.virtual_key == VK_F10;
    const UINT message = event.pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                       : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM l_param = 1 | static_cast<LPARAM>((event.scan_code & 0xFF) << 16);
    if (system && alt) {
        l_param |= LPARAM{1} << 29;
    }
    if (event.previously_down || !event.pressed) {
        l_param |= LPARAM{1} << 30;
    }
    if (!event.pressed) {
        l_param |= LPARAM{1} << 31;
    }
    input_entry entry = message_entry(event, message, static_cast<WPARAM>(event.virtual_key), l_param);
    entry.key = true;
    return entry;
}

bool is_double_click(const backend_event& event, window_record& window) {
    const bool doubled = (window.window_class->style & CS_DBLCLKS) != 0 &&
                         window.last_button == event.button &&
                         event.time - window.last_press_time <= k_double_click_time &&
                         std::abs(event.x - window.last_press_x) <= k_double_click_distance &&
                         std::abs(event.y - window.last_press_y) <= k_double_click_distance;
    // A third press starts a new pair.
    window.last_button = doubled ? 0 : event.button;
    window.last_press_time = event.time;
    window.last_press_x = event.x;
    window.last_press_y = event.y;
    return doubled;
}

std::optional<input_entry> button_entry(const backend_event& event, window_record& window) {
    if (event.button == 4 || event.button == 5) {
        if (!event.pressed) {
            return std::nullopt;
        }
        const int delta = event.button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
        const WPARAM w_param = mouse_keys(event.state) |
                               (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
        return message_entry(event, WM_MOUSEWHEEL, w_param, point(event.root_x, event.root_y));
    }
    static constexpr UINT first_message[] = {0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static constexpr WPARAM own_key[] = {0, MK_LBUTTON, MK_MBUTTON, MK_RBUTTON};
    if (event.button < 1 || event.button > 3) {
        return std::nullopt;
    }
    WPARAM keys = mouse_keys(event.state);
    UINT message = first_message[event.button];
    if (event.pressed) {
        keys |= own_key[event.button];
        message += is_double_click(event, window) ? 2 : 0;
    } else {
        keys &= ~own_key[event.button];
        message += 1;
    }
    return message_entry(event, message, keys, point(event.x, event.y));
}

std::optional<input_entry> leave_entry(const backend_event& event, window_record& window) {
    if (event.mode != focus_mode_normal || event.detail == focus_detail_inferior ||
        !window.leave_tracking) {
        return std::nullopt;
    }
    window.leave_tracking = false;
    return message_entry(event, WM_MOUSELEAVE, 0, 0);
}

void close_every_window() {
    std::vector<HWND> windows;
    {
        std::lock_guard guard(window_lock());
        for (const auto& [handle, record] : state().windows) {
            if (record->alive) {
                windows.push_back(handle);
            }
        }
    }
    for (HWND window : windows) {
        call_procedure(window, WM_CLOSE, 0, 0);
    }
}

} // namespace

std::optional<input_entry> translate_event(const backend_event& event, window_record& window) {
    switch (event.kind) {
    case backend_event_kind::key:
        return key_entry(event);
    case backend_event_kind::button:
        return button_entry(event, window);
    case backend_event_kind::motion:
        return message_entry(event, WM_MOUSEMOVE, mouse_keys(event.state), point(event.x, event.y));
    case backend_event_kind::leave:
        return leave_entry(event, window);
    case backend_event_kind::delete_request:
        return message_entry(event, WM_SYSCOMMAND, SC_CLOSE, 0);
    case backend_event_kind::expose:
        invalidate(window, event.rect, true);
        return std::nullopt;
    default:
        return input_entry{std::nullopt, event, false};
    }
}

void apply_state_change(const backend_event& event) {
    switch (event.kind) {
    case backend_event_kind::focus_in:
        server_focus_in(event.window, event.detail, event.mode);
        break;
    case backend_event_kind::focus_out:
        server_focus_out(event.window, event.detail, event.mode);
        break;
    case backend_event_kind::configure:
        server_configured(event.window, event.rect);
        break;
    case backend_event_kind::map:
        server_mapped(event.window);
        break;
    case backend_event_kind::unmap:
        server_unmapped(event.window);
        break;
    case backend_event_kind::iconic:
        server_minimised(event.window);
        break;
    case backend_event_kind::destroyed:
        server_destroyed(event.window);
        break;
    case backend_event_kind::root_resize:
        display_resized(event.width, event.height);
        break;
    case backend_event_kind::connection_lost:
        close_every_window();
        break;
    default:
        break;
    }
}

} // namespace win32::detail
