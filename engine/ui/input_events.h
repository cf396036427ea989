#pragma once
// Input events and their handlers. An event is a small record built on the stack by the
// event builder and visited by handlers: its accept calls the one handler operation of its
// own type. Events are never deleted through a base, so they have no virtual destructor.
#include <bitset>

namespace vyre::ui {
class window;
}

namespace vyre::ui::events {

class input_event_handler;
class mouse_motion_event;

// Control 1, Shift 2, Alt 4.
class modifiers {
public:
    constexpr modifiers() = default;
    constexpr explicit modifiers(unsigned bits) : m_bits(bits & 7u) {}

    constexpr unsigned bits() const { return m_bits; }
    constexpr bool has(modifiers other) const { return (m_bits & other.m_bits) == other.m_bits; }
    constexpr modifiers operator|(modifiers other) const { return modifiers(m_bits | other.m_bits); }
    constexpr modifiers& operator|=(modifiers other) {
        m_bits |= other.m_bits;
        return *this;
    }
    friend constexpr bool operator==(modifiers, modifiers) = default;

private:
    unsigned m_bits = 0;
};

inline constexpr modifiers control_modifier{1};
inline constexpr modifiers shift_modifier{2};
inline constexpr modifiers alt_modifier{4};

// One per platform window: what input has left behind.
class input_context {
public:
    explicit input_context(ui::window* owner = nullptr) : window(owner) {}

    void update_mouse_position(const mouse_motion_event& event);

    ui::window* window;
    float mouse_x = 0.0f;
    float mouse_y = 0.0f;
    // Bit index = button number (0 left, 1 right, 2 middle).
    std::bitset<3> pressed_buttons;
};

class input_event {
public:
    virtual void accept(input_event_handler& handler) = 0;

    events::modifiers modifiers;
    input_context* context = nullptr;

protected:
    input_event(events::modifiers keys, input_context* owner) : modifiers(keys), context(owner) {}
    ~input_event() = default;
    input_event(const input_event&) = default;
    input_event& operator=(const input_event&) = default;
};

class keyboard_event : public input_event {
public:
    // Set by a handler that consumed the event.
    bool handled = false;

protected:
    using input_event::input_event;
    ~keyboard_event() = default;
    keyboard_event(const keyboard_event&) = default;
    keyboard_event& operator=(const keyboard_event&) = default;
};

class key_event final : public keyboard_event {
public:
    key_event(events::modifiers keys, input_context* owner, int code, bool down)
        : keyboard_event(keys, owner), key(code), pressed(down) {}
    void accept(input_event_handler& handler) override;

    // The engine key code (key_codes.h).
    int key;
    // True for key down, false for key up.
    bool pressed;
};

class character_event final : public keyboard_event {
public:
    character_event(events::modifiers keys, input_context* owner, unsigned char code)
        : keyboard_event(keys, owner), character(code) {}
    void accept(input_event_handler& handler) override;

    // The low byte of the message's character code.
    unsigned char character;
};

class mouse_event : public input_event {
public:
    // Client pixels from the top left; the wheel event carries screen coordinates.
    float x;
    float y;

protected:
    mouse_event(events::modifiers keys, input_context* owner, float at_x, float at_y)
        : input_event(keys, owner), x(at_x), y(at_y) {}
    ~mouse_event() = default;
    mouse_event(const mouse_event&) = default;
    mouse_event& operator=(const mouse_event&) = default;
};

class mouse_motion_event final : public mouse_event {
public:
    mouse_motion_event(events::modifiers keys, input_context* owner, float at_x, float at_y)
        : mouse_event(keys, owner, at_x, at_y) {}
    void accept(input_event_handler& handler) override;
};

class mouse_button_event final : public mouse_event {
public:
    mouse_button_event(events::modifiers keys, input_context* owner, float at_x, float at_y,
                       int number, bool down, bool twice)
        : mouse_event(keys, owner, at_x, at_y), button(number), pressed(down), double_click(twice) {}
    void accept(input_event_handler& handler) override;

    // 0 left, 1 right, 2 middle.
    int button;
    bool pressed;
    bool double_click;
};

class mouse_wheel_event final : public mouse_event {
public:
    mouse_wheel_event(events::modifiers keys, input_context* owner, float at_x, float at_y,
                      float movement, int whole_notches)
        : mouse_event(keys, owner, at_x, at_y), delta(movement), notches(whole_notches) {}
    void accept(input_event_handler& handler) override;

    // The movement in notches (a raw delta of 120 is 1.0).
    float delta;
    // Whole notches this message completed.
    int notches;
};

class mouse_leave_event final : public mouse_event {
public:
    explicit mouse_leave_event(input_context* owner) : mouse_event({}, owner, 0.0f, 0.0f) {}
    void accept(input_event_handler& handler) override;
};

class input_event_handler {
public:
    virtual ~input_event_handler() = default;
    virtual void on_character(character_event& event) = 0;
    virtual void on_key(key_event& event) = 0;
    virtual void on_mouse_wheel(mouse_wheel_event& event) = 0;
    virtual void on_mouse_button(mouse_button_event& event) = 0;
    // No event dispatches here; owners call it to forget what input left behind.
    virtual void clear_state() = 0;
    virtual void on_mouse_leave(mouse_leave_event& event) = 0;
    virtual void on_mouse_motion(mouse_motion_event& event) = 0;
};

// Every operation empty: the base of concrete input handlers. Kept inline, so that
// libraries below this one can derive from it.
class default_input_event_handler : public input_event_handler {
public:
    void on_character(character_event&) override {}
    void on_key(key_event&) override {}
    void on_mouse_wheel(mouse_wheel_event&) override {}
    void on_mouse_button(mouse_button_event&) override {}
    void clear_state() override {}
    void on_mouse_leave(mouse_leave_event&) override {}
    void on_mouse_motion(mouse_motion_event&) override {}
};

// Keeps the context's pressed buttons current before anyone else sees the event.
class mouse_context_handler : public default_input_event_handler {
public:
    explicit mouse_context_handler(std::bitset<3>& buttons) : m_buttons(&buttons) {}

    // A button number above 2 raises std::out_of_range.
    void on_mouse_button(mouse_button_event& event) override;
    void clear_state() override;

private:
    std::bitset<3>* m_buttons;
};

// Inline so that the accept calls need no library either.
inline void key_event::accept(input_event_handler& handler) { handler.on_key(*this); }
inline void character_event::accept(input_event_handler& handler) { handler.on_character(*this); }
inline void mouse_motion_event::accept(input_event_handler& handler) { handler.on_mouse_motion(*this); }
inline void mouse_button_event::accept(input_event_handler& handler) { handler.on_mouse_button(*this); }
inline void mouse_wheel_event::accept(input_event_handler& handler) { handler.on_mouse_wheel(*this); }
inline void mouse_leave_event::accept(input_event_handler& handler) { handler.on_mouse_leave(*this); }

inline void input_context::update_mouse_position(const mouse_motion_event& event) {
    mouse_x = event.x;
    mouse_y = event.y;
}

inline void mouse_context_handler::on_mouse_button(mouse_button_event& event) {
    m_buttons->set(static_cast<std::size_t>(event.button), event.pressed);
}

inline void mouse_context_handler::clear_state() { m_buttons->reset(); }

} // namespace vyre::ui::events
