#pragma once
// What the window shows while a stage runs: the stage's timeline player, and the handlers
// whose flags stop the run (Escape, a close, a lost focus, a changed show state or display
// resolution).
#include <memory>
#include <string>

#include "engine/ui/basic_workload_input_handler.h"
#include "engine/ui/timeline_player.h"
#include "engine/ui/window.h"
#include "engine/ui/workload_window_event_handler.h"

namespace graphics_test {

class timeline_test_window_contents : public vyre::ui::window_contents {
public:
    // `windowed`: focus and show changes do not stop a windowed run.
    timeline_test_window_contents(bool windowed, std::unique_ptr<vyre::ui::timeline_player> player);

    // Only the abort key counts: interaction (pausing) stays off in the test.
    void on_input_event(vyre::ui::events::input_event& event) override;
    // Keeps the reason of every stop, the close's "Close requested" included.
    void on_window_event(vyre::ui::events::window_event& event) override;
    void resize(vyre::graphics::device& device, const vyre::graphics::viewport& viewport,
                const int size[2]) override;
    void draw(vyre::graphics::device& device, vyre::graphics::texture& render_target) override;

    // The window was closed, or (see above) lost its focus, was hidden or the display
    // resolution changed.
    bool stop_requested() const;
    const std::string& stop_reason() const { return m_stop_reason; }
    bool abort_requested() const { return m_input.abort_requested; }
    bool pause_requested() const { return m_input.paused; }

    vyre::ui::timeline_player& player() { return *m_player; }
    const vyre::ui::timeline_player& player() const { return *m_player; }

private:
    vyre::ui::events::workload_window_event_handler m_window_events;
    vyre::ui::events::basic_workload_input_handler m_input;
    std::unique_ptr<vyre::ui::timeline_player> m_player;
    std::string m_stop_reason;
    vyre::graphics::viewport m_viewport{0, 0, 0, 0, 0, 1};
    int m_target_size[2] = {0, 0};
};

} // namespace graphics_test
