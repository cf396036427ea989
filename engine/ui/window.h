#pragma once
// The window contracts: what a platform window offers (window), what it shows
// (window_contents) and the redraw request (invalidatable). A window receives the window
// events of its own native window first, as their handler, and passes them on to its
// contents; input goes to its own input handlers, then to the contents.
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/input_events.h"
#include "engine/ui/window_events.h"
#include "platform/window_messages.h"

namespace vyre::graphics {
class device;
class texture;
struct viewport;
} // namespace vyre::graphics

namespace vyre::ui {

class invalidatable {
public:
    virtual ~invalidatable() = default;
    // Asks for a redraw: the draw event comes when the message pump dispatches the paint.
    virtual void invalidate() = 0;
};

struct window_state {
    bool shown = false;
    bool active = false;
    bool focused = false;
    // A size_event kind; "another window restored" until the first size event.
    int size_kind = events::size_other_restored;
    // The requested window rectangle of the window settings.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class window_contents {
public:
    virtual ~window_contents() = default;
    virtual void on_input_event(events::input_event& event) = 0;
    virtual void on_window_event(events::window_event& event) = 0;
    // `viewport` is where the contents draw; `size` the rendering resolution.
    virtual void resize(graphics::device& device, const graphics::viewport& viewport,
                        const int size[2]) = 0;
    // `render_target` is this frame's back buffer.
    virtual void draw(graphics::device& device, graphics::texture& render_target) = 0;
};

class window : public events::window_event_handler, public invalidatable {
public:
    virtual win32::HWND native_handle() = 0;
    virtual void dispatch_input_event(events::input_event& event) = 0;
    virtual window_state& state() = 0;
    // Client width and height.
    virtual std::pair<int, int> client_size() = 0;
    virtual void show_cursor(bool show) = 0;
    virtual void set_contents(std::shared_ptr<window_contents> contents) = 0;
    virtual void clear_contents() = 0;
    virtual std::shared_ptr<window_contents> contents() = 0;
    // True once an event handler raised an exception; its text in error_message.
    virtual bool has_failed() = 0;
    virtual std::string error_message() = 0;
};

} // namespace vyre::ui
