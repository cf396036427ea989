#pragma once
// Animation curves of Bezier keys: the time curve of a segment is solved for the curve
// parameter by bisection, then the value curve is evaluated at that parameter.
#include <cstdint>
#include <vector>

namespace vyre::scenestore {

struct bezier_key {
    float time = 0.0f;
    float in_value = 0.0f;
    float out_value = 0.0f;
    float in_dt = 0.0f;
    float out_dt = 0.0f;
    float in_dv = 0.0f;
    float out_dv = 0.0f;
};

struct bezier_range {
    float first_time = 0.0f;
    float last_time = 1.0f;
    float first_value = 0.0f;
    float last_value = 0.0f;
};

// A cubic Bezier of control points p0..p3 in power form, c3 u^3 + c2 u^2 + c1 u + p0.
struct cubic_polynomial {
    float c0;
    float c1;
    float c2;
    float c3;

    static cubic_polynomial from_bezier(float p0, float p1, float p2, float p3);
    float operator()(float u) const;
};

// The curve parameter u in [0, 1] at which `time_curve` reaches t: bisection until the
// time is within 1e-4 of t or the interval is narrower than 1e-5, so at most 17 steps.
// `evaluations` counts the time-curve evaluations.
float solve_bezier_parameter(const cubic_polynomial& time_curve, float t, int& evaluations);

bezier_range compute_bezier_range(const std::vector<bezier_key>& keys);

// The curve at t over keys assumed ascending by time (unsorted keys give some defined
// value); before the first and after the last key flat, or along the end handles when
// `linear_ends` is set.
float bezier_curve_at(const std::vector<bezier_key>& keys, float t, bool linear_ends);

// The curve with the extrapolation mode applied.
float bezier_value_at(const std::vector<bezier_key>& keys, const bezier_range& range,
                      std::int32_t mode, float t);

} // namespace vyre::scenestore
