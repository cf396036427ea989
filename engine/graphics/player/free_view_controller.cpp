/*
 * Turns window events into the state that steers the free view. A key event goes through the code
 * table to key(), which records whether the key is held and, for the digit keys, goes on to
 * pick_speed(). Mouse events go to button(), which opens or ends a drag, and motion(), which adds
 * up movement while a drag lasts.
 */
#include "engine/graphics/player/free_view_controller.h"

#include "engine/ui/key_codes.h"

namespace vyre::graphics::player {

std::optional<free_view_key> free_view_key_of(int key_code) {
    namespace keys = ui::events::keys;
    struct row {
        int code;
        free_view_key key;
    };
    static constexpr row rows[] = {
        {keys::up, free_view_key::up},          {keys::down, free_view_key::down},
        {keys::left, free_view_key::left},      {keys::right, free_view_key::right},
        {keys::page_up, free_view_key::page_up}, {keys::page_down, free_view_key::page_down},
        {keys::home, free_view_key::home},      {keys::end, free_view_key::end},
        {keys::shift, free_view_key::shift},    {keys::control, free_view_key::control},
        {keys::letter('N'), free_view_key::n},  {keys::letter('M'), free_view_key::m},
        {keys::digit(1), free_view_key::digit_1}, {keys::digit(2), free_view_key::digit_2},
        {keys::digit(3), free_view_key::digit_3},
    };
    for (const row& r : rows) {
        if (r.code == key_code) {
            return r.key;
        }
    }
    return std::nullopt;
}

void free_view_controller::on_key(ui::events::key_event& event) {
    if (const auto translated = free_view_key_of(event.key)) {
        key(*translated, event.pressed);
    }
}

void free_view_controller::on_mouse_button(ui::events::mouse_button_event& event) {
    button(event.button, event.pressed, event.x, event.y);
}

void free_view_controller::on_mouse_motion(ui::events::mouse_motion_event& event) {
    motion(event.x, event.y);
}

void free_view_controller::key(free_view_key key, bool pressed) {
    // Stored first, because pick_speed() reads the held flags. Releases of a digit key reach it
    // too, with that key's flag already off.
    m_held[index(key)] = pressed;
    if (key == free_view_key::digit_1 || key == free_view_key::digit_2 ||
        key == free_view_key::digit_3) {
        pick_speed();
    }
}

// Applied once per digit-key event, in this order, so holding 2 and pressing 1 gives back
// the speed before the 2.
void free_view_controller::pick_speed() {
    // From 25, pressing 2 gives 50; pressing 1 with 2 still held gives 50 * 2 * 0.5 = 50;
    // releasing 2 with 1 still held gives 25. Digit 3 comes last, so it overrides both.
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
    // Moving right or down counts negative: from x 10 to 12.7 adds -2. The last position then
    // takes the exact value, so the 0.7 is not carried over.
    m_delta_x += static_cast<int>(m_last_x - x);
    m_delta_y += static_cast<int>(m_last_y - y);
    m_last_x = x;
    m_last_y = y;
}

} // namespace vyre::graphics::player
