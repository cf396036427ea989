/*
 * Advances a frame index and a clock time, either by one fixed step or from the wall time passed
 * in, then wraps back to the start frame when looping has reached the end time. The start time
 * ties the two together: clock time is wall time minus start time.
 */
#include "engine/graphics/player/timeline_clock.h"

#include <cmath>
#include <string>

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics::player {

timeline_clock::timeline_clock(int start_frame) : m_frame(start_frame), m_start_frame(start_frame) {
    if (start_frame < 0) {
        throw graphics_error("The timeline clock cannot start at a negative frame (" +
                             std::to_string(start_frame) + ").");
    }
    m_time.seconds = start_frame_time();
}

double timeline_clock::start_frame_time() const {
    if (m_fps == 0.0f) {
        return 0.0;
    }
    return static_cast<float>(m_start_frame) / m_fps;
}

void timeline_clock::advance(time_value now) {
    m_wall = now;
    if (m_fixed_step) {
        step_fixed();
    } else {
        step_real_time(now);
    }
    wrap_if_due();
}

void timeline_clock::step_fixed() {
    // The product in f32, as the end of a stage is compared against an f32 quotient.
    const float step = 1.0f / m_fps;
    const int before = m_frame;
    m_frame = before + 1;
    m_time = {static_cast<float>(before) * step, 1.0f};
    m_frame_duration = {step, 1.0f};
    // Replaces the wall time passed in, so that a wrap, which restarts from this value, also
    // follows the fixed steps.
    m_wall = {m_time.seconds + m_start.seconds, 1.0f};
}

void timeline_clock::step_real_time(time_value now) {
    const double elapsed = now.seconds - m_start.seconds;
    // Needs the previous clock time, so it comes before the next line overwrites it.
    m_frame_duration = {elapsed - m_time.seconds, 1.0f};
    m_time = {elapsed, 1.0f};
    m_frame = static_cast<int>(std::floor(static_cast<float>(elapsed) * m_fps + 0.5f));
}

void timeline_clock::wrap_if_due() {
    m_wrapped = m_looping && m_time.seconds >= m_end_time.seconds;
    if (!m_wrapped) {
        return;
    }
    m_frame = m_start_frame;
    m_start = m_wall;
    m_time = {start_frame_time(), 1.0f};
    m_window.clear();
}

void timeline_clock::reset() {
    m_start = m_wall;
    m_time = {};
    m_frame = static_cast<int>(std::floor(0.0f * m_fps + 0.5f));
    m_frame_duration = {};
    m_window.clear();
}

void timeline_clock::start(time_value now) {
    m_started = true;
    m_previous_frame_wall = now;
    hold(now);
}

// Shifts the start so that now minus start equals the current clock time: at clock time 2 s and
// wall time 10 s, it becomes 8 s.
void timeline_clock::hold(time_value now) { m_start = {now.seconds - m_time.seconds, 1.0f}; }

// Frame 350 gives sub-step 17 % 16 = 1 of level 2; levels count from 1, sub-steps from 0.
growth_step growth_position(int frame) { return {(frame / 20) % 16, frame / 320 + 1}; }

} // namespace vyre::graphics::player
