#pragma once
// The workload's input flags: Escape asks to abort; while interaction is enabled a released
// Space or left button toggles the pause.
#include "engine/ui/input_events.h"

namespace vyre::ui::events {

class basic_workload_input_handler : public default_input_event_handler {
public:
    void on_key(key_event& event) override;
    void on_mouse_button(mouse_button_event& event) override;

    bool abort_requested = false;
    bool paused = false;
    // The owner sets it to allow pausing.
    bool interaction_enabled = false;
};

} // namespace vyre::ui::events
