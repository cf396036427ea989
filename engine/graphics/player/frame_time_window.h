#pragma once
// The measured frame times of a timeline stage and the frame rates read from them. The
// window keeps the newest frames; the totals run since the last clear. A lone slow frame
// (a hitch, a page fault) is held apart rather than counted, so that one stall does not
// end the test: only a run of them shows that the frame rate really fell.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/time_value.h"

namespace vyre::graphics::player {

class frame_time_window {
public:
    frame_time_window();

    // Takes one measured frame time (see the outlier rule above).
    void add(time_value frame_time);
    // Forgets every sample and both sums; the held outliers and the warm-up count stay.
    void clear();

    // Frames per second of the window and since the last clear, in f32; 0 with no time.
    float window_rate() const;
    float overall_rate() const;

    // The first frames of a stage are drawn while caches fill; their times are dropped.
    // True (and one less to drop) while warm-up frames remain.
    bool consume_warmup();
    std::uint64_t warmup_frames() const { return m_warmup_frames; }

    std::uint64_t window_count() const { return m_window_count; }
    std::uint64_t total_count() const { return m_total_count; }
    std::size_t held_count() const { return m_held.size(); }
    time_value window_sum() const { return m_window_sum; }
    time_value total_sum() const { return m_total_sum; }
    const std::deque<time_value>& samples() const { return m_samples; }

private:
    void admit(time_value frame_time);
    double recent_average() const;

    std::deque<time_value> m_samples;
    std::uint64_t m_limit = 20;
    time_value m_window_sum;
    time_value m_total_sum;
    std::uint64_t m_total_count = 0;
    std::uint64_t m_window_count = 0;
    std::vector<time_value> m_held;
    std::uint64_t m_warmup_frames = 10;
};

} // namespace vyre::graphics::player
