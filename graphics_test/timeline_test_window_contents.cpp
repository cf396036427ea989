/*
 * Connects the window to one stage's player: drawing and resizing go to the player, while input
 * and window events go to handlers whose flags play_stages polls in each pass.
 */
#include "graphics_test/timeline_test_window_contents.h"

namespace graphics_test {

// The player must not be null, since resize, draw and player() use it unchecked.
timeline_test_window_contents::timeline_test_window_contents(bool windowed,
                                                             std::unique_ptr<vyre::ui::timeline_player> player)
    : m_window_events(windowed), m_player(std::move(player)) {}

void timeline_test_window_contents::on_input_event(vyre::ui::events::input_event& event) { event.accept(m_input); }

void timeline_test_window_contents::on_window_event(vyre::ui::events::window_event& event) {
    event.accept(m_window_events);
    // The flags are tested after accept, which is where the handler can raise them. Once one is
    // up, later events copy the handler's reason again.
    if (stop_requested()) {
        m_stop_reason = m_window_events.reason;
    }
}

bool timeline_test_window_contents::stop_requested() const {
    return m_window_events.close_handler.closed || m_window_events.resolution_changed ||
           m_window_events.m_focus_lost || m_window_events.show_state_changed;
}

void timeline_test_window_contents::resize(vyre::graphics::device&, const vyre::graphics::viewport& viewport,
                                           const int size[2]) {
    m_viewport = viewport;
    m_target_size[0] = size[0];
    m_target_size[1] = size[1];
    m_player->resize(viewport, size);
}

void timeline_test_window_contents::draw(vyre::graphics::device&, vyre::graphics::texture& render_target) {
    m_player->draw(render_target);
}

} // namespace graphics_test
