#include "engine/graphics/player/free_view_controller.h"

namespace vyre::graphics::player {

void free_view_controller::key(free_view_key key, bool pressed) {
    m_held[index(key)] = pressed;
    if (key == free_view_key::digit_1 || key == free_view_key::digit_2 ||
        key == free_view_key::digit_3) {
        pick_speed();
    }
}

// Applied once per digit-key event, in this order, so holding 2 and pressing 1 gives back
// the speed before the 2.
void free_view_controller::pick_speed() {
    if (held(free_view_key::digit_2)) {
        m_move_speed *= 2.0f;
    }
    if (held(free_view_key::digit_1)) {
        m_move_speed *= 0.5f;
    }
    if (held(free_view_key::digit_3)) {
        m_move_speed = m_defaults.move_speed;
    }
}

void free_view_controller::button(int button, bool pressed, float x, float y) {
    if (button != 0) {
        return;
    }
    m_dragging = pressed;
    if (pressed) {
        m_origin_x = m_last_x = x;
        m_origin_y = m_last_y = y;
    }
}

void free_view_controller::motion(float x, float y) {
    if (!m_dragging) {
        return;
    }
    m_delta_x += static_cast<int>(m_last_x - x);
    m_delta_y += static_cast<int>(m_last_y - y);
    m_last_x = x;
    m_last_y = y;
}

} // namespace vyre::graphics::player
