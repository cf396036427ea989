/*
 * Turns native messages into calls on a receiving window: the builder hands events to its
 * receiver, at first this object, which notes the change in its state and forwards the event to
 * the contents. A window set through set_event_receiver() gets them first and can pass them on
 * here. Showing and hiding follow from set_contents(), not from construction.
 */
#include "player/ui/win32_window.h"

#include "engine/core/win32_error.h"
#include "platform/cursor.h"
#include "platform/focus.h"
#include "platform/painting.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"

namespace player::ui {

namespace events = vyre::ui::events;

win32_window::win32_window(const window_settings& settings) {
    m_state.x = settings.x;
    m_state.y = settings.y;
    m_state.width = settings.width;
    m_state.height = settings.height;
    // The settings give the client area while native_window takes the outer size. The adjusted
    // rectangle starts at negative coordinates because of the frame, so the size is right minus
    // left, not right alone.
    win32::RECT outer{0, 0, settings.width, settings.height};
    if (!win32::AdjustWindowRectEx(&outer, win32::WS_OVERLAPPEDWINDOW, win32::FALSE, 0)) {
        throw vyre::win32_error("AdjustWindowRectEx");
    }
    // The order matters: the builder refers to the context and the native window to the builder.
    // The receiver is set before the native window is made because Windows already sends messages
    // during creation; the builder learns of the native window only once it exists.
    m_context = std::make_unique<events::input_context>(this);
    m_builder = std::make_unique<event_builder>(*m_context);
    m_builder->set_window(this);
    m_native = std::make_unique<native_window>(settings.x, settings.y, outer.right - outer.left,
                                               outer.bottom - outer.top, settings.icon, *m_builder);
    m_tracker = std::make_unique<detail::mouse_leave_handler>(*m_native);
    m_builder->set_native_window(m_native.get());
}

win32_window::~win32_window() = default;

void win32_window::forward(events::window_event& event) {
    if (m_contents) {
        m_contents->on_window_event(event);
    }
}

void win32_window::on_display_resolution_changed(events::display_resolution_changed& event) {
    forward(event);
}

void win32_window::on_keyboard_focus(events::keyboard_focus_event& event) {
    // The state changes before the event goes on, so contents that read it in their handler see
    // the new value. The show, activate and size handlers keep the same order.
    m_state.focused = event.gained;
    forward(event);
}

void win32_window::on_window_show(events::window_show_event& event) {
    m_state.shown = event.shown;
    forward(event);
}

void win32_window::on_activate(events::activate_event& event) {
    m_state.active = event.active;
    forward(event);
}

void win32_window::on_size(events::size_event& event) {
    m_state.size_kind = event.kind;
    forward(event);
}

void win32_window::on_mouse_capture_lost(events::mouse_capture_lost_event& event) { forward(event); }

void win32_window::on_draw(events::draw_event& event) { forward(event); }

void win32_window::on_window_close(events::window_close_event& event) { forward(event); }

win32::HWND win32_window::native_handle() { return m_native->handle(); }

void win32_window::dispatch_input_event(events::input_event& event) {
    // The tracker sees each input event before the contents do, and also when there are none.
    event.accept(*m_tracker);
    if (m_contents) {
        m_contents->on_input_event(event);
    }
}

std::pair<int, int> win32_window::client_size() {
    win32::RECT client;
    if (!win32::GetClientRect(native_handle(), &client)) {
        throw vyre::win32_error("GetClientRect");
    }
    return {client.right - client.left, client.bottom - client.top};
}

// ShowCursor keeps a counter rather than a flag: two hides need two shows before the cursor
// appears again.
void win32_window::show_cursor(bool show) { win32::ShowCursor(show ? win32::TRUE : win32::FALSE); }

void win32_window::set_contents(std::shared_ptr<vyre::ui::window_contents> contents) {
    // Stored before ShowWindow, which sends messages synchronously, so the new contents already
    // receive the events of being shown. Replacing the contents of a shown window skips ShowWindow
    // and only brings it forward and redraws it.
    m_contents = std::move(contents);
    if (m_contents) {
        if (!m_state.shown) {
            win32::ShowWindow(native_handle(), m_maximize_on_show ? win32::SW_MAXIMIZE : win32::SW_SHOW);
            m_state.shown = true;
        }
        win32::SetForegroundWindow(native_handle());
        invalidate();
    } else if (m_state.shown) {
        win32::ShowWindow(native_handle(), win32::SW_HIDE);
        m_state.shown = false;
    }
}

void win32_window::clear_contents() { m_contents.reset(); }

bool win32_window::has_failed() { return m_builder->failed(); }

std::string win32_window::error_message() { return m_builder->error_message(); }

void win32_window::invalidate() {
    // The null rectangle means the whole client area, and FALSE leaves the background unerased
    // before the redraw.
    if (!win32::InvalidateRect(native_handle(), nullptr, win32::FALSE)) {
        throw vyre::win32_error("InvalidateRect");
    }
}

void win32_window::set_event_receiver(vyre::ui::window& receiver) {
    // The builder and the context were both given this object by the constructor, so both have to
    // be switched together. The receiver is not owned.
    m_builder->set_window(&receiver);
    m_context->window = &receiver;
}

} // namespace player::ui
