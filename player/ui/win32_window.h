#pragma once
// The plain Win32 window: owns the native window, its event builder, the input context and
// the mouse-leave tracker, keeps the window state current from the window events, and
// passes every window and input event on to its contents. Each graphics-API window owns one
// and makes itself the receiver of its events.
#include <memory>

#include "engine/ui/window.h"
#include "player/ui/event_builder.h"
#include "player/ui/mouse_leave_handler.h"
#include "player/ui/native_window.h"
#include "player/ui/window_settings.h"

namespace player::ui {

class win32_window : public vyre::ui::window {
public:
    // Raises vyre::win32_error "AdjustWindowRectEx", or the native window's errors.
    explicit win32_window(const window_settings& settings);
    ~win32_window() override;
    win32_window(const win32_window&) = delete;
    win32_window& operator=(const win32_window&) = delete;

    void on_display_resolution_changed(vyre::ui::events::display_resolution_changed& event) override;
    void on_keyboard_focus(vyre::ui::events::keyboard_focus_event& event) override;
    void on_window_show(vyre::ui::events::window_show_event& event) override;
    void on_activate(vyre::ui::events::activate_event& event) override;
    void on_size(vyre::ui::events::size_event& event) override;
    void on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& event) override;
    void on_draw(vyre::ui::events::draw_event& event) override;
    void on_window_close(vyre::ui::events::window_close_event& event) override;

    win32::HWND native_handle() override;
    void dispatch_input_event(vyre::ui::events::input_event& event) override;
    vyre::ui::window_state& state() override { return m_state; }
    // GetClientRect; raises vyre::win32_error "GetClientRect".
    std::pair<int, int> client_size() override;
    void show_cursor(bool show) override;
    // Shows the window the first time (maximised when asked), brings it to the front and
    // asks for a redraw; empty contents hide a shown window.
    void set_contents(std::shared_ptr<vyre::ui::window_contents> contents) override;
    // Keeps the window's visibility.
    void clear_contents() override;
    std::shared_ptr<vyre::ui::window_contents> contents() override { return m_contents; }
    bool has_failed() override;
    std::string error_message() override;
    // InvalidateRect of the whole client area; raises vyre::win32_error "InvalidateRect".
    void invalidate() override;

    // The window that gets every window and input event first (an API window, which passes
    // them back here).
    void set_event_receiver(vyre::ui::window& receiver);
    void set_maximize_on_show(bool maximise) { m_maximize_on_show = maximise; }
    bool maximize_on_show() const { return m_maximize_on_show; }

private:
    void forward(vyre::ui::events::window_event& event);

    vyre::ui::window_state m_state;
    // Released in reverse: the tracker, the contents, the context, the builder, and last
    // the native window, whose destruction destroys the window.
    std::unique_ptr<native_window> m_native;
    std::unique_ptr<event_builder> m_builder;
    std::unique_ptr<vyre::ui::events::input_context> m_context;
    std::shared_ptr<vyre::ui::window_contents> m_contents;
    std::unique_ptr<detail::mouse_leave_handler> m_tracker;
    bool m_maximize_on_show = false;
};

} // namespace player::ui
