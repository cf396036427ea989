#pragma once
// Samples at non-uniform times and their evaluation: steps or straight lines between
// samples, with the extrapolation modes outside the sampled range.
#include <cstdint>
#include <iterator>
#include <map>
#include <type_traits>

#include "engine/scenestore/extrapolation.h"
#include "engine/scenestore/numeric.h"

namespace vyre::scenestore {

template <typename T>
struct sample_range {
    float first_time = 0.0f;
    T first_value{};
    float last_time = 1.0f;
    T last_value{};
};

// Cycle offsets of the integer sequences: the difference is taken modulo 2^32, rounded to
// f32, scaled by the cycle number and truncated; the sum wraps modulo 2^32. A falling
// unsigned sequence therefore has a huge difference, which the f32 rounding may turn into
// 2^32 itself and so into no offset at all.
template <typename T>
T add_cycle_offset(T value, float cycle, T first, T last) {
    if constexpr (std::is_same_v<T, float>) {
        return value + cycle * (last - first);
    } else {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, unsigned int>);
        const auto difference = static_cast<T>(static_cast<std::uint32_t>(last) -
                                               static_cast<std::uint32_t>(first));
        const float scaled = cycle * static_cast<float>(difference);
        const auto offset = static_cast<std::uint64_t>(saturating_trunc_i64(scaled));
        return static_cast<T>(static_cast<std::uint32_t>(value) +
                              static_cast<std::uint32_t>(offset));
    }
}

template <typename T>
class sample_sequence {
public:
    using map_type = std::map<float, T>;

    const map_type& samples() const { return m_samples; }
    const sample_range<T>& range() const { return m_range; }

    void replace(map_type samples) {
        m_samples = std::move(samples);
        m_range = compute_range(m_samples);
    }

    // The value of the last sample at or before t; the first value before the first.
    T step_lookup(float t) const {
        auto after = m_samples.upper_bound(t);
        if (after == m_samples.begin()) {
            return after->second;
        }
        return std::prev(after)->second;
    }

    T step_value_at(float t, std::int32_t mode) const {
        if (m_samples.empty()) {
            return T{};
        }
        if (m_samples.size() == 1) {
            return m_samples.begin()->second;
        }
        const float period = m_range.last_time - m_range.first_time;
        if (!repeats(mode, period)) {
            return step_lookup(t);
        }
        const cycle_position position = wrap_cycle(t, m_range.first_time, period);
        const T value = step_lookup(position.wrapped);
        if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else {
            if (is_mode(mode, extrapolation_mode::repeat)) {
                return value;
            }
            return add_cycle_offset(value, position.cycle, m_range.first_value,
                                    m_range.last_value);
        }
    }

    T linear_value_at(float t, std::int32_t mode) const
        requires std::is_same_v<T, float>
    {
        if (m_samples.empty()) {
            return 0.0f;
        }
        if (m_samples.size() == 1) {
            return m_samples.begin()->second;
        }
        const float period = m_range.last_time - m_range.first_time;
        if (repeats(mode, period)) {
            const cycle_position position = wrap_cycle(t, m_range.first_time, period);
            const float value = interpolate_inside(position.wrapped);
            if (is_mode(mode, extrapolation_mode::repeat)) {
                return value;
            }
            return value + position.cycle * (m_range.last_value - m_range.first_value);
        }
        if (is_mode(mode, extrapolation_mode::linear)) {
            return interpolate_with_linear_ends(t);
        }
        return interpolate_inside(t);
    }

private:
    using const_iterator = typename map_type::const_iterator;

    static sample_range<T> compute_range(const map_type& samples) {
        sample_range<T> range;
        if (samples.empty()) {
            return range;
        }
        const auto& first = *samples.begin();
        const auto& last = *samples.rbegin();
        range.first_time = first.first;
        range.first_value = first.second;
        range.last_time = samples.size() == 1 ? first.first + 1.0f : last.first;
        range.last_value = last.second;
        return range;
    }

    static float line(const_iterator a, const_iterator b, float t) {
        return a->second + (t - a->first) / (b->first - a->first) * (b->second - a->second);
    }

    // Clamped at both ends. A wrapped time that rounding puts on the last sample finds no
    // later sample and so yields the last value, which is what continuity asks for.
    float interpolate_inside(float t) const {
        const auto after = m_samples.upper_bound(t);
        if (after == m_samples.begin()) {
            return after->second;
        }
        if (after == m_samples.end()) {
            return m_samples.rbegin()->second;
        }
        return line(std::prev(after), after, t);
    }

    float interpolate_with_linear_ends(float t) const {
        const auto after = m_samples.upper_bound(t);
        if (after == m_samples.begin()) {
            return line(after, std::next(after), t);
        }
        if (after == m_samples.end()) {
            const auto last = std::prev(m_samples.end());
            return line(std::prev(last), last, t);
        }
        return line(std::prev(after), after, t);
    }

    map_type m_samples;
    sample_range<T> m_range;
};

} // namespace vyre::scenestore
