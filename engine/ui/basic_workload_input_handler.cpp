#include "engine/ui/basic_workload_input_handler.h"

#include "engine/ui/key_codes.h"

namespace vyre::ui::events {

void basic_workload_input_handler::on_key(key_event& event) {
    if (event.key == keys::escape && event.pressed) {
        abort_requested = true;
        event.handled = true;
    } else if (interaction_enabled && event.key == keys::space && !event.pressed) {
        paused = !paused;
        event.handled = true;
    }
}

void basic_workload_input_handler::on_mouse_button(mouse_button_event& event) {
    if (interaction_enabled && event.button == 0 && !event.pressed) {
        paused = !paused;
    }
}

} // namespace vyre::ui::events
