// The event contracts: the key-code table, each event reaching its own handler slot, and the
// pressed-button bookkeeping.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/input_events.h"
#include "engine/ui/key_codes.h"
#include "engine/ui/window_events.h"

namespace vyre::ui::events {
namespace {

// Digits and letters keep their order: '0' to '9' become 1 to 10 and 'A' to 'Z' become 11 to 36,
// so 'Z' is 11 + 25. The number pad and the function keys run the same way, for example 0x87 -
// 0x70 = 23 and 83 + 23 = 106.
TEST(virtual_key_to_key_code, maps_the_table_and_nothing_else) {
    struct row {
        unsigned virtual_key;
        int code;
    };
    // A 0 means that the virtual key has no code. 0x3A and 0x88 sit one past the last digit and
    // the last function key, so they catch a range that runs one too far. The arrows are not in
    // step with their virtual keys: 0x26 gives 55 but 0x27 gives 54.
    const row rows[] = {
        {'0', 1},   {'9', 10},  {'A', 11},  {'Z', 36},  {0x03, 37},  {0x08, 38},  {0x1B, 47},
        {0x20, 48}, {0x25, 53}, {0x26, 55}, {0x27, 54}, {0x28, 56},  {0x60, 65},  {0x69, 74},
        {0x70, 83}, {0x87, 106}, {0xBE, 107}, {0xBC, 108}, {0x90, 81}, {0x91, 82},
        // 0x61 is VK_NUMPAD1, not 'a'.
        {0x61, 66},
        {0xA0, 0},  {0xB3, 0},  {0x3A, 0},  {0x00, 0},   {0x88, 0},
    };
    for (const row& r : rows) {
        // With std::hex a failing row names its virtual key in the base most of the table uses.
        EXPECT_EQ(virtual_key_to_key_code(r.virtual_key), r.code) << std::hex << r.virtual_key;
    }
}

// One object takes both handler interfaces, so input and window events land in a single list and
// their order can be compared in one go.
class recording_handler : public input_event_handler, public window_event_handler {
public:
    std::vector<std::string> slots;

    void on_character(character_event&) override { slots.push_back("character"); }
    void on_key(key_event&) override { slots.push_back("key"); }
    void on_mouse_wheel(mouse_wheel_event&) override { slots.push_back("wheel"); }
    void on_mouse_button(mouse_button_event&) override { slots.push_back("button"); }
    void clear_state() override { slots.push_back("clear"); }
    void on_mouse_leave(mouse_leave_event&) override { slots.push_back("leave"); }
    void on_mouse_motion(mouse_motion_event&) override { slots.push_back("motion"); }

    void on_display_resolution_changed(display_resolution_changed&) override { slots.push_back("resolution"); }
    void on_keyboard_focus(keyboard_focus_event&) override { slots.push_back("focus"); }
    void on_window_show(window_show_event&) override { slots.push_back("show"); }
    void on_activate(activate_event&) override { slots.push_back("activate"); }
    void on_size(size_event&) override { slots.push_back("size"); }
    void on_mouse_capture_lost(mouse_capture_lost_event&) override { slots.push_back("capture"); }
    void on_draw(draw_event&) override { slots.push_back("draw"); }
    void on_window_close(window_close_event&) override { slots.push_back("close"); }
};

TEST(events, each_event_reaches_its_own_slot) {
    recording_handler handler;
    input_context context;
    key_event key({}, &context, 47, true);
    character_event character({}, &context, 'a');
    mouse_motion_event motion({}, &context, 1, 2);
    mouse_button_event button({}, &context, 1, 2, 0, true, false);
    mouse_wheel_event wheel({}, &context, 1, 2, 1.0f, 1);
    mouse_leave_event leave(&context);
    // The list holds base pointers, so accept alone has to find the slot that belongs to the
    // event's real type.
    for (input_event* event : std::initializer_list<input_event*>{&key, &character, &motion, &button, &wheel, &leave}) {
        event->accept(handler);
    }
    display_resolution_changed resolution(1, 2);
    keyboard_focus_event focus(false, "unknown process");
    window_show_event show(true);
    activate_event activate(true);
    size_event size(1, 2, size_restored);
    mouse_capture_lost_event capture;
    draw_event draw(1, 2, 3, 4);
    window_close_event close;
    for (window_event* event : std::initializer_list<window_event*>{&resolution, &focus, &show, &activate, &size, &capture, &draw, &close}) {
        // Read before accept, this pins that a window event starts out unhandled.
        EXPECT_FALSE(event->handled);
        event->accept(handler);
    }
    // The names follow the order of the two loops. "clear" is absent because no event leads to
    // clear_state.
    EXPECT_EQ(handler.slots,
              (std::vector<std::string>{"key", "character", "motion", "button", "wheel", "leave",
                                        "resolution", "focus", "show", "activate", "size",
                                        "capture", "draw", "close"}));
}

// A button's index is its bit: 1 gives 2 and 2 gives 4, together 6. Releasing button 1 takes away
// only its own bit and leaves 4.
TEST(mouse_context_handler, keeps_the_pressed_buttons) {
    input_context context;
    mouse_context_handler buttons(context.pressed_buttons);
    mouse_button_event right({}, &context, 0, 0, 1, true, false);
    right.accept(buttons);
    mouse_button_event middle({}, &context, 0, 0, 2, true, false);
    middle.accept(buttons);
    EXPECT_EQ(context.pressed_buttons.to_ulong(), 6u);
    mouse_button_event right_up({}, &context, 0, 0, 1, false, false);
    right_up.accept(buttons);
    EXPECT_EQ(context.pressed_buttons.to_ulong(), 4u);
    mouse_button_event fourth({}, &context, 0, 0, 3, true, false);
    // Index 3 is refused with an exception instead of being dropped silently.
    EXPECT_THROW(fourth.accept(buttons), std::out_of_range);
    // Setting every bit first shows that clear_state empties the whole set, including buttons that
    // no event pressed.
    context.pressed_buttons.set();
    buttons.clear_state();
    EXPECT_TRUE(context.pressed_buttons.none());
}

// The union of 7 means the three modifiers cover bits 0 to 2, with shift on bit 1.
TEST(modifiers, combine_as_a_set_of_three_bits) {
    const modifiers all = control_modifier | shift_modifier | alt_modifier;
    EXPECT_EQ(all.bits(), 7u);
    EXPECT_TRUE(all.has(shift_modifier));
    EXPECT_FALSE(control_modifier.has(alt_modifier));
    EXPECT_EQ(shift_modifier.bits(), 2u);
}

} // namespace
} // namespace vyre::ui::events
