#pragma once
// The window changes that stop a run, each with its reason text: a close, and, in full
// screen, a loss of the keyboard focus or a hide; in any mode a change of the display
// resolution after the first one seen. The reason holds the last stop's text.
#include <string>

#include "engine/ui/close_event_handler.h"
#include "engine/ui/window_events.h"

namespace vyre::ui::events {

class workload_window_event_handler : public default_window_event_handler {
public:
    explicit workload_window_event_handler(bool in_window) : windowed(in_window) {}

    void on_window_close(window_close_event& event) override;
    void on_window_show(window_show_event& event) override;
    void on_keyboard_focus(keyboard_focus_event& event) override;
    void on_display_resolution_changed(display_resolution_changed& event) override;

    // Receives the close events, and the input events from the owner.
    close_event_handler close_handler;
    bool windowed;
    bool resolution_changed = false;
    // Not named focus_lost: that would hide the exception class of that name in every
    // class derived from this one.
    bool m_focus_lost = false;
    bool show_state_changed = false;
    bool show_check_enabled = true;
    // While either is set a loss of focus is ignored.
    bool focus_check_suspended[2] = {false, false};
    // Set at creation; nothing reads it.
    bool reserved_flag = true;
    std::string reason;
    // The desktop size from the first resolution event.
    int known_resolution[2] = {0, 0};
};

} // namespace vyre::ui::events
