#include "engine/ui/close_event_handler.h"

#include "engine/ui/key_codes.h"

namespace vyre::ui::events {

void close_event_handler::on_window_close(window_close_event& event) {
    closed = true;
    event.handled = true;
}

void close_event_handler::on_key(key_event& event) {
    if (event.key == keys::escape && event.pressed) {
        closed = true;
        event.handled = true;
    }
}

} // namespace vyre::ui::events
