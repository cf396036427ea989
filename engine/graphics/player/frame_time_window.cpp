#include "engine/graphics/player/frame_time_window.h"

#include <algorithm>

namespace vyre::graphics::player {
namespace {

// An outlier is admitted only as the last of this many in a row.
constexpr std::size_t max_held = 5;
constexpr std::size_t recent_count = 20;
constexpr double outlier_factor = 3.0;

float rate(std::uint64_t count, time_value sum) {
    if (sum.seconds == 0.0) {
        return 0.0f;
    }
    return static_cast<float>(count) / static_cast<float>(sum.seconds);
}

} // namespace

frame_time_window::frame_time_window() { m_held.reserve(10); }

void frame_time_window::add(time_value frame_time) {
    if (m_window_count >= m_limit && frame_time.seconds >= outlier_factor * recent_average()) {
        m_held.push_back(frame_time);
        if (m_held.size() <= max_held) {
            return;
        }
        for (const time_value held : m_held) {
            admit(held);
        }
    } else {
        admit(frame_time);
    }
    m_held.clear();
}

void frame_time_window::admit(time_value frame_time) {
    // Trimming before the append leaves limit + 1 samples in the window when it is read.
    while (m_window_count > m_limit) {
        m_window_sum.seconds -= m_samples[m_samples.size() - m_window_count].seconds;
        --m_window_count;
    }
    m_samples.push_back(frame_time);
    m_window_sum.seconds += frame_time.seconds;
    m_total_sum.seconds += frame_time.seconds;
    ++m_window_count;
    ++m_total_count;
}

double frame_time_window::recent_average() const {
    const std::size_t count = std::min(recent_count, m_samples.size());
    // Oldest to newest: the order of the sum fixes the last bit of the threshold.
    double sum = 0.0;
    for (std::size_t i = m_samples.size() - count; i < m_samples.size(); ++i) {
        sum += m_samples[i].seconds;
    }
    return sum / static_cast<double>(count);
}

void frame_time_window::clear() {
    m_samples.clear();
    m_total_count = 0;
    m_window_count = 0;
    m_window_sum = {};
    m_total_sum = {};
}

float frame_time_window::window_rate() const { return rate(m_window_count, m_window_sum); }

float frame_time_window::overall_rate() const { return rate(m_total_count, m_total_sum); }

bool frame_time_window::consume_warmup() {
    if (m_warmup_frames == 0) {
        return false;
    }
    --m_warmup_frames;
    return true;
}

} // namespace vyre::graphics::player
