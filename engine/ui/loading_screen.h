#pragma once
// The window's contents while a stage loads, and the progress report of its loaders: it
// fades in, redraws as progress is reported, and fades out, pumping the window's messages
// throughout so the window stays responsive and Escape or a close ends the load.
//
// Redraws: at most every 1/60 s during a fade, at most every 1/30 s on progress. Before and
// after each one the handlers are read: the abort key raises events::user_abort "User
// abort", a closed window events::focus_lost "Window was closed" (Escape sets both, so the
// abort is tested first).
//
// The contents, with their textures, live as long as the loading screen: drop it once it
// is no longer the window's contents and the device has waited for its last frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/progress_report.h"
#include "engine/ui/basic_workload_input_handler.h"
#include "engine/ui/loading_screen_contents.h"
#include "engine/ui/message_pump.h"
#include "engine/ui/window.h"
#include "engine/ui/workload_window_event_handler.h"

namespace vyre::ui {

// Where the loading screen reads the time (milliseconds) and how it waits between turns of
// a fade when it has nothing to draw (about a millisecond). Unset members read the
// contents' timer and sleep.
struct loading_clock {
    std::function<double()> now;
    std::function<void()> pause;
};

class loading_screen : public window_contents,
                       public progress_report,
                       public message_pump_listener,
                       public events::workload_window_event_handler,
                       public events::basic_workload_input_handler {
public:
    static constexpr double fade_redraw_ms = 1000.0 / 60.0;
    static constexpr double step_redraw_ms = 1000.0 / 30.0;

    // `window` is asked for the redraws; `pump` runs its messages with this screen as the
    // listener. `windowed`: the test runs in a window, not full screen. Raises any_error
    // without contents.
    loading_screen(std::unique_ptr<loading_screen_contents> contents, invalidatable& window,
                   message_pump& pump, bool windowed, loading_clock clock = {});

    // The fade-in; returns once it is complete. Throws user_abort or focus_lost.
    void show();
    // The fade-out, likewise.
    void hide();

    void on_input_event(events::input_event& event) override;
    void on_window_event(events::window_event& event) override;
    void resize(graphics::device& device, const graphics::viewport& viewport,
                const int size[2]) override;
    void draw(graphics::device& device, graphics::texture& render_target) override;

    // Invalidates the window; the redraw comes with its next message pass.
    void request_redraw() override;
    // Redraws now, whatever the throttle.
    void force_redraw() override;
    void step(int count) override;
    // Logs the text; one step.
    void message(const std::string& text) override;

    // The pump's queue never blocks, so there is nothing to do while it is empty.
    bool on_idle() override { return false; }
    void on_queue_drained() override {}

    std::int64_t steps() const { return m_steps; }
    // What the next draw shows.
    loading_screen_frame current_frame() const;

private:
    enum class phase { before, fading_in, shown, fading_out, faded_out };

    void run_fade(phase fade, const fade_description& description);
    void redraw();
    void check_handlers() const;
    double seconds_since_fade_start() const;

    std::unique_ptr<loading_screen_contents> m_contents;
    invalidatable* m_window;
    message_pump* m_pump;
    loading_clock m_clock;
    std::int64_t m_steps = 0;
    double m_last_redraw;
    double m_fade_start = 0.0;
    phase m_phase = phase::before;
};

} // namespace vyre::ui
