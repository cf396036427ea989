// The workload's stop and pause flags from input and window events.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/basic_workload_input_handler.h"
#include "engine/ui/close_event_handler.h"
#include "engine/ui/key_codes.h"
#include "engine/ui/workload_window_event_handler.h"

namespace vyre::ui::events {
namespace {

struct handlers {
    explicit handlers(bool windowed) : window(windowed) {}
    basic_workload_input_handler input;
    workload_window_event_handler window;
};

// Escape acts on the press and does so even with interaction disabled. Space acts on the release,
// and only with interaction enabled; its press is left unhandled, so other handlers can tell that
// it was not consumed.
TEST(basic_workload_input_handler, escape_aborts_and_releases_toggle_the_pause_when_allowed) {
    struct row {
        int key;
        bool pressed;
        bool interaction;
        bool abort;
        bool paused;
        bool handled;
    };
    const row rows[] = {
        {keys::escape, true, false, true, false, true},
        {keys::escape, false, true, false, false, false},
        {keys::space, true, true, false, false, false},
        {keys::space, false, true, false, true, true},
        {keys::space, false, false, false, false, false},
        {keys::letter('A'), true, true, false, false, false},
    };
    for (const row& r : rows) {
        // A new handler for each row keeps an abort or pause from one row out of the next.
        basic_workload_input_handler input;
        input.interaction_enabled = r.interaction;
        key_event key({}, nullptr, r.key, r.pressed);
        // The event calls back into the handler and records on itself whether it was consumed,
        // which is why handled is read from key and not from input.
        key.accept(input);
        EXPECT_EQ(input.abort_requested, r.abort) << r.key << r.pressed;
        EXPECT_EQ(input.paused, r.paused);
        EXPECT_EQ(key.handled, r.handled);
    }
}

// The pause flag flips, so the number of flips matters: the release of button 0 is the one that
// counts and leaves true. If its press flipped the flag as well, the two would cancel out and
// leave false.
TEST(basic_workload_input_handler, only_a_released_left_button_toggles_the_pause) {
    basic_workload_input_handler input;
    input.interaction_enabled = true;
    for (int button : {0, 1, 2}) {
        mouse_button_event press({}, nullptr, 0, 0, button, true, false);
        press.accept(input);
        mouse_button_event release({}, nullptr, 0, 0, button, false, false);
        release.accept(input);
    }
    EXPECT_TRUE(input.paused);
    // Disabling interaction neither clears an existing pause nor lets a further release undo it.
    input.interaction_enabled = false;
    mouse_button_event release({}, nullptr, 0, 0, 0, false, false);
    release.accept(input);
    EXPECT_TRUE(input.paused);
}

// The release of escape comes first, while closed is still false, so it can be shown to have no
// effect.
TEST(close_event_handler, a_close_or_escape_press_closes_and_is_consumed) {
    close_event_handler close;
    key_event released({}, nullptr, keys::escape, false);
    released.accept(close);
    EXPECT_FALSE(close.closed);
    key_event pressed({}, nullptr, keys::escape, true);
    pressed.accept(close);
    EXPECT_TRUE(close.closed);
    EXPECT_TRUE(pressed.handled);
    // A second handler is needed because closed is already set on the first and would hide whether
    // the window event did anything.
    close_event_handler other;
    window_close_event event;
    event.accept(other);
    EXPECT_TRUE(other.closed);
    EXPECT_TRUE(event.handled);
}

struct flags {
    bool closed = false;
    bool focus_lost = false;
    bool show_state_changed = false;
    bool resolution_changed = false;
};

// The braces fill flags by position, and all four members are bool, so reordering them in one
// place only would still compile and mix up the results. The closed flag comes from the nested
// close handler, the others from the window handler itself.
flags flags_of(const workload_window_event_handler& h) {
    return {h.close_handler.closed, h.m_focus_lost, h.show_state_changed, h.resolution_changed};
}

using window_action = std::function<bool(workload_window_event_handler&)>;

// Delivers one event; returns whether it was handled.
template <typename Event, typename... Args>
window_action deliver(Args... args) {
    // The arguments are captured by value because the action runs long after deliver has returned.
    // The event is built inside the call, so each delivery starts with an event of its own.
    return [=](workload_window_event_handler& handler) {
        Event event(args...);
        event.accept(handler);
        return event.handled;
    };
}

// Each row plays a list of events into one handler and compares its flags, its reason text and the
// handled state of the last event.
TEST(workload_window_event_handler, stops_with_their_reasons) {
    struct row {
        const char* name;
        bool windowed;
        std::vector<window_action> actions;
        bool closed, focus_lost, show_changed, resolution_changed;
        std::string reason;
        bool last_handled;
    };
    const std::string lost = "window_focus_lost: Keyboard focus lost to /usr/bin/sleep";
    // Windowed mode ignores focus loss and hiding, but still reacts to a close and to a resolution
    // change. The first resolution is only taken as the reference: 1920x1080 followed by 1024x768
    // sets the flag, the same size twice does not, and all are handled. Flags add up while the
    // reason is replaced: hidden and then focus lost leaves both flags set with the focus text.
    const row rows[] = {
        {"close", false, {deliver<window_close_event>()}, true, false, false, false,
         "Close requested", true},
        {"close windowed", true, {deliver<window_close_event>()}, true, false, false, false,
         "Close requested", true},
        {"focus lost", false, {deliver<keyboard_focus_event>(false, std::string("/usr/bin/sleep"))},
         false, true, false, false, lost, true},
        {"focus lost windowed", true,
         {deliver<keyboard_focus_event>(false, std::string("/usr/bin/sleep"))}, false, false,
         false, false, "", false},
        {"focus gained", false, {deliver<keyboard_focus_event>(true, std::string("unknown process"))},
         false, false, false, false, "", false},
        {"hidden", false, {deliver<window_show_event>(false)}, false, false, true, false,
         "window_focus_lost: Window show state changed", true},
        {"shown", false, {deliver<window_show_event>(true)}, false, false, false, false, "", false},
        {"hidden windowed", true, {deliver<window_show_event>(false)}, false, false, false, false,
         "", false},
        {"first resolution", false, {deliver<display_resolution_changed>(1920, 1080)}, false,
         false, false, false, "", true},
        {"resolution changed windowed", true,
         {deliver<display_resolution_changed>(1920, 1080),
          deliver<display_resolution_changed>(1024, 768)},
         false, false, false, true, "window_focus_lost: Display resolution changed", true},
        {"resolution repeated", false,
         {deliver<display_resolution_changed>(1920, 1080),
          deliver<display_resolution_changed>(1920, 1080)},
         false, false, false, false, "", true},
        {"hidden, then focus lost", false,
         {deliver<window_show_event>(false),
          deliver<keyboard_focus_event>(false, std::string("/usr/bin/sleep"))},
         false, true, true, false, lost, true},
        {"second close keeps its reason", false,
         {deliver<keyboard_focus_event>(false, std::string("/usr/bin/sleep")),
          deliver<window_close_event>(), deliver<window_close_event>()},
         true, true, false, false, "Close requested", true},
    };
    for (const row& r : rows) {
        workload_window_event_handler handler(r.windowed);
        bool handled = false;
        for (const auto& action : r.actions) {
            // Overwritten on each pass, so only the last action's result is compared with
            // last_handled.
            handled = action(handler);
        }
        const flags f = flags_of(handler);
        EXPECT_EQ(f.closed, r.closed) << r.name;
        EXPECT_EQ(f.focus_lost, r.focus_lost) << r.name;
        EXPECT_EQ(f.show_state_changed, r.show_changed) << r.name;
        EXPECT_EQ(f.resolution_changed, r.resolution_changed) << r.name;
        EXPECT_EQ(handler.reason, r.reason) << r.name;
        EXPECT_EQ(handled, r.last_handled) << r.name;
    }
}

// Either of the two suspension entries is enough on its own to keep a focus loss from registering.
// Both halves use a handler that is not windowed, since a windowed one ignores these events anyway
// and would prove nothing.
TEST(workload_window_event_handler, suspended_focus_checks_and_a_disabled_show_check) {
    for (int suspended : {0, 1}) {
        workload_window_event_handler handler(false);
        handler.focus_check_suspended[suspended] = true;
        keyboard_focus_event event(false, "x");
        event.accept(handler);
        EXPECT_FALSE(handler.m_focus_lost);
    }
    workload_window_event_handler handler(false);
    handler.show_check_enabled = false;
    window_show_event hidden(false);
    hidden.accept(handler);
    EXPECT_FALSE(handler.show_state_changed);
}

} // namespace
} // namespace vyre::ui::events
