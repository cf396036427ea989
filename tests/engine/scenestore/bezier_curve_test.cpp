/*
 * Tests Bezier key curves first on small curves with results that can be worked by hand, then on
 * malformed keys, and last against an independent evaluator. A time is turned into a curve
 * parameter u by bisection on the time cubic, and the value cubic is then evaluated at that u.
 * bezier_value_at also needs the range that compute_bezier_range derives from the same keys, plus
 * a mode for times outside it. The random tests seed their engines with constants, so a failure
 * can be repeated.
 */
#include "engine/scenestore/bezier_curve.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <boost/math/interpolators/cubic_hermite.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <gtest/gtest.h>

namespace vyre::scenestore {
namespace {

// Uses one value for both sides of the key. The initializer follows the field order: time, in and
// out value, in and out time offset, in and out value offset; handles are offsets from the key, so
// in_dt is normally negative.
bezier_key key(float time, float value, float in_dt, float out_dt, float in_dv = 0.0f,
               float out_dv = 0.0f) {
    return {time, value, value, in_dt, out_dt, in_dv, out_dv};
}

// The time control points are 0, 1/3, 2/3 and 1, which makes time equal to u. The values are 0, 0,
// 1 and 1, which gives 3u^2 - 2u^3.
std::vector<bezier_key> linear_time_keys() {
    return {key(0.0f, 0.0f, -1.0f / 3, 1.0f / 3), key(1.0f, 1.0f, -1.0f / 3, 1.0f / 3)};
}

TEST(bezier_examples, hit_the_bisection_points_exactly) {
    const auto keys = linear_time_keys();
    // Bisecting [0, 1] meets 0.5 first and then 0.25, so exact comparison is possible. By the
    // formula, 3 * 0.0625 - 2 * 0.015625 = 0.15625 at u = 0.25.
    EXPECT_EQ(bezier_curve_at(keys, 0.5f, false), 0.5f);
    EXPECT_EQ(bezier_curve_at(keys, 0.25f, false), 0.15625f);
}

TEST(bezier_examples, ends_keys_and_empty) {
    // The first key differs between its sides: in_value 1, out_value 1.5, and an in-handle of (-1,
    // -2), which is a slope of 2. Extrapolating one unit back gives 1 - 2 = -1.
    std::vector<bezier_key> keys = {{0.0f, 1.0f, 1.5f, -1.0f, 0.5f, -2.0f, 0.0f},
                                    key(1.0f, 4.0f, -0.25f, 0.25f), key(2.0f, 6.0f, -0.5f, 0.5f)};
    // Gives the inner key a jump from 4 to 5, so the check at time 1 can tell which side is
    // returned.
    keys[1].out_value = 5.0f;
    EXPECT_EQ(bezier_curve_at(keys, -1.0f, true), -1.0f) << "in_value - 2 one unit before";
    EXPECT_EQ(bezier_curve_at(keys, -1.0f, false), 1.0f);
    EXPECT_EQ(bezier_curve_at(keys, 0.0f, false), 1.0f) << "first key: its in_value";
    EXPECT_EQ(bezier_curve_at(keys, 1.0f, false), 5.0f) << "inner key: its out_value";
    EXPECT_EQ(bezier_curve_at(keys, 9.0f, false), 6.0f);
    // Without keys the result is 0 even when extrapolation is requested.
    EXPECT_EQ(bezier_curve_at({}, 0.3f, true), 0.0f);
    const bezier_range none = compute_bezier_range({});
    EXPECT_EQ(bezier_value_at({}, none, 3, 7.0f), 0.0f);
}

TEST(bezier_examples, repeat_with_offset_adds_the_rise_per_cycle) {
    const std::vector<bezier_key> keys = {key(0.0f, 0.0f, -0.5f, 0.5f), key(1.0f, 3.0f, -0.25f, 0.25f),
                                          key(2.0f, 10.0f, -0.5f, 0.5f)};
    const bezier_range range = compute_bezier_range(keys);
    // The keys span 2 units of time and rise by 10. Time 3 is one full cycle plus 1, so it maps to
    // time 1, where the value is 3; mode 3 adds one rise and gives 13, while mode 2 gives plain 3.
    EXPECT_EQ(bezier_value_at(keys, range, 3, 3.0f), bezier_curve_at(keys, 1.0f, false) + 10.0f);
    EXPECT_EQ(bezier_value_at(keys, range, 2, 3.0f), bezier_curve_at(keys, 1.0f, false));
    // A mode number without a behaviour of its own acts as clamp, so time 3 yields the last key's
    // 10.
    EXPECT_EQ(bezier_value_at(keys, range, 7, 3.0f), 10.0f);
}

TEST(bezier_examples, degenerate_periods_evaluate_as_clamp) {
    // Both ends at one time: d = 0, which the literal cycle formula turns into NaN.
    const std::vector<bezier_key> keys = {key(1.0f, 2.0f, -1.0f, 1.0f), key(1.0f, 5.0f, -1.0f, 1.0f)};
    const bezier_range range = compute_bezier_range(keys);
    // Times after the shared key time give the last key's value and times before it the first
    // key's, whatever the mode.
    EXPECT_EQ(bezier_value_at(keys, range, 3, 4.0f), 5.0f);
    EXPECT_EQ(bezier_value_at(keys, range, 2, -4.0f), 2.0f);
}

TEST(bezier_hostile_keys, unsorted_duplicate_and_nan_keys_give_some_value) {
    // These keys break the ascending order that a key search relies on, and NaN compares false
    // with everything. The results are discarded: the test asks only that each call returns.
    std::vector<bezier_key> keys = {key(3.0f, 1.0f, -1.0f, 1.0f), key(1.0f, 2.0f, NAN, 0.0f),
                                    key(1.0f, 3.0f, 0.0f, NAN), key(NAN, 4.0f, -1.0f, 1.0f),
                                    key(-5.0f, 5.0f, -1.0f, 1.0f)};
    const bezier_range range = compute_bezier_range(keys);
    for (std::int32_t mode : {0, 1, 2, 3}) {
        for (float t : {-10.0f, 0.0f, 1.0f, 1.5f, 2.0f, 3.0f, 10.0f, NAN, INFINITY}) {
            (void)bezier_value_at(keys, range, mode, t);
        }
    }
}

TEST(bezier_bisection, never_takes_more_than_seventeen_steps) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> any(-2.0f, 3.0f);
    int most = 0;
    for (int i = 0; i < 2000; ++i) {
        // The end points are fixed at 0 and 1, but the inner ones range from -2 to 3, so a curve
        // may turn back on itself, and the target may lie outside what it reaches.
        const auto curve = cubic_polynomial::from_bezier(0.0f, any(random), any(random), 1.0f);
        int evaluations = 0;
        solve_bezier_parameter(curve, any(random), evaluations);
        most = std::max(most, evaluations);
    }
    int evaluations = 0;
    // With a NaN target no midpoint can be close enough, so the search needs a limit that does not
    // depend on the target.
    solve_bezier_parameter(cubic_polynomial::from_bezier(0, 0, 0, 0), NAN, evaluations);
    most = std::max(most, evaluations);
    // Halving a width of 1 seventeen times leaves about 7.6e-6, the scale of the 1e-5 error in u
    // that the reference test allows. Together the two checks pin the maximum to exactly 17.
    EXPECT_LE(most, 17);
    EXPECT_GE(most, 17) << "some searches should run to the width limit";
}

TEST(bezier_power_form, matches_the_bernstein_form) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> any(-10.0, 10.0);
    for (int i = 0; i < 500; ++i) {
        // The points are rounded to float first but kept as double, so both forms start from
        // identical inputs and the expected values carry almost no rounding of their own.
        const double p0 = static_cast<float>(any(random)), p1 = static_cast<float>(any(random));
        const double p2 = static_cast<float>(any(random)), p3 = static_cast<float>(any(random));
        const auto curve = cubic_polynomial::from_bezier(static_cast<float>(p0), static_cast<float>(p1),
                                                         static_cast<float>(p2), static_cast<float>(p3));
        // Coefficients from the textbook expansion, against which the code's differences
        // of differences are checked.
        EXPECT_NEAR(curve.c2, 3 * (p2 - 2 * p1 + p0), 1e-4);
        EXPECT_NEAR(curve.c3, p3 - 3 * p2 + 3 * p1 - p0, 1e-4);
        for (int k = 0; k <= 10; ++k) {
            const double u = k / 10.0;
            const double v = 1 - u;
            const double bernstein =
                v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
            // Coefficients can reach about 120, where neighbouring floats are some 7.6e-6 apart,
            // so 1e-4 leaves room for several roundings.
            EXPECT_NEAR(curve(static_cast<float>(u)), bernstein, 1e-4);
        }
    }
}

