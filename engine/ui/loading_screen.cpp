#include "engine/ui/loading_screen.h"

#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/exceptions.h"
#include "engine/core/logger.h"
#include "engine/graphics/device.h"
#include "engine/ui/focus_lost.h"
#include "engine/ui/user_abort.h"

namespace vyre::ui {

namespace {

std::unique_ptr<loading_screen_contents> required(std::unique_ptr<loading_screen_contents> contents) {
    if (!contents) throw exceptions::any_error("A loading screen needs its contents");
    return contents;
}

loading_clock complete(loading_clock clock, const loading_screen_contents& contents) {
    if (!clock.now) clock.now = [&contents] { return contents.clock().now(); };
    if (!clock.pause) {
        clock.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    }
    return clock;
}

} // namespace

loading_screen::loading_screen(std::unique_ptr<loading_screen_contents> contents,
                               invalidatable& window, message_pump& pump, bool windowed,
                               loading_clock clock)
    : events::workload_window_event_handler(windowed),
      m_contents(required(std::move(contents))),
      m_window(&window),
      m_pump(&pump),
      m_clock(complete(std::move(clock), *m_contents)),
      m_last_redraw(-std::numeric_limits<double>::infinity()) {}

void loading_screen::show() {
    run_fade(phase::fading_in, m_contents->description().fade_in);
    m_phase = phase::shown;
    redraw();
}

void loading_screen::hide() {
    run_fade(phase::fading_out, m_contents->description().fade_out);
    m_phase = phase::faded_out;
    redraw();
}

void loading_screen::run_fade(phase fade, const fade_description& description) {
    m_phase = fade;
    m_fade_start = m_clock.now();
    while (!fade_complete(description, static_cast<float>(seconds_since_fade_start()))) {
        if (m_clock.now() - m_last_redraw >= fade_redraw_ms) {
            redraw();
        } else {
            m_pump->pump(*this);
            check_handlers();
            m_clock.pause();
        }
    }
}

void loading_screen::redraw() {
    check_handlers();
    m_last_redraw = m_clock.now();
    m_window->invalidate();
    m_pump->pump(*this);
    check_handlers();
}

void loading_screen::check_handlers() const {
    if (abort_requested) throw events::user_abort("User abort");
    if (close_handler.closed) throw events::focus_lost("Window was closed");
}

double loading_screen::seconds_since_fade_start() const {
    return (m_clock.now() - m_fade_start) * 0.001;
}

loading_screen_frame loading_screen::current_frame() const {
    const loading_screen_description& d = m_contents->description();
    const auto e = static_cast<float>(seconds_since_fade_start());
    loading_screen_frame frame;
    frame.steps = m_steps;
    frame.fade_colour = d.fade_in.color;
    switch (m_phase) {
    case phase::before: break;
    case phase::fading_in:
        frame.image = image_fade(d.fade_in, e, true);
        frame.badge = badge_fade(d.fade_in, e, true);
        break;
    case phase::shown:
        frame.image = 1.0f;
        frame.badge = 1.0f;
        break;
    case phase::fading_out:
        frame.fade_colour = d.fade_out.color;
        frame.image = image_fade(d.fade_out, e, false);
        frame.badge = badge_fade(d.fade_out, e, false);
        break;
    case phase::faded_out: frame.fade_colour = d.fade_out.color; break;
    }
    return frame;
}

void loading_screen::on_input_event(events::input_event& event) {
    event.accept(static_cast<events::basic_workload_input_handler&>(*this));
    event.accept(close_handler);
}

void loading_screen::on_window_event(events::window_event& event) {
    event.accept(static_cast<events::workload_window_event_handler&>(*this));
}

void loading_screen::resize(graphics::device&, const graphics::viewport& viewport,
                            const int size[2]) {
    m_contents->resize(viewport, size);
}

void loading_screen::draw(graphics::device& device, graphics::texture& render_target) {
    m_contents->draw(*device.immediate_context(), render_target, current_frame());
}

void loading_screen::request_redraw() { m_window->invalidate(); }

void loading_screen::force_redraw() { redraw(); }

void loading_screen::step(int count) {
    m_steps += count;
    if (m_clock.now() - m_last_redraw >= step_redraw_ms) redraw();
}

void loading_screen::message(const std::string& text) {
    logging::log(text);
    step(1);
}

} // namespace vyre::ui
