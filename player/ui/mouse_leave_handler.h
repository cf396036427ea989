#pragma once
// Keeps leave tracking armed: the first motion after creation or after a leave asks for the
// next leave notification.
#include "engine/ui/input_events.h"

namespace player::ui {
class native_window;
}

namespace player::ui::detail {

class mouse_leave_handler : public vyre::ui::events::default_input_event_handler {
public:
    explicit mouse_leave_handler(native_window& window) : m_window(&window) {}

    void on_mouse_leave(vyre::ui::events::mouse_leave_event& event) override;
    void on_mouse_motion(vyre::ui::events::mouse_motion_event& event) override;

private:
    native_window* m_window;
    bool m_rearm = true;
};

} // namespace player::ui::detail