// The segment as two cubic Hermite curves in u (Boost), solved for the time in double with
// TOMS 748: an evaluator that shares nothing with the code under test.
struct hermite_reference {
    boost::math::interpolators::cubic_hermite<std::vector<double>> time;
    boost::math::interpolators::cubic_hermite<std::vector<double>> value;

    // Converts Bezier points to Hermite data on [0, 1]: the curve passes through p0 and p3, and
    // its end derivatives are 3(p1 - p0) and 3(p3 - p2). A handle one third of the way along thus
    // gives a slope of 1 on a unit segment.
    static boost::math::interpolators::cubic_hermite<std::vector<double>> curve(double p0, double p1,
                                                                                double p2, double p3) {
        return {std::vector<double>{0.0, 1.0}, std::vector<double>{p0, p3},
                std::vector<double>{3 * (p1 - p0), 3 * (p3 - p2)}};
    }

    // Needs t between the two key times, because the root finder requires a sign change of time(u)
    // - t over [0, 1].
    double parameter(double t) const {
        // Passed by reference: it holds the limit on entry and the count used on return.
        std::uintmax_t iterations = 200;
        const auto result = boost::math::tools::toms748_solve(
            [&](double u) { return time(u) - t; }, 0.0, 1.0,
            [](double a, double b) { return std::fabs(b - a) <= 1e-12; }, iterations);
        return (result.first + result.second) / 2;
    }
};

