#include "player/ui/event_builder.h"

#include <exception>

#include "engine/core/utf8.h"
#include "engine/ui/key_codes.h"
#include "platform/focus.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/painting.h"
#include "platform/process.h"
#include "platform/window_constants.h"
#include "platform/window_objects.h"

namespace player::ui {
namespace {

namespace events = vyre::ui::events;
using win32::LRESULT;

LRESULT default_result(const native_message& m) {
    return win32::DefWindowProcW(m.hwnd, m.message, m.wparam, m.lparam);
}

bool key_down(int virtual_key) { return win32::GetKeyState(virtual_key) < 0; }

events::modifiers keyboard_modifiers(const native_message& m) {
    events::modifiers result;
    if (key_down(win32::VK_CONTROL)) result |= events::control_modifier;
    if (key_down(win32::VK_SHIFT)) result |= events::shift_modifier;
    const bool system = m.message == win32::WM_SYSKEYDOWN || m.message == win32::WM_SYSKEYUP;
    if (key_down(win32::VK_MENU) || (system && (m.lparam & (win32::LPARAM{1} << 29)) != 0)) {
        result |= events::alt_modifier;
    }
    return result;
}

events::modifiers mouse_modifiers(const native_message& m) {
    events::modifiers result;
    if ((m.wparam & win32::MK_CONTROL) != 0) result |= events::control_modifier;
    if ((m.wparam & win32::MK_SHIFT) != 0) result |= events::shift_modifier;
    if (key_down(win32::VK_MENU)) result |= events::alt_modifier;
    return result;
}

float x_of(win32::LPARAM l) { return static_cast<float>(win32::GET_X_LPARAM(l)); }
float y_of(win32::LPARAM l) { return static_cast<float>(win32::GET_Y_LPARAM(l)); }

template <typename Restore>
struct on_exit {
    Restore restore;
    ~on_exit() { restore(); }
};
template <typename Restore>
on_exit(Restore) -> on_exit<Restore>;

} // namespace

event_builder::event_builder(events::input_context& context)
    : m_context(&context), m_logger(&vyre::logging::global_logger()) {}

LRESULT event_builder::handle_message(const native_message& message) {
    if (m_window == nullptr) {
        return default_result(message);
    }
    try {
        return translate(message);
    } catch (const std::exception& error) {
        m_failed = true;
        m_error_message = error.what();
        m_logger->log(&vyre::logging::error, "Aborting application on exception: " + m_error_message);
        win32::PostQuitMessage(-1);
        return 0;
    }
}

LRESULT event_builder::translate(const native_message& m) {
    switch (m.message) {
    case win32::WM_SIZE:
        return on_size(m);
    case win32::WM_ACTIVATE:
        return on_activate(m);
    case win32::WM_SETFOCUS:
        return on_focus(m, true);
    case win32::WM_KILLFOCUS:
        return on_focus(m, false);
    case win32::WM_PAINT:
        return on_paint(m);
    case win32::WM_CLOSE: {
        events::window_close_event event;
        m_window->on_window_close(event);
        return result_of(event, m);
    }
    case win32::WM_ERASEBKGND:
        return 1;
    case win32::WM_SHOWWINDOW:
        return on_show(m);
    case win32::WM_DISPLAYCHANGE: {
        events::display_resolution_changed event(win32::LOWORD(static_cast<std::uintptr_t>(m.lparam)),
                                                 win32::HIWORD(static_cast<std::uintptr_t>(m.lparam)));
        m_window->on_display_resolution_changed(event);
        return result_of(event, m);
    }
    case win32::WM_KEYDOWN:
    case win32::WM_KEYUP:
    case win32::WM_SYSKEYDOWN:
    case win32::WM_SYSKEYUP:
        return on_key(m);
    case win32::WM_CHAR:
    case win32::WM_SYSCHAR:
        return on_character(m);
    case win32::WM_MOUSEMOVE: {
        events::mouse_motion_event event(mouse_modifiers(m), m_context, x_of(m.lparam), y_of(m.lparam));
        deliver(event);
        m_context->update_mouse_position(event);
        return 0;
    }
    case win32::WM_MOUSEWHEEL:
        return on_wheel(m);
    case win32::WM_CAPTURECHANGED: {
        events::mouse_capture_lost_event event;
        m_window->on_mouse_capture_lost(event);
        return result_of(event, m);
    }
    case win32::WM_MOUSELEAVE: {
        events::mouse_leave_event event(m_context);
        deliver(event);
        return 0;
    }
    default:
        if (m.message >= win32::WM_LBUTTONDOWN && m.message <= win32::WM_MBUTTONDBLCLK) {
            return on_button(m);
        }
        return default_result(m);
    }
}

LRESULT event_builder::result_of(const events::window_event& event, const native_message& m) {
    return event.handled ? 0 : default_result(m);
}

void event_builder::deliver(events::input_event& event) {
    events::mouse_context_handler buttons(m_context->pressed_buttons);
    event.accept(buttons);
    m_window->dispatch_input_event(event);
}

LRESULT event_builder::on_size(const native_message& m) {
    static constexpr int kinds[] = {events::size_restored, events::size_minimised,
                                    events::size_maximised, events::size_other_restored,
                                    events::size_other_maximised};
    if (m.wparam > 4) {
        return default_result(m);
    }
    const auto size = static_cast<std::uintptr_t>(m.lparam);
    events::size_event event(win32::LOWORD(size), win32::HIWORD(size), kinds[m.wparam]);
    m_window->on_size(event);
    return result_of(event, m);
}

LRESULT event_builder::on_activate(const native_message& m) {
    const auto state = win32::LOWORD(m.wparam);
    if (state <= win32::WA_CLICKACTIVE) {
        events::activate_event event(state != win32::WA_INACTIVE);
        m_window->on_activate(event);
    }
    return default_result(m);
}

LRESULT event_builder::on_focus(const native_message& m, bool gained) {
    events::keyboard_focus_event event(gained, gained ? "unknown process" : foreground_process_name());
    m_window->on_keyboard_focus(event);
    return result_of(event, m);
}

LRESULT event_builder::on_paint(const native_message& m) {
    if (m_painting) {
        default_result(m);
        return 0;
    }
    const bool was_painting = std::exchange(m_painting, true);
    on_exit restore{[&] { m_painting = was_painting; }};
    win32::RECT update;
    if (win32::GetUpdateRect(m.hwnd, &update, win32::FALSE) == win32::FALSE) {
        m_logger->log("WM_PAINT with empty update rect.");
        return default_result(m);
    }
    win32::PAINTSTRUCT paint;
    if (win32::BeginPaint(m.hwnd, &paint) == nullptr) {
        return 0;
    }
    on_exit end_paint{[&] { win32::EndPaint(m.hwnd, &paint); }};
    const int half_width = (update.right - update.left) / 2;
    const int half_height = (update.bottom - update.top) / 2;
    if (half_width == 0 || half_height == 0) {
        return 0;
    }
    events::draw_event event((update.left + update.right) / 2, (update.top + update.bottom) / 2,
                             half_width, half_height);
    m_window->on_draw(event);
    return result_of(event, m);
}

LRESULT event_builder::on_show(const native_message& m) {
    if (m.lparam < 0 || m.lparam > 4) {
        return default_result(m);
    }
    events::window_show_event event(m.wparam == 1);
    m_window->on_window_show(event);
    return result_of(event, m);
}

LRESULT event_builder::on_key(const native_message& m) {
    const int code = events::virtual_key_to_key_code(static_cast<unsigned>(m.wparam));
    if (code == 0) {
        return default_result(m);
    }
    const bool pressed = m.message == win32::WM_KEYDOWN || m.message == win32::WM_SYSKEYDOWN;
    events::key_event event(keyboard_modifiers(m), m_context, code, pressed);
    deliver(event);
    return event.handled ? 0 : default_result(m);
}

LRESULT event_builder::on_character(const native_message& m) {
    events::character_event event(keyboard_modifiers(m), m_context,
                                  static_cast<unsigned char>(m.wparam & 0xFF));
    deliver(event);
    return event.handled ? 0 : default_result(m);
}

LRESULT event_builder::on_button(const native_message& m) {
    // Three messages per button: down, up, double click; left, right, middle in order.
    const unsigned offset = m.message - win32::WM_LBUTTONDOWN;
    const int button = static_cast<int>(offset / 3);
    const unsigned kind = offset % 3;
    events::mouse_button_event event(mouse_modifiers(m), m_context, x_of(m.lparam), y_of(m.lparam),
                                     button, kind != 1, kind == 2);
    deliver(event);
    return 0;
}

LRESULT event_builder::on_wheel(const native_message& m) {
    const int delta = win32::GET_WHEEL_DELTA_WPARAM(m.wparam);
    m_wheel_remainder += delta;
    int notches = 0;
    while (m_wheel_remainder >= win32::WHEEL_DELTA) {
        ++notches;
        m_wheel_remainder -= win32::WHEEL_DELTA;
    }
    while (m_wheel_remainder <= -win32::WHEEL_DELTA) {
        --notches;
        m_wheel_remainder += win32::WHEEL_DELTA;
    }
    events::mouse_wheel_event event(mouse_modifiers(m), m_context, x_of(m.lparam), y_of(m.lparam),
                                    static_cast<float>(delta) * 0.008333334f, notches);
    deliver(event);
    return 0;
}

std::string foreground_process_name() {
    const std::string unknown = "unknown process";
    const win32::HWND foreground = win32::GetForegroundWindow();
    if (foreground == nullptr) {
        return unknown;
    }
    win32::DWORD process_id = 0;
    win32::GetWindowThreadProcessId(foreground, &process_id);
    win32::HANDLE process = win32::OpenProcess(win32::PROCESS_QUERY_INFORMATION, win32::FALSE, process_id);
    if (!process) {
        return unknown;
    }
    char name[1024];
    const win32::DWORD length = win32::GetProcessImageFileNameA(process, name, 1023);
    win32::CloseHandle(process);
    if (length == 0) {
        return unknown;
    }
    // Through the wide form and back, as UTF-8 both ways: path bytes survive unchanged.
    return vyre::to_utf8(vyre::from_utf8(std::string(name, length)));
}

} // namespace player::ui
