#pragma once
// The timeline's clock: turns the wall time of the run loop into a frame index and a clock
// time. In fixed-step mode (the only one the test uses) every advance moves exactly one
// frame of 1/30 s, whatever the wall time did, so every run draws the same frames. The
// player starts, holds, advances and resets it, and feeds its frame-time window.
#include "engine/core/time_value.h"
#include "engine/graphics/player/frame_time_window.h"

namespace vyre::graphics::player {

// The time of a wall-clock value never taken: the smallest 64-bit millisecond count.
inline constexpr time_value unset_time{-9223372036854775808.0 * 0.001, 1.0f};

class timeline_clock {
public:
    // Fixed step at 30 fps from start_frame. Throws graphics_error for a negative frame.
    explicit timeline_clock(int start_frame);

    // One step. Afterwards the clock time is that of the frame index before the step.
    void advance(time_value now);
    // Back to frame 0 (not to the start frame) and an empty window.
    void reset();

    // The first measured frame starts the clock at its current time.
    void start(time_value now);
    // Keeps frame index and time where they are while wall time passes.
    void hold(time_value now);

    bool started() const { return m_started; }
    int frame() const { return m_frame; }
    int start_frame() const { return m_start_frame; }
    float fps() const { return m_fps; }
    time_value time() const { return m_time; }
    time_value start_time() const { return m_start; }
    time_value wall() const { return m_wall; }
    time_value frame_duration() const { return m_frame_duration; }
    bool wrapped() const { return m_wrapped; }

    time_value previous_frame_wall() const { return m_previous_frame_wall; }
    void set_previous_frame_wall(time_value wall) { m_previous_frame_wall = wall; }

    bool fixed_step() const { return m_fixed_step; }
    void set_fixed_step(bool fixed) { m_fixed_step = fixed; }
    bool looping() const { return m_looping; }
    void set_looping(bool looping) { m_looping = looping; }
    time_value end_time() const { return m_end_time; }
    void set_end_time(time_value end) { m_end_time = end; }

    frame_time_window& window() { return m_window; }
    const frame_time_window& window() const { return m_window; }

private:
    void step_fixed();
    void step_real_time(time_value now);
    void wrap_if_due();
    double start_frame_time() const;

    bool m_started = false;
    bool m_looping = false;
    time_value m_start = unset_time;
    time_value m_wall = unset_time;
    time_value m_previous_frame_wall = unset_time;
    bool m_fixed_step = true;
    float m_fps = 30.0f;
    int m_frame;
    int m_start_frame;
    time_value m_time;
    time_value m_frame_duration;
    time_value m_end_time = unset_time;
    bool m_wrapped = false;
    frame_time_window m_window;
};

// Where the draw-call schedule stands at a frame: every 20 frames one more sixteenth of the
// next level is drawn, so a level is complete after 320 frames.
struct growth_step {
    int sub_step;
    int level;
};

// The one place the schedule is computed, so that the frame drawn and the frame the cap is
// checked against cannot drift apart.
growth_step growth_position(int frame);

} // namespace vyre::graphics::player