TEST(bezier_reference, agrees_with_boost_hermite_and_toms748) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), value(-100.0f, 100.0f),
        span(0.1f, 20.0f), origin(-50.0f, 50.0f);
    for (int i = 0; i < 2000; ++i) {
        const float t0 = origin(random);
        const float length = span(random);
        const float t1 = t0 + length;
        // t0 + length is rounded to float, so the distance between the keys is measured again and
        // the handles are scaled by the real one.
        const float real_span = t1 - t0;
        bezier_key a{t0, value(random), value(random), -1.0f, 0.0f, value(random), value(random)};
        bezier_key b{t1, value(random), value(random), 0.0f, 1.0f, value(random), value(random)};
        // Monotone time handles keep the time curve invertible.
        a.out_dt = std::max(unit(random) * real_span / 2, real_span * 1e-3f);
        // Each handle covers at most half the span, so the time points stay in order, and at least
        // a thousandth of it, so the time derivative does not vanish at the ends, where the slope
        // below divides by it.
        b.in_dt = -std::max(unit(random) * real_span / 2, real_span * 1e-3f);
        const float t = t0 + (0.01f + 0.98f * unit(random)) * real_span;
        // Rounding can put t onto a key, where a stored value is returned instead of a solved one.
        if (!(t > t0 && t < t1)) continue;

        const double p0 = a.time, p1 = double(a.time) + double(a.out_dt);
        const double p2 = double(b.time) + double(b.in_dt), p3 = b.time;
        // Only the facing sides shape the segment: the out side of a and the in side of b.
        const double v0 = a.out_value, v1 = double(a.out_value) + double(a.out_dv);
        const double v2 = double(b.in_value) + double(b.in_dv), v3 = b.in_value;
        const hermite_reference reference{hermite_reference::curve(p0, p1, p2, p3),
                                          hermite_reference::curve(v0, v1, v2, v3)};
        const double u = reference.parameter(t);
        const double expected = reference.value(u);
        // By the chain rule, dv/dt is dv/du over dt/du; it turns an error in time into an error in
        // value.
        const double slope = reference.value.prime(u) / reference.time.prime(u);
        double steepest = 0;
        double largest = 0;
        for (int k = 0; k <= 100; ++k) {
            steepest = std::max(steepest, std::fabs(reference.value.prime(k / 100.0)));
            largest = std::max(largest, std::fabs(reference.value(k / 100.0)));
        }
        // The handle points can lie far outside the curve itself, yet they take part in the float
        // arithmetic, so they count towards its rounding.
        largest = std::max({largest, std::fabs(v1), std::fabs(v2)});
        // Three allowances add up: a time miss of 1.2e-4 along the slope, an error of 1e-5 in u at
        // the steepest place, and eight float roundings of the largest magnitude.
        const double tolerance = std::fabs(slope) * 1.2e-4 + steepest * 1e-5 + largest * 8 * 6e-8;
        const float actual = bezier_curve_at({a, b}, t, false);
        EXPECT_NEAR(actual, expected, tolerance) << "segment " << i << " at t = " << t;
    }
}

} // namespace
} // namespace vyre::scenestore
