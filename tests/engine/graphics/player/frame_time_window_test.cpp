/*
 * Exercises a sliding window of frame times that yields a recent rate and an overall rate. A
 * sample given to add() is either admitted, which counts it in both, or held back as an outlier.
 * Later samples decide what becomes of the held ones. The fed() helper builds a window from runs
 * of equal frame times, so each case reads as a short history.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/player/frame_time_window.h"

namespace vyre::graphics::player {
namespace {

// Binary-exact frame times, so that sums and the outlier threshold carry no rounding:
// q is 1/64 s (rate 64) and an outlier is 3q.
constexpr double q = 1.0 / 64.0;
constexpr double slow = 3.0 * q;

struct run {
    int count;
    double seconds;
};

struct window_case {
    const char* name;
    std::vector<run> runs;
    std::uint64_t window_count;
    std::size_t held;
    float window_rate;
    std::uint64_t total_count;
};

frame_time_window fed(const std::vector<run>& runs) {
    frame_time_window window;
    for (const run& r : runs) {
        for (int i = 0; i < r.count; ++i) {
            window.add({r.seconds, 1.0f});
        }
    }
    return window;
}

// With 20 samples in the window a slow frame is held and stays out of both counts. The sixth in a
// row admits all six: the window then has 15 normal and 6 slow frames, 15q + 18q = 33q for 21
// samples, and the total rises from 22 to 28. A normal frame arriving earlier discards the held
// ones for good.
TEST(frame_time_window, admits_trims_and_holds_outliers_as_tabled) {
    const std::vector<window_case> cases = {
        {"empty", {}, 0, 0, 0.0f, 0},
        {"no outlier test below 20 samples", {{19, q}, {1, slow}}, 20, 0, 20.0f / (22.0f / 64.0f), 20},
        {"20 normal", {{20, q}}, 20, 0, 64.0f, 20},
        {"21 normal", {{21, q}}, 21, 0, 64.0f, 21},
        {"one trim before the append", {{22, q}}, 21, 0, 64.0f, 22},
        {"one outlier held", {{22, q}, {1, slow}}, 21, 1, 64.0f, 22},
        {"five outliers held", {{22, q}, {5, slow}}, 21, 5, 64.0f, 22},
        {"the sixth admits all six", {{22, q}, {6, slow}}, 21, 0, 21.0f / (33.0f / 64.0f), 28},
        {"slow is the new normal", {{22, q}, {7, slow}}, 21, 0, 38.4f, 29},
        {"a normal frame drops the held", {{20, q}, {3, slow}, {1, q}}, 21, 0, 64.0f, 21},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.name);
        const frame_time_window window = fed(c.runs);
        EXPECT_EQ(window.window_count(), c.window_count);
        EXPECT_EQ(window.held_count(), c.held);
        EXPECT_FLOAT_EQ(window.window_rate(), c.window_rate);
        EXPECT_EQ(window.total_count(), c.total_count);
    }
}

// The 22 normal and 6 slow frames last 22q + 18q = 40q, so the rate is 28 * 64 / 40 = 44.8. No
// samples give 0 and not a division by zero.
TEST(frame_time_window, overall_rate_counts_every_admitted_sample) {
    EXPECT_EQ(fed({}).overall_rate(), 0.0f);
    EXPECT_FLOAT_EQ(fed({{22, q}, {6, slow}}).overall_rate(), 44.8f);
}

TEST(frame_time_window, the_window_ignores_samples_that_fell_out) {
    // 21 slow frames then 21 normal ones: the window holds only the normal ones.
    frame_time_window window = fed({{21, slow}, {21, q}});
    EXPECT_EQ(window.window_rate(), 64.0f);
    EXPECT_EQ(window.samples().size(), 42u);
}

// The one warm-up frame consumed leaves 9 of 10. The 24 calls to add() do not use any up, so
// callers have to consume them separately.
TEST(frame_time_window, clear_keeps_the_held_outliers_and_the_warm_up) {
    frame_time_window window = fed({{22, q}, {2, slow}});
    ASSERT_TRUE(window.consume_warmup());
    window.clear();
    EXPECT_EQ(window.window_count(), 0u);
    EXPECT_EQ(window.total_count(), 0u);
    EXPECT_TRUE(window.samples().empty());
    EXPECT_EQ(window.window_sum().seconds, 0.0);
    EXPECT_EQ(window.total_sum().seconds, 0.0);
    EXPECT_EQ(window.window_rate(), 0.0f);
    EXPECT_EQ(window.held_count(), 2u);
    EXPECT_EQ(window.warmup_frames(), 9u);
}

TEST(frame_time_window, ten_warm_up_frames_are_dropped_once) {
    frame_time_window window;
    int dropped = 0;
    while (window.consume_warmup()) {
        ++dropped;
    }
    EXPECT_EQ(dropped, 10);
    EXPECT_FALSE(window.consume_warmup());
    EXPECT_EQ(window.warmup_frames(), 0u);
}

} // namespace
} // namespace vyre::graphics::player
