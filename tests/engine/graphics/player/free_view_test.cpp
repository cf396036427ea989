/*
 * Tests the free camera of the player: a controller that turns key, button and motion input into
 * state, the transformation that owns such a controller, and the projection matrix. Input reaches
 * the controller either by direct calls or through window events whose accept() forwards to it.
 * Both routes must leave the same held keys, speed and drag deltas.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/player/free_view_transformation.h"
#include "engine/graphics/player/perspective.h"

namespace vyre::graphics::player {
namespace {

struct key_press {
    free_view_key key;
    bool pressed;
};

struct speed_case {
    const char* name;
    std::vector<key_press> presses;
    float speed;
};

// Speed starts at 25. Pressing 2 gives 50, and pressing 1 while 2 is still down applies both, 50 *
// 2 / 2 = 50. Releasing 2 changes nothing because no digit is held by then, so a second press
// reaches 100.
TEST(free_view_controller, digit_keys_pick_the_move_speed) {
    using enum free_view_key;
    const std::vector<speed_case> cases = {
        {"2 doubles", {{digit_2, true}}, 50},
        {"2 held twice", {{digit_2, true}, {digit_2, false}, {digit_2, true}}, 100},
        {"1 halves", {{digit_1, true}}, 12.5f},
        // Each digit event applies every held digit: 2 then 1 while 2 is held.
        {"1 while 2 is held", {{digit_2, true}, {digit_1, true}}, 50},
        {"3 resets last", {{digit_2, true}, {digit_1, true}, {digit_3, true}}, 25},
        {"other keys change nothing", {{up, true}, {shift, true}, {n, true}}, 25},
    };
    for (const speed_case& c : cases) {
        SCOPED_TRACE(c.name);
        free_view_controller controller;
        for (const key_press& press : c.presses) {
            controller.key(press.key, press.pressed);
        }
        EXPECT_EQ(controller.move_speed(), c.speed);
    }
}

TEST(free_view_controller, keys_are_held_until_released) {
    free_view_controller controller;
    controller.key(free_view_key::page_up, true);
    EXPECT_TRUE(controller.held(free_view_key::page_up));
    EXPECT_FALSE(controller.held(free_view_key::page_down));
    controller.key(free_view_key::page_up, false);
    EXPECT_FALSE(controller.held(free_view_key::page_up));
}

// Movement is the previous position minus the new one, cut toward zero at each event and then
// summed. The x steps 2.5 and 3.5 therefore add up to 2 + 3 = 5, not 6, and the y step of -0.9 is
// lost. Only button 0 starts a drag; releasing it stops the accumulation but keeps the deltas.
TEST(free_view_controller, a_left_drag_accumulates_truncated_movement) {
    free_view_controller controller;
    controller.motion(50, 50);
    controller.button(1, true, 10, 10);
    controller.motion(50, 50);
    EXPECT_FALSE(controller.dragging());
    EXPECT_EQ(controller.delta_x(), 0);

    controller.button(0, true, 10.0f, 20.0f);
    EXPECT_TRUE(controller.dragging());
    EXPECT_EQ(controller.drag_origin_x(), 10.0f);
    controller.motion(7.5f, 25.0f);   // 2.5 and -5
    controller.motion(4.0f, 25.9f);   // 3.5 and -0.9
    EXPECT_EQ(controller.delta_x(), 2 + 3);
    EXPECT_EQ(controller.delta_y(), -5 + 0);
    controller.button(0, false, 0, 0);
    controller.motion(0, 0);
    EXPECT_EQ(controller.delta_x(), 5);
}

// The keys of the table stay pressed throughout, so the final speed of 50 also shows that neither
// they nor code 47 act as a digit. Code 3 arrives as digit 2.
TEST(free_view_controller, takes_the_window_layers_events) {
    free_view_controller controller;
    ui::events::input_context context;
    struct row {
        int code;
        free_view_key key;
    };
    // The arrows are out of virtual-key order in the engine codes.
    const row rows[] = {{55, free_view_key::up}, {54, free_view_key::right},
                        {53, free_view_key::left}, {56, free_view_key::down},
                        {24, free_view_key::n}, {23, free_view_key::m}, {42, free_view_key::shift}};
    for (const row& r : rows) {
        ui::events::key_event press({}, &context, r.code, true);
        press.accept(controller);
        EXPECT_TRUE(controller.held(r.key)) << r.code;
    }
    ui::events::key_event other({}, &context, 47, true);
    other.accept(controller);
    ui::events::key_event two({}, &context, 3, true);
    two.accept(controller);
    EXPECT_FLOAT_EQ(controller.move_speed(), 50.0f);
    ui::events::mouse_button_event press({}, &context, 10, 20, 0, true, false);
    press.accept(controller);
    ui::events::mouse_motion_event motion({}, &context, 7, 25);
    motion.accept(controller);
    EXPECT_EQ(controller.delta_x(), 3);
    EXPECT_EQ(controller.delta_y(), -5);
}

TEST(free_view_controller, starts_at_the_default_lens) {
    const free_view_controller controller;
    EXPECT_EQ(controller.move_speed(), 25.0f);
    EXPECT_EQ(controller.field_of_view(), 1.3089969f);
    EXPECT_EQ(controller.far_distance(), 3000.0f);
}

// The pose reports that it is not an identity even while its matrix equals one, because input can
// change it later. The original runs at speed 50 when it is cloned and the copy at 25, so
// controller state is not carried over.
TEST(free_view_transformation, is_a_user_driven_pose_that_clones_fresh) {
    free_view_transformation view;
    EXPECT_TRUE(view.is_animated());
    EXPECT_TRUE(view.is_user_driven());
    EXPECT_FALSE(view.is_identity());
    rendering::matrix_accumulator out;
    view.matrix_at(4.0f, out);
    EXPECT_FALSE(out.is_identity);
    EXPECT_EQ(out.matrix, math::matrix4::identity());
    view.controller().key(free_view_key::digit_2, true);
    const auto copy = std::dynamic_pointer_cast<free_view_transformation>(view.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->controller().move_speed(), 25.0f);
}

// The angle is pi/2, so the y scale is 1 / tan(pi/4) = 1 and the x scale is that divided by the
// aspect of 2. With near 1 and far 3 the depth terms are -(3 + 1) / 2 = -2 and -2 * 3 * 1 / 2 =
// -3.
TEST(make_perspective, flips_y_for_vulkan) {
    const math::matrix4 up = make_perspective(1.5707964f, 2.0f, 1.0f, 3.0f, true);
    const math::matrix4 down = make_perspective(1.5707964f, 2.0f, 1.0f, 3.0f, false);
    EXPECT_FLOAT_EQ(up(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(up(1, 1), 1.0f);
    EXPECT_EQ(down(1, 1), -up(1, 1));
    EXPECT_EQ(up(2, 2), -2.0f);
    EXPECT_EQ(up(2, 3), -3.0f);
    EXPECT_EQ(up(3, 2), -1.0f);
}

} // namespace
} // namespace vyre::graphics::player
