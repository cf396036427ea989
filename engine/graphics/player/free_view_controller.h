#pragma once
// The state a user steers the free view with: held keys, the move speed picked with the
// digit keys, and mouse drags with the left button. It is an input handler of the window
// layer: key, button and motion events reach it, with the engine key codes translated to
// free_view_key.
#include <bitset>
#include <cstddef>
#include <optional>

#include "engine/ui/input_events.h"

namespace vyre::graphics::player {

enum class free_view_key {
    up,
    down,
    left,
    right,
    page_up,
    page_down,
    home,
    end,
    shift,
    control,
    n,
    m,
    digit_1,
    digit_2,
    digit_3,
};

// What the free view starts with.
struct free_view_settings {
    float move_speed = 25.0f;
    // Radians per pixel of drag, across and up.
    float rotation_speed_x = 0.0018f;
    float rotation_speed_y = 0.0024f;
    // One degree and 179 degrees.
    float min_field_of_view = 0.017453292f;
    float max_field_of_view = 3.1241395f;
    // 75 degrees.
    float field_of_view = 1.3089969f;
    float far_distance = 3000.0f;
};

// The free-view key of an engine key code, if it is one.
std::optional<free_view_key> free_view_key_of(int key_code);

class free_view_controller : public ui::events::default_input_event_handler {
public:
    void on_key(ui::events::key_event& event) override;
    void on_mouse_button(ui::events::mouse_button_event& event) override;
    void on_mouse_motion(ui::events::mouse_motion_event& event) override;

    void key(free_view_key key, bool pressed);
    // Only the left button (0) drags; a press starts the drag at its position.
    void button(int button, bool pressed, float x, float y);
    // While dragging, adds the movement since the last position (last - new, truncated).
    void motion(float x, float y);

    bool held(free_view_key key) const { return m_held[index(key)]; }
    float move_speed() const { return m_move_speed; }
    bool dragging() const { return m_dragging; }
    float drag_origin_x() const { return m_origin_x; }
    float drag_origin_y() const { return m_origin_y; }
    int delta_x() const { return m_delta_x; }
    int delta_y() const { return m_delta_y; }
    const free_view_settings& defaults() const { return m_defaults; }
    float field_of_view() const { return m_field_of_view; }
    float far_distance() const { return m_far_distance; }

private:
    static constexpr std::size_t index(free_view_key key) { return static_cast<std::size_t>(key); }
    void pick_speed();

    free_view_settings m_defaults;
    float m_move_speed = m_defaults.move_speed;
    float m_field_of_view = m_defaults.field_of_view;
    float m_far_distance = m_defaults.far_distance;
    std::bitset<15> m_held;
    bool m_dragging = false;
    float m_origin_x = 0.0f;
    float m_origin_y = 0.0f;
    float m_last_x = 0.0f;
    float m_last_y = 0.0f;
    int m_delta_x = 0;
    int m_delta_y = 0;
};

} // namespace vyre::graphics::player
