/*
 * Evaluates Bezier key curves at a given time and keeps no state between calls. bezier_value_at
 * folds the time into one cycle where the mode repeats, bezier_curve_at finds the keys around it,
 * and segment_at solves the time cubic for u and feeds that u to the value cubic. The range passed
 * in must be computed from the same keys, or cycle length and offset no longer match the curve.
 */
#include "engine/scenestore/bezier_curve.h"

#include <cmath>
#include <cstddef>

#include "engine/scenestore/extrapolation.h"

namespace vyre::scenestore {

// Control points 0, 0, 1, 1 give c1 = 0, c2 = 3 and c3 = -2, so u = 0.5 yields 0.75 - 0.25 = 0.5.
cubic_polynomial cubic_polynomial::from_bezier(float p0, float p1, float p2, float p3) {
    const float c1 = 3.0f * (p1 - p0);
    const float c2 = 3.0f * (p2 - p1) - c1;
    const float c3 = p3 - p0 - c1 - c2;
    return {p0, c1, c2, c3};
}

float cubic_polynomial::operator()(float u) const {
    return ((c3 * u + c2) * u + c1) * u + c0;
}

// Bisection relies on time rising with u. The interval halves on each pass, so the loop ends for
// curves that do not rise or hold NaN as well. `evaluations` is added to and not reset, so the
// caller sets its start value.
float solve_bezier_parameter(const cubic_polynomial& time_curve, float t, int& evaluations) {
    float lo = 0.0f;
    float hi = 1.0f;
    while (hi - lo >= 1e-5f) {
        const float mid = lo + (hi - lo) * 0.5f;
        const float time = time_curve(mid);
        ++evaluations;
        if (std::fabs(t - time) <= 1e-4f) {
            return mid;
        }
        if (time > t) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return lo;
}

bezier_range compute_bezier_range(const std::vector<bezier_key>& keys) {
    bezier_range range;
    if (keys.empty()) {
        return range;
    }
    range.first_time = keys.front().time;
    range.first_value = keys.front().in_value;
    // A lone key at time 5 gets the range 5 to 6, so its period is 1 and not 0, which repeats()
    // would turn down.
    range.last_time = keys.size() == 1 ? keys.front().time + 1.0f : keys.back().time;
    range.last_value = keys.back().out_value;
    return range;
}

namespace {

// The first key whose time is not below t. A halving loop of our own rather than a library
// binary search: that one requires ordered keys, and files may hold any order or NaN.
std::size_t lower_bound_key(const std::vector<bezier_key>& keys, float t) {
    std::size_t lo = 0;
    std::size_t hi = keys.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (keys[mid].time < t) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

float segment_at(const bezier_key& a, const bezier_key& b, float t) {
    // Handles are offsets from their own key: times 0 and 10 with out_dt 3 and in_dt -3 give
    // control times 0, 3, 7, 10.
    const auto time_curve = cubic_polynomial::from_bezier(a.time, a.time + a.out_dt,
                                                          b.time + b.in_dt, b.time);
    int evaluations = 0;
    const float u = solve_bezier_parameter(time_curve, t, evaluations);
    const auto value_curve = cubic_polynomial::from_bezier(
        a.out_value, a.out_value + a.out_dv, b.in_value + b.in_dv, b.in_value);
    return value_curve(u);
}

} // namespace

float bezier_curve_at(const std::vector<bezier_key>& keys, float t, bool linear_ends) {
    if (keys.empty()) {
        return 0.0f;
    }
    const std::size_t i = lower_bound_key(keys, t);
    // A time equal to the first key's also lands here and gives its in_value; at later keys an
    // exact hit gives out_value.
    if (i == 0) {
        const bezier_key& first = keys.front();
        if (!linear_ends) {
            return first.in_value;
        }
        return first.in_value + (t - first.time) * first.in_dv / first.in_dt;
    }
    if (i == keys.size()) {
        const bezier_key& last = keys.back();
        if (!linear_ends) {
            return last.out_value;
        }
        return last.out_value + (t - last.time) * last.out_dv / last.out_dt;
    }
    // Where in_value and out_value differ, the curve jumps at the key; the segment ending here
    // would lead to in_value instead.
    if (t == keys[i].time) {
        return keys[i].out_value;
    }
    return segment_at(keys[i - 1], keys[i], t);
}

float bezier_value_at(const std::vector<bezier_key>& keys, const bezier_range& range,
                      std::int32_t mode, float t) {
    const float period = range.last_time - range.first_time;
    if (repeats(mode, period)) {
        const cycle_position position = wrap_cycle(t, range.first_time, period);
        const float value = bezier_curve_at(keys, position.wrapped, false);
        if (is_mode(mode, extrapolation_mode::repeat)) {
            return value;
        }
        // With times 0 to 2 and values 0 to 5, t = 5 wraps to 1 in cycle 2 and adds 2 * 5 = 10.
        return value + position.cycle * (range.last_value - range.first_value);
    }
    return bezier_curve_at(keys, t, is_mode(mode, extrapolation_mode::linear));
}

} // namespace vyre::scenestore
