#include "player/ui/mouse_leave_handler.h"

#include "platform/cursor.h"
#include "platform/window_constants.h"
#include "player/ui/native_window.h"

namespace player::ui::detail {

void mouse_leave_handler::on_mouse_leave(vyre::ui::events::mouse_leave_event&) { m_rearm = true; }

void mouse_leave_handler::on_mouse_motion(vyre::ui::events::mouse_motion_event&) {
    if (m_rearm) {
        // 24 is the structure's size with a pointer-sized window handle.
        win32::TRACKMOUSEEVENT track{24, win32::TME_LEAVE, m_window->handle(), win32::HOVER_DEFAULT};
        win32::TrackMouseEvent(&track);
    }
    m_rearm = false;
}

} // namespace player::ui::detail
