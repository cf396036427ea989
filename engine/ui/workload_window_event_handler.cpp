/*
 * Turns window events into stop flags and a reason text. Nothing here clears a flag once set, and
 * a later stop overwrites the reason.
 */
#include "engine/ui/workload_window_event_handler.h"

namespace vyre::ui::events {

void workload_window_event_handler::on_window_close(window_close_event& event) {
    reason = "Close requested";
    close_handler.on_window_close(event);
}

void workload_window_event_handler::on_window_show(window_show_event& event) {
    // An ignored hide leaves handled as it was, so default processing still sees it.
    if (windowed || !show_check_enabled || event.shown) {
        return;
    }
    reason = "window_focus_lost: Window show state changed";
    show_state_changed = true;
    event.handled = true;
}

void workload_window_event_handler::on_keyboard_focus(keyboard_focus_event& event) {
    if (event.gained || windowed || focus_check_suspended[0] || focus_check_suspended[1]) {
        return;
    }
    reason = "window_focus_lost: Keyboard focus lost to " + event.process_name;
    m_focus_lost = true;
    event.handled = true;
}

void workload_window_event_handler::on_display_resolution_changed(display_resolution_changed& event) {
    // Width 0 means no size is known yet, so the first event only sets the baseline. After
    // 1920x1080, an event with 1280x720 raises the flag and becomes the new baseline, so repeating
    // it changes nothing.
    if (known_resolution[0] == 0) {
        known_resolution[0] = event.width;
        known_resolution[1] = event.height;
    }
    if (event.width != known_resolution[0] || event.height != known_resolution[1]) {
        reason = "window_focus_lost: Display resolution changed";
        resolution_changed = true;
        known_resolution[0] = event.width;
        known_resolution[1] = event.height;
    }
    event.handled = true;
}

} // namespace vyre::ui::events
