/*
 * Decides on each update whether the playback clock moves and whether the stage is over. An update
 * tests the frame rate, then moves or holds the clock, then applies the end rules to the resulting
 * position. measure_frame uses the wall time that update stored, and the next update tests the
 * rate it feeds.
 */
#include "engine/ui/playback_state.h"

#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/logger.h"

namespace vyre::ui {

std::string_view end_reason_name(end_reason reason) {
    switch (reason) {
    case end_reason::none:
        return "none";
    case end_reason::timeline_end:
        return "the end of the timeline stage";
    case end_reason::low_frame_rate:
        return "the low frame rate";
    case end_reason::draw_call_cap:
        return "the draw-call cap";
    }
    return "unknown";
}

playback_state::playback_state(int draw_call_cap, int first_frame)
    : m_clock(first_frame), m_draw_call_cap(draw_call_cap) {}

void playback_state::set_stage_length(int frames) {
    m_end_time = static_cast<float>(frames) / m_clock.fps();
    m_has_end_time = true;
}

// At a clock rate of 30 from frame 0, frame 30 gives exactly 1 s and is still exempt; frame 31 can
// count as too slow. The zero check avoids dividing by 0.
bool playback_state::below_min_fps_after_first_second() const {
    if (m_clock.fps() == 0.0f) {
        return false;
    }
    const float played = static_cast<float>(m_clock.frame() - m_clock.start_frame()) / m_clock.fps();
    const float fps = window_fps();
    // A rate that is not a number counts as below.
    return played > 1.0f && !(fps >= min_fps);
}

void playback_state::update(time_value now, bool measuring, const draw_call_count& count) {
    m_now = now;
    bool latched = false;
    if (!m_final_phase && below_min_fps_after_first_second()) {
        m_final_phase = true;
        m_final_phase_start = now;
        latched = true;
        logging::log(format_message("Final phase from frame %1% at %2% fps", m_clock.frame(), window_fps()));
    }
    const bool holds = m_paused || (m_final_phase && m_draw_call_cap == 0);
    if (latched && m_draw_call_cap == 0) {
        // The update that begins the final phase leaves the clock where it is.
    } else if (holds) {
        m_clock.hold(now);
    } else if (measuring) {
        start_clock();
        m_clock.advance(now);
    }
    if (!m_finished) {
        m_reason = decide(count);
        m_finished = m_reason != end_reason::none;
        if (m_finished) {
            logging::log(format_message("Stage finished at frame %1% by %2%", m_clock.frame(),
                                        std::string(end_reason_name(m_reason))));
        }
    }
    // Pausing withdraws a reached end, so the next update asks the rules again; the final phase
    // and its start time stay.
    if (m_paused) {
        m_finished = false;
        m_reason = end_reason::none;
    }
}

end_reason playback_state::decide(const draw_call_count& count) const {
    if (m_has_end_time && m_clock.time().seconds > m_end_time) {
        return end_reason::timeline_end;
    }
    if (m_final_phase && m_draw_call_cap == 0) {
        // Wall time is used because the clock is held here: a phase begun at 12.0 s ends with the
        // first update at 15.0 s or later.
        return m_now.seconds - m_final_phase_start.seconds >= final_phase_seconds ? end_reason::low_frame_rate
                                                                                 : end_reason::none;
    }
    // Looks one frame ahead: with a cap of 5000, a next frame of 5000 calls goes on and one of
    // 5001 ends the run.
    if (m_draw_call_cap > 0 && m_draw_call_cap < count(graphics::player::growth_position(m_clock.frame() + 1))) {
        return end_reason::draw_call_cap;
    }
    return end_reason::none;
}

// In fixed-step mode the start follows the wall time even once started, so that the
// clock's wall time stays start + clock time.
void playback_state::start_clock() {
    if (!m_clock.started()) {
        m_clock.start(m_now);
    } else if (m_clock.fixed_step()) {
        m_clock.hold(m_now);
    }
}

bool playback_state::measure_frame() {
    start_clock();
    const time_value frame_time{m_now.seconds - m_clock.previous_frame_wall().seconds, 1.0f};
    if (!m_clock.window().consume_warmup()) {
        m_clock.window().add(frame_time);
    }
    // Set for warm-up frames too, so the first frame that counts is timed from the one before it.
    m_clock.set_previous_frame_wall(m_now);
    return m_clock.wrapped();
}

} // namespace vyre::ui
