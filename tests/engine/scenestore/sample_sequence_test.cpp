/*
 * Checks what step and linear lookups in a keyed series of samples return inside and outside the
 * sampled range. In the expected values, mode 0 holds the end values, mode 1 extends the end
 * segments for linear lookups but holds for steps, mode 2 repeats the range, and mode 3 repeats it
 * while adding last minus first value per cycle; the other numbers tried, 7 and -1, act like mode
 * 0. Hand-worked tables come first, then edge cases, then laws over seeded random sequences, and
 * last a comparison with a separate evaluator.
 */
#include "engine/scenestore/sample_sequence.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vyre::scenestore {
namespace {

// T has to be named at the call, since a nested braced list gives nothing to deduce it from. Of
// two equal keys the map keeps the first.
template <typename T>
sample_sequence<T> make(std::initializer_list<std::pair<const float, T>> samples) {
    sample_sequence<T> sequence;
    sequence.replace(typename sample_sequence<T>::map_type(samples));
    return sequence;
}

struct step_case {
    std::int32_t mode;
    float t;
    int expected;
};

class step_sequence_examples : public ::testing::TestWithParam<step_case> {};

// The samples span a period of 2 with a rise of 9 - 5 = 4. Mode 3 at 3.5 is one cycle on at time
// 1.5, so 7 + 4 = 11; at -0.5 it is one cycle back at 1.5, so 7 - 4 = 3. Mode 2 at 2.0 gives 5,
// not 9: the end of the range already counts as the start of the next cycle.
TEST_P(step_sequence_examples, follow_the_stated_values) {
    const auto sequence = make<int>({{0.0f, 5}, {1.0f, 7}, {2.0f, 9}});
    const step_case c = GetParam();
    EXPECT_EQ(sequence.step_value_at(c.t, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    modes, step_sequence_examples,
    ::testing::Values(step_case{0, -1.0f, 5}, step_case{0, 1.0f, 7}, step_case{0, 1.5f, 7},
                      step_case{0, 10.0f, 9}, step_case{1, -1.0f, 5}, step_case{1, 1.0f, 7},
                      step_case{1, 1.5f, 7}, step_case{1, 10.0f, 9}, step_case{2, 2.0f, 5},
                      step_case{2, 3.5f, 7}, step_case{3, 2.0f, 9}, step_case{3, 3.5f, 11},
                      step_case{3, -0.5f, 3}, step_case{7, 10.0f, 9}, step_case{-1, -3.0f, 5}),
    [](const auto& info) { return vyre::testing::case_name("mode", info.param.mode, "at", info.param.t); });

struct linear_case {
    std::int32_t mode;
    float t;
    float expected;
};

class linear_sequence_examples : public ::testing::TestWithParam<linear_case> {};

// The end segments have slopes 10 and 20, so mode 1 gives 0 - 10 = -10 at -1 and 30 + 20 = 50 at
// 3. At 2.5 both repeating modes look up 0.5, which is 5; mode 3 then adds the rise of 30.
TEST_P(linear_sequence_examples, follow_the_stated_values) {
    const auto sequence = make<float>({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
    const linear_case c = GetParam();
    EXPECT_EQ(sequence.linear_value_at(c.t, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(modes, linear_sequence_examples,
                         ::testing::Values(linear_case{1, -1.0f, -10.0f},
                                           linear_case{1, 3.0f, 50.0f},
                                           linear_case{0, -1.0f, 0.0f},
                                           linear_case{0, 3.0f, 30.0f},
                                           linear_case{3, 2.5f, 35.0f},
                                           linear_case{2, 2.5f, 5.0f},
                                           linear_case{0, 1.5f, 20.0f},
                                           linear_case{7, 5.0f, 30.0f}),
    [](const auto& info) { return vyre::testing::case_name("mode", info.param.mode, "at", info.param.t); });

TEST(integer_offsets, wrap_instead_of_overflowing) {
    // Time 1.5 is one cycle on at 0.5, so the first value 10 gets the offset 6 - 10 = -4.
    EXPECT_EQ(make<int>({{0.0f, 10}, {1.0f, 6}}).step_value_at(1.5f, 3), 6);
    // The difference 4294967292 rounds to 2^32 in f32, which is no offset modulo 2^32.
    EXPECT_EQ(make<unsigned int>({{0.0f, 10u}, {1.0f, 6u}}).step_value_at(1.5f, 3), 10u);
    // last - first wraps to -1 instead of overflowing.
    EXPECT_EQ(make<int>({{0.0f, INT_MIN}, {1.0f, INT_MAX}}).step_value_at(1.5f, 3), INT_MAX);
}

TEST(integer_offsets, survive_cycle_numbers_no_integer_holds) {
    // With a period of 1e-30, time 3e38 lies about 3e68 cycles out, a number that even float
    // cannot hold.
    const auto sequence = make<int>({{0.0f, 0}, {1e-30f, 1000}});
    // k * difference is far outside int64 (and NaN at NaN times): saturated, never UB.
    EXPECT_NO_FATAL_FAILURE(sequence.step_value_at(3e38f, 3));
    EXPECT_NO_FATAL_FAILURE(sequence.step_value_at(-3e38f, 3));
    EXPECT_NO_FATAL_FAILURE(sequence.step_value_at(NAN, 3));
    EXPECT_NO_FATAL_FAILURE(make<unsigned int>({{0.0f, 1u}, {1.0f, 5u}}).step_value_at(INFINITY, 3));
}

// A lone sample has a period of zero, which no cycle can be computed from, so its value must come
// back for every mode and time tried. An empty sequence yields 0 or false.
TEST(sequence_edges, single_and_empty_and_bool) {
    const auto one = make<float>({{3.0f, 4.0f}});
    for (std::int32_t mode : {0, 1, 2, 3}) {
        for (float t : {-100.0f, 3.0f, 3.5f, 4.0f, 1e30f}) {
            EXPECT_EQ(one.step_value_at(t, mode), 4.0f);
            EXPECT_EQ(one.linear_value_at(t, mode), 4.0f);
        }
        EXPECT_EQ(sample_sequence<float>{}.linear_value_at(1.0f, mode), 0.0f);
        EXPECT_FALSE(sample_sequence<bool>{}.step_value_at(1.0f, mode));
        EXPECT_EQ(sample_sequence<int>{}.step_value_at(1.0f, mode), 0);
    }
    // First and last flag are equal, so mode 3 adds nothing per cycle: 1.25 looks up 0.25 and 1.75
    // looks up 0.75.
    const auto flags = make<bool>({{0.0f, false}, {0.5f, true}, {1.0f, false}});
    EXPECT_FALSE(flags.step_value_at(1.25f, 3));
    EXPECT_TRUE(flags.step_value_at(1.75f, 3));
}

TEST(sequence_edges, infinite_period_evaluates_as_clamp) {
    // Both keys are finite, but their distance of 6e38 overflows float to infinity, so the
    // repeating modes have to hold the end values instead.
    const auto sequence = make<float>({{-3e38f, 1.0f}, {3e38f, 2.0f}});
    EXPECT_EQ(sequence.step_value_at(3.1e38f, 3), 2.0f);
    EXPECT_EQ(sequence.linear_value_at(-3.2e38f, 2), 1.0f);
}

// Just below a whole cycle, w = t0 + (q - k) * d can round up onto the last sample; the
// search finds such times (for this range, just below -0.5, -0.4 and -0.3).
TEST(sequence_edges, wrapped_time_on_the_last_sample_gives_the_last_value) {
    const float t0 = -0.7f;
    int checked = 0;
    for (float t1 : {-0.7f + 0.1f}) {
        const float d = t1 - t0;
        for (int n = 1; n < 3000; ++n) {
            float t = t0 + static_cast<float>(n) * d;
            for (int step = 0; step < 6; ++step) {
                // Walks down from the n-th cycle boundary one representable float at a time.
                t = std::nextafter(t, -1e30f);
                // The comparison is exact because the case arises only when the wrapped time
                // equals the last key bit for bit. Treating that key as the start of the next
                // cycle would give 1 instead of 4.
                if (wrap_cycle(t, t0, d).wrapped != t1) continue;
                const auto sequence =
                    make<float>({{t0, 1.0f}, {(t0 + t1) / 2, 2.0f}, {t1, 4.0f}});
                EXPECT_EQ(sequence.linear_value_at(t, 2), 4.0f);
                EXPECT_EQ(sequence.step_value_at(t, 2), 4.0f);
                ++checked;
            }
        }
    }
    // Without this check the test would also pass if no time had been compared at all.
    EXPECT_GT(checked, 0) << "no time found whose wrap rounds onto the last sample";
}

// Sorted dyadic samples: every time, difference and value is exact in f32, so the periodic
// laws hold with equality.
class dyadic_laws : public ::testing::Test {
protected:
    // The seed is fixed and googletest builds a new fixture for each test, so a test's draws do
    // not depend on which tests ran before it.
    std::mt19937 random{12345};

    // The period and both end segments are powers of two, so the cycle arithmetic and the
    // end slopes are exact; inner samples sit on eighths.
    sample_sequence<float> random_sequence() {
        std::uniform_int_distribution<int> period_log(1, 3), count(0, 6), value(-64, 64),
            origin(-16, 16);
        const float d = std::ldexp(1.0f, period_log(random));
        const float end_segment = d / 4;
        const float t0 = static_cast<float>(origin(random)) * 0.25f;
        std::map<float, float> samples;
        // emplace leaves an existing key alone, so a slot drawn twice keeps its first value. The
        // sequence ends up with four to ten samples.
        auto add = [&](float t) { samples.emplace(t, static_cast<float>(value(random))); };
        add(t0);
        add(t0 + end_segment);
        add(t0 + d - end_segment);
        add(t0 + d);
        // Slots count eighths after the second key, and the -1 keeps them short of the next fixed
        // key. For d = 2 the gap between the two is 1, or 8 eighths, which leaves slots 1 to 7.
        const int inner_slots = static_cast<int>((d - 2 * end_segment) * 8) - 1;
        for (int i = count(random); i > 0; --i) {
            const int slot = std::uniform_int_distribution<int>(1, inner_slots)(random);
            add(t0 + end_segment + static_cast<float>(slot) * 0.125f);
        }
        sample_sequence<float> sequence;
        sequence.replace(std::move(samples));
        return sequence;
    }

    float random_time() {
        return static_cast<float>(std::uniform_int_distribution<int>(-400, 400)(random)) * 0.125f;
    }
};

TEST_F(dyadic_laws, repeat_and_repeat_with_offset_are_periodic) {
    for (int round = 0; round < 300; ++round) {
        const auto sequence = random_sequence();
        const auto& range = sequence.range();
        const float d = range.last_time - range.first_time;
        const float rise = range.last_value - range.first_value;
        for (int i = 0; i < 10; ++i) {
            const float t = random_time();
            // In mode 2, t and t + d wrap to the same time, so even an interpolation that rounds
            // comes out identical on both sides.
            EXPECT_EQ(sequence.step_value_at(t + d, 2), sequence.step_value_at(t, 2));
            EXPECT_EQ(sequence.linear_value_at(t + d, 2), sequence.linear_value_at(t, 2));
            EXPECT_EQ(sequence.step_value_at(t + d, 3), sequence.step_value_at(t, 3) + rise);
            // The interpolated value itself is inexact, so the two sums may round apart by
            // a few ulps of the terms added.
            const float shifted = sequence.linear_value_at(t, 3) + rise;
            // The 64 is the largest magnitude of a sample value. It keeps the tolerance from
            // vanishing when shifted and rise are near 0: it is then still 64 * 5e-7 = 3.2e-5.
            const float scale = std::fabs(shifted) + std::fabs(rise) + 64.0f;
            EXPECT_NEAR(sequence.linear_value_at(t + d, 3), shifted, scale * 5e-7f);
        }
    }
}

TEST_F(dyadic_laws, clamp_is_constant_and_linear_follows_the_end_segments) {
    for (int round = 0; round < 300; ++round) {
        const auto sequence = random_sequence();
        const auto& samples = sequence.samples();
        const auto first = samples.begin();
        const auto second = std::next(first);
        const auto last = std::prev(samples.end());
        const auto before_last = std::prev(last);
        const float eps = 0.125f * static_cast<float>(round % 7 + 1);
        // End segments are powers of two long: these slopes are exact.
        EXPECT_EQ(sequence.linear_value_at(first->first - eps, 0), first->second);
        EXPECT_EQ(sequence.linear_value_at(last->first + eps, 0), last->second);
        EXPECT_EQ(sequence.step_value_at(first->first - 1e6f, 0), first->second);
        EXPECT_EQ(sequence.step_value_at(last->first + 1e6f, 0), last->second);
        const float slope_in = (second->second - first->second) / (second->first - first->first);
        const float slope_out =
            (last->second - before_last->second) / (last->first - before_last->first);
        EXPECT_EQ(sequence.linear_value_at(first->first - eps, 1),
                        first->second - eps * slope_in);
        EXPECT_EQ(sequence.linear_value_at(last->first + eps, 1),
                        last->second + eps * slope_out);
    }
}

// An evaluator of our own over two sorted vectors, for comparison with the ordered map.
struct vector_reference {
    // Ascending, without repeats and not empty; values[i] belongs to times[i].
    std::vector<float> times;
    std::vector<float> values;

    // upper_bound finds the first time above t, so the entry before it is the last one at or below
    // t. With times 0, 1, 2 and t = 1 that is index 1; before the first time, index 0 is used.
    float step(float t) const {
        const auto after = std::upper_bound(times.begin(), times.end(), t);
        const auto i = after == times.begin() ? 0 : (after - times.begin()) - 1;
        return values[static_cast<std::size_t>(i)];
    }
    float linear(float t) const {
        const auto b = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) -
                                                times.begin());
        if (b == 0) return values.front();
        if (b == times.size()) return values.back();
        const std::size_t a = b - 1;
        // The test compares with equality, so the order of operations matters: a regrouped formula
        // could round differently.
        return values[a] + (t - times[a]) / (times[b] - times[a]) * (values[b] - values[a]);
    }
};

TEST(independent_reference, agrees_inside_and_outside_the_range) {
    std::mt19937 random(777);
    std::uniform_real_distribution<float> any_time(-50.0f, 50.0f), any_value(-1000.0f, 1000.0f);
    for (int round = 0; round < 200; ++round) {
        std::vector<float> times(static_cast<std::size_t>(round % 20 + 2));
        for (float& t : times) t = any_time(random);
        std::sort(times.begin(), times.end());
        // unique drops only equal neighbours, so it needs the sort before it. A repeated time
        // would give the vectors an entry that the map does not have.
        times.erase(std::unique(times.begin(), times.end()), times.end());
        vector_reference reference{times, {}};
        std::map<float, float> samples;
        for (float t : times) {
            reference.values.push_back(any_value(random));
            samples.emplace(t, reference.values.back());
        }
        sample_sequence<float> sequence;
        sequence.replace(std::move(samples));
        for (int i = 0; i < 50; ++i) {
            // Stretches the queries to -75 to 75 while samples lie within -50 to 50, so both held
            // ends are reached too.
            const float t = any_time(random) * 1.5f;
            EXPECT_EQ(sequence.step_value_at(t, 0), reference.step(t));
            EXPECT_EQ(sequence.linear_value_at(t, 0), reference.linear(t));
        }
    }
}

} // namespace
} // namespace vyre::scenestore
