#pragma once
// Turns the messages of one native window into the engine's window and input events and
// delivers them to the window, deciding whether the default procedure still runs. An
// exception from any handler stops here: the window is marked failed and the application
// is asked to quit (WM_QUIT with -1).
#include <string>

#include "engine/core/logger.h"
#include "engine/ui/input_events.h"
#include "engine/ui/window.h"
#include "player/ui/native_message.h"

namespace player::ui {

class native_window;

class event_builder : public native_window_message_handler {
public:
    explicit event_builder(vyre::ui::events::input_context& context);

    win32::LRESULT handle_message(const native_message& message) override;

    // The window that receives the events; until it is set, every message gets the default.
    void set_window(vyre::ui::window* window) { m_window = window; }
    void set_native_window(ui::native_window* window) { m_native_window = window; }
    bool failed() const { return m_failed; }
    const std::string& error_message() const { return m_error_message; }

private:
    win32::LRESULT translate(const native_message& message);
    win32::LRESULT on_size(const native_message& message);
    win32::LRESULT on_activate(const native_message& message);
    win32::LRESULT on_focus(const native_message& message, bool gained);
    win32::LRESULT on_paint(const native_message& message);
    win32::LRESULT on_show(const native_message& message);
    win32::LRESULT on_key(const native_message& message);
    win32::LRESULT on_character(const native_message& message);
    win32::LRESULT on_button(const native_message& message);
    win32::LRESULT on_wheel(const native_message& message);
    void deliver(vyre::ui::events::input_event& event);
    // The handled rule: 0 when a handler consumed the event, else the default.
    win32::LRESULT result_of(const vyre::ui::events::window_event& event, const native_message& message);

    vyre::ui::window* m_window = nullptr;
    vyre::ui::events::input_context* m_context;
    vyre::logging::logger* m_logger;
    ui::native_window* m_native_window = nullptr;
    bool m_painting = false;
    int m_wheel_remainder = 0;
    bool m_failed = false;
    std::string m_error_message;
};

// The image path of the process that owns the foreground window, or "unknown process".
std::string foreground_process_name();

} // namespace player::ui
