#pragma once
// Where a stage's playback stands and when the test ends: the timeline clock, the final
// phase and the three end rules. The player runs it once per update and once per measured
// frame; it needs no device, so the rules can be followed frame by frame on their own.
//
// End rules, first match wins: (a) the clock passed the stage's end time; (b) with no
// draw-call cap, 3 s after the frame rate first fell below 30 fps (the final phase, which
// also freezes the draw-call level); (c) with a positive cap, the next frame would draw
// more than the cap. The clock is held in the final phase only without a cap: with a cap
// the schedule goes on regardless of the frame rate, so rule (c) or (a) still ends the run.
#include <functional>
#include <string_view>

#include "engine/core/time_value.h"
#include "engine/graphics/player/timeline_clock.h"

namespace vyre::ui {

enum class end_reason { none, timeline_end, low_frame_rate, draw_call_cap };

std::string_view end_reason_name(end_reason reason);

class playback_state {
public:
    // The draw calls a frame at a growth position issues.
    using draw_call_count = std::function<int(graphics::player::growth_step)>;

    // A negative cap takes part in neither rule (b) nor rule (c). Throws graphics_error
    // for a negative first frame.
    playback_state(int draw_call_cap, int first_frame);

    // The stage's time budget: `frames` at the clock's rate, in f32 as the clock computes
    // its own time. Rule (a) applies from then on.
    void set_stage_length(int frames);

    // One pass of the run loop. `measuring` is whether the current GPU has drawn its
    // unmeasured first frame; until then the clock does not move.
    void update(time_value now, bool measuring, const draw_call_count& count);
    // A measured frame drawn at the wall time of the last update: starts the clock and
    // feeds the frame-time window (after its warm-up frames). Returns whether the clock
    // wrapped in its last advance.
    bool measure_frame();

    void set_paused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }
    bool finished() const { return m_finished; }
    bool final_phase() const { return m_final_phase; }
    end_reason reason() const { return m_reason; }
    time_value now() const { return m_now; }
    time_value final_phase_start() const { return m_final_phase_start; }
    int draw_call_cap() const { return m_draw_call_cap; }
    double end_time() const { return m_end_time; }

    // The window's frame rate; NaN never comes out of it, but a rate of 0 does.
    float window_fps() const { return m_clock.window().window_rate(); }
    graphics::player::timeline_clock& clock() { return m_clock; }
    const graphics::player::timeline_clock& clock() const { return m_clock; }

    static constexpr float min_fps = 30.0f;
    static constexpr double final_phase_seconds = 3.0;

private:
    bool below_min_fps_after_first_second() const;
    void start_clock();
    void advance_clock(bool measuring);
    end_reason decide(const draw_call_count& count) const;

    graphics::player::timeline_clock m_clock;
    int m_draw_call_cap;
    double m_end_time = 0.0;
    bool m_has_end_time = false;
    bool m_paused = false;
    bool m_final_phase = false;
    bool m_finished = false;
    end_reason m_reason = end_reason::none;
    time_value m_now{0.0, 1.0f};
    time_value m_final_phase_start{0.0, 1.0f};
};

} // namespace vyre::ui
