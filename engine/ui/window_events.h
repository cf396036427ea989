#pragma once
// Window events and their handlers. Every event starts unhandled; a handler that consumes
// it sets `handled`, and the window procedure then skips the default procedure (activation
// always continues to it).
#include <string>

namespace vyre::ui::events {

class window_event_handler;

class window_event {
public:
    virtual ~window_event() = default;
    virtual void accept(window_event_handler& handler) = 0;

    bool handled = false;
};

class display_resolution_changed final : public window_event {
public:
    display_resolution_changed(int new_width, int new_height) : width(new_width), height(new_height) {}
    void accept(window_event_handler& handler) override;

    // The new desktop size.
    int width;
    int height;
};

class keyboard_focus_event final : public window_event {
public:
    keyboard_focus_event(bool focus_gained, std::string owner)
        : gained(focus_gained), process_name(std::move(owner)) {}
    void accept(window_event_handler& handler) override;

    bool gained;
    // "unknown process", or on a loss the image path of the new foreground window's owner.
    std::string process_name;
};

class window_show_event final : public window_event {
public:
    explicit window_show_event(bool now_shown) : shown(now_shown) {}
    void accept(window_event_handler& handler) override;

    bool shown;
};

class activate_event final : public window_event {
public:
    explicit activate_event(bool now_active) : active(now_active) {}
    void accept(window_event_handler& handler) override;

    bool active;
};

// Kinds of a size change.
inline constexpr int size_minimised = 0;
inline constexpr int size_maximised = 1;
inline constexpr int size_restored = 2;
inline constexpr int size_other_maximised = 3;
inline constexpr int size_other_restored = 4;

class size_event final : public window_event {
public:
    size_event(int new_width, int new_height, int size_kind)
        : width(new_width), height(new_height), kind(size_kind) {}
    void accept(window_event_handler& handler) override;

    // The new client size.
    int width;
    int height;
    int kind;
};

class mouse_capture_lost_event final : public window_event {
public:
    void accept(window_event_handler& handler) override;
};

class draw_event final : public window_event {
public:
    draw_event(int x, int y, int half_w, int half_h)
        : centre_x(x), centre_y(y), half_width(half_w), half_height(half_h) {}
    void accept(window_event_handler& handler) override;

    // The update rectangle as centre and half size (halves rounded toward zero).
    int centre_x;
    int centre_y;
    int half_width;
    int half_height;
};

class window_close_event final : public window_event {
public:
    void accept(window_event_handler& handler) override;
};

class window_event_handler {
public:
    virtual ~window_event_handler() = default;
    virtual void on_display_resolution_changed(display_resolution_changed& event) = 0;
    virtual void on_keyboard_focus(keyboard_focus_event& event) = 0;
    virtual void on_window_show(window_show_event& event) = 0;
    virtual void on_activate(activate_event& event) = 0;
    virtual void on_size(size_event& event) = 0;
    virtual void on_mouse_capture_lost(mouse_capture_lost_event& event) = 0;
    virtual void on_draw(draw_event& event) = 0;
    virtual void on_window_close(window_close_event& event) = 0;
};

// Every operation empty. Kept inline, so that libraries below this one can derive from it.
class default_window_event_handler : public window_event_handler {
public:
    void on_display_resolution_changed(display_resolution_changed&) override {}
    void on_keyboard_focus(keyboard_focus_event&) override {}
    void on_window_show(window_show_event&) override {}
    void on_activate(activate_event&) override {}
    void on_size(size_event&) override {}
    void on_mouse_capture_lost(mouse_capture_lost_event&) override {}
    void on_draw(draw_event&) override {}
    void on_window_close(window_close_event&) override {}
};

inline void display_resolution_changed::accept(window_event_handler& handler) {
    handler.on_display_resolution_changed(*this);
}
inline void keyboard_focus_event::accept(window_event_handler& handler) { handler.on_keyboard_focus(*this); }
inline void window_show_event::accept(window_event_handler& handler) { handler.on_window_show(*this); }
inline void activate_event::accept(window_event_handler& handler) { handler.on_activate(*this); }
inline void size_event::accept(window_event_handler& handler) { handler.on_size(*this); }
inline void mouse_capture_lost_event::accept(window_event_handler& handler) {
    handler.on_mouse_capture_lost(*this);
}
inline void draw_event::accept(window_event_handler& handler) { handler.on_draw(*this); }
inline void window_close_event::accept(window_event_handler& handler) { handler.on_window_close(*this); }

} // namespace vyre::ui::events
