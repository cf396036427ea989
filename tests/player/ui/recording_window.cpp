/*
 * Turns window and input events into short names and keeps them in order, so that tests can
 * compare what arrived with plain strings. Both recorders get the name from name_of, which sends a
 * visitor through the event's accept. They store the name and the event's details first and call
 * the test's optional callback last, so a callback sees up-to-date fields and may throw without
 * losing the record. The fixture at the end puts the process-wide state of the window layer back
 * between tests, because faults, key states, the cursor counter and queued messages would
 * otherwise carry over.
 */
#include "tests/player/ui/recording_window.h"

#include "engine/graphics/viewport.h"
#include "platform/cursor.h"
#include "platform/faults.h"
#include "platform/focus.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/window_constants.h"
#include "platform/window_objects.h"

namespace player::ui::testing {

namespace events = vyre::ui::events;

namespace {

// A visitor for both event families. An event kind without an override here leaves name empty.
class namer : public events::default_window_event_handler, public events::default_input_event_handler {
public:
    std::string name;
    void on_display_resolution_changed(events::display_resolution_changed&) override { name = "resolution"; }
    void on_keyboard_focus(events::keyboard_focus_event& e) override { name = e.gained ? "focus" : "focus lost"; }
    void on_window_show(events::window_show_event& e) override { name = e.shown ? "show" : "hide"; }
    void on_activate(events::activate_event& e) override { name = e.active ? "activate" : "deactivate"; }
    void on_size(events::size_event&) override { name = "size"; }
    void on_mouse_capture_lost(events::mouse_capture_lost_event&) override { name = "capture"; }
    void on_draw(events::draw_event&) override { name = "draw"; }
    void on_window_close(events::window_close_event&) override { name = "close"; }
    void on_character(events::character_event&) override { name = "character"; }
    void on_key(events::key_event& e) override { name = e.pressed ? "key down" : "key up"; }
    void on_mouse_wheel(events::mouse_wheel_event&) override { name = "wheel"; }
    void on_mouse_button(events::mouse_button_event& e) override {
        // The double click is tested first, so such an event is never reported as a plain button
        // down, whatever its pressed flag says.
        name = e.double_click ? "double click" : e.pressed ? "button down" : "button up";
    }
    void on_mouse_leave(events::mouse_leave_event&) override { name = "leave"; }
    void on_mouse_motion(events::mouse_motion_event&) override { name = "motion"; }
};

} // namespace

std::string name_of(events::window_event& event) {
    namer n;
    // The cast picks the window half of the visitor, which inherits from both handler families. A
    // fresh namer for each call means that no earlier name can remain.
    event.accept(static_cast<events::window_event_handler&>(n));
    return n.name;
}

std::string name_of(events::input_event& event) {
    namer n;
    event.accept(static_cast<events::input_event_handler&>(n));
    return n.name;
}

// The common end of the window event handlers: it records the name, then lets the test's callback
// handle the event or throw.
void recording_window::note(events::window_event& event) {
    events.push_back(name_of(event));
    if (on_window_event) {
        on_window_event(event);
    }
}

void recording_window::on_keyboard_focus(events::keyboard_focus_event& e) {
    // Stored before note, so that the callback can already read the process name of this event.
    last_process = e.process_name;
    note(e);
}

void recording_window::on_size(events::size_event& e) {
    last_size_kind = e.kind;
    note(e);
}

void recording_window::on_draw(events::draw_event& e) {
    draw[0] = e.centre_x;
    draw[1] = e.centre_y;
    draw[2] = e.half_width;
    draw[3] = e.half_height;
    note(e);
}

// Takes input events whole instead of through one handler per kind. The type checks below are
// independent, so one event can fill several groups of fields; fields that do not apply keep the
// values of earlier events.
void recording_window::dispatch_input_event(events::input_event& event) {
    events.push_back(name_of(event));
    last_modifiers = event.modifiers.bits();
    if (auto* key = dynamic_cast<events::key_event*>(&event)) {
        last_key = key->key;
    }
    if (auto* mouse = dynamic_cast<events::mouse_event*>(&event)) {
        last_x = mouse->x;
        last_y = mouse->y;
    }
    if (auto* wheel = dynamic_cast<events::mouse_wheel_event*>(&event)) {
        last_delta = wheel->delta;
        last_notches = wheel->notches;
    }
    if (auto* character = dynamic_cast<events::character_event*>(&event)) {
        // Shares last_key with key events, so a character that follows a key down replaces that
        // key's code.
        last_key = character->character;
    }
    if (on_input_event) {
        on_input_event(event);
    }
}

void recording_contents::on_input_event(events::input_event& event) {
    events.push_back(name_of(event));
    if (on_input) {
        on_input(event);
    }
}

void recording_contents::on_window_event(events::window_event& event) {
    events.push_back(name_of(event));
    if (on_window) {
        on_window(event);
    }
}

void recording_contents::resize(vyre::graphics::device&, const vyre::graphics::viewport& viewport,
                                const int size[2]) {
    ++resizes;
    last_viewport = viewport;
    // An array parameter is really a pointer, so the two elements are copied one by one.
    last_size[0] = size[0];
    last_size[1] = size[1];
}

void recording_contents::draw(vyre::graphics::device& device, vyre::graphics::texture& target) {
    ++draws;
    if (on_draw) {
        on_draw(device, target);
    }
}

std::size_t recording_contents::count(const std::string& name) const {
    // Whole names are compared: "focus" does not count "focus lost".
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), name));
}

void headless_test::SetUp() {
    win32::use_headless_windows();
    win32::faults::clear();
}

void headless_test::TearDown() {
    // Cleared first, so that a fault the test left behind cannot strike the calls below.
    win32::faults::clear();
    win32::set_foreground_window_for_tests(std::nullopt);
    win32::reset_cursor_counter();
    for (int key : {win32::VK_SHIFT, win32::VK_CONTROL, win32::VK_MENU}) {
        win32::set_key_state(key, false);
    }
    win32::MSG message;
    // Empties the queue but stops at a WM_PAINT. Removing that message does not validate the
    // window's update region, so it would come back on each call and the loop would not end.
    while (win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_REMOVE) != win32::FALSE &&
           message.message != win32::WM_PAINT) {
    }
}

} // namespace player::ui::testing
