#pragma once
// Closing the window or pressing Escape sets `closed`; both are consumed, so the default
// window procedure does not destroy the window.
#include "engine/ui/input_events.h"
#include "engine/ui/window_events.h"

namespace vyre::ui::events {

class close_event_handler : public default_window_event_handler, public default_input_event_handler {
public:
    void on_window_close(window_close_event& event) override;
    void on_key(key_event& event) override;

    bool closed = false;
};

} // namespace vyre::ui::events
