/*
 * Checks the clock that drives playback, which by default moves one frame per advance() in steps
 * of 1/30 s and can instead follow the wall time. Time runs from a movable start: hold(), reset()
 * and looping all shift that start, so that pauses and earlier passes do not count as elapsed
 * time. The last test covers a separate function that maps a frame number to a growth level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/player/timeline_clock.h"

namespace vyre::graphics::player {
namespace {

time_value at(double seconds) { return {seconds, 1.0f}; }

// Relies on the fixed step, where the wall time passed in is ignored and the frame rises by one
// per call. In real-time mode a constant wall time would never end the loop.
void advance_to(timeline_clock& clock, int frame) {
    while (clock.frame() < frame) {
        clock.advance(at(0.0));
    }
}

struct step_case {
    int frame_before;
    double time_after;
};

// The time belongs to the frame before the advance, so the first call moves to frame 1 at time 0.
// The comparisons are exact because the rounding is part of the contract: frame 9000 gives
// 300.00003, not 300.
TEST(timeline_clock, fixed_step_time_is_the_f32_product_of_the_frame_before) {
    // Printed with 17 digits: f * (1/30) in f32, not f / 30 in double.
    const std::vector<step_case> cases = {
        {0, 0.0},
        {1, 0.033333335071802139},
        {2, 0.066666670143604279},
        {300, 10.000000953674316},
        {8999, 299.9666748046875},
        {9000, 300.00003051757812},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.frame_before);
        timeline_clock clock(0);
        advance_to(clock, c.frame_before);
        clock.advance(at(0.0));
        EXPECT_EQ(clock.frame(), c.frame_before + 1);
        EXPECT_EQ(clock.time().seconds, c.time_after);
        EXPECT_EQ(clock.frame_duration().seconds, static_cast<double>(1.0f / 30.0f));
        EXPECT_FALSE(clock.wrapped());
    }
}

// The initial time is exactly 10, while the advance from the same frame gives the rounded product,
// slightly above 10.
TEST(timeline_clock, a_later_start_frame_starts_at_its_own_time) {
    timeline_clock clock(300);
    EXPECT_EQ(clock.frame(), 300);
    EXPECT_EQ(clock.time().seconds, 10.0);
    EXPECT_FALSE(clock.started());
    clock.advance(at(0.0));
    EXPECT_EQ(clock.frame(), 301);
    EXPECT_EQ(clock.time().seconds, 10.000000953674316);
}

TEST(timeline_clock, a_negative_start_frame_is_refused) {
    EXPECT_THROW(timeline_clock(-1), graphics_error);
    EXPECT_NO_THROW(timeline_clock(0));
}

TEST(timeline_clock, a_hold_between_advances_keeps_frame_and_time) {
    timeline_clock clock(0);
    clock.start(at(100.0));
    EXPECT_TRUE(clock.started());
    EXPECT_EQ(clock.previous_frame_wall().seconds, 100.0);
    EXPECT_EQ(clock.start_time().seconds, 100.0);
    advance_to(clock, 3);
    const time_value time = clock.time();
    // Holding moves the start to 250 minus the current time, so the pause from 100 to 250 adds
    // nothing to the timeline.
    clock.hold(at(250.0));
    EXPECT_EQ(clock.frame(), 3);
    EXPECT_EQ(clock.time().seconds, time.seconds);
    EXPECT_EQ(clock.start_time().seconds, 250.0 - time.seconds);
    clock.advance(at(251.0));
    EXPECT_EQ(clock.frame(), 4);
    EXPECT_EQ(clock.time().seconds, static_cast<double>(3.0f * (1.0f / 30.0f)));
    // The fixed step rebases the wall time on the start, not on the time given.
    EXPECT_EQ(clock.wall().seconds, clock.start_time().seconds + clock.time().seconds);
}

// The clock returns to frame 0 even though it was created with start frame 300.
TEST(timeline_clock, reset_returns_to_frame_zero_and_clears_the_window) {
    timeline_clock clock(300);
    clock.window().add(at(0.02));
    advance_to(clock, 305);
    clock.reset();
    EXPECT_EQ(clock.frame(), 0);
    EXPECT_EQ(clock.time().seconds, 0.0);
    EXPECT_EQ(clock.frame_duration().seconds, 0.0);
    EXPECT_EQ(clock.start_time().seconds, clock.wall().seconds);
    EXPECT_EQ(clock.window().total_count(), 0u);
}

// The elapsed 0.05 s is 1.5 frames and becomes frame 2, but the time stays the measured difference
// and is not snapped to 2/30.
TEST(timeline_clock, real_time_rounds_the_elapsed_frames_half_up) {
    timeline_clock clock(0);
    clock.set_fixed_step(false);
    clock.start(at(10.0));
    clock.advance(at(10.05));
    EXPECT_EQ(clock.frame(), 2);
    EXPECT_EQ(clock.time().seconds, 10.05 - 10.0);
    EXPECT_EQ(clock.frame_duration().seconds, 10.05 - 10.0);
    EXPECT_EQ(clock.wall().seconds, 10.05);
}

// From frames 3 and 4 the times are 0.1 and 0.133, below the end of 0.15; from frame 5 it is
// 0.167, which wraps. The expected wall time is computed before that advance because wrapping
// moves the start there. The wrapped flag lasts for one advance only.
TEST(timeline_clock, looping_wraps_to_the_start_frame_at_the_end_time) {
    timeline_clock clock(3);
    clock.set_looping(true);
    clock.set_end_time(at(0.15));
    clock.start(at(5.0));
    clock.window().add(at(0.02));
    clock.advance(at(0.0));
    clock.advance(at(0.0));
    EXPECT_FALSE(clock.wrapped());
    EXPECT_EQ(clock.frame(), 5);
    EXPECT_EQ(clock.window().total_count(), 1u);
    // The advance from frame 5 reaches 5/30 s, past the end.
    const double wall = clock.start_time().seconds + 5.0f * (1.0f / 30.0f);
    clock.advance(at(0.0));
    EXPECT_TRUE(clock.wrapped());
    EXPECT_EQ(clock.frame(), 3);
    EXPECT_EQ(clock.time().seconds, static_cast<double>(3.0f / 30.0f));
    EXPECT_EQ(clock.start_time().seconds, wall);
    EXPECT_EQ(clock.window().total_count(), 0u);
    clock.advance(at(0.0));
    EXPECT_FALSE(clock.wrapped());
}

TEST(timeline_clock, unset_time_is_the_smallest_millisecond_count) {
    EXPECT_EQ(unset_time.seconds, -9223372036854775.808);
    EXPECT_EQ(timeline_clock(0).start_time().seconds, unset_time.seconds);
}

struct growth_case {
    int frame;
    int sub_step;
    int level;
};

// Sixteen sub-steps of 20 frames make a level of 320 frames, and levels count from 1. Frame 340 is
// 20 frames into the second level: sub-step 1, level 2.
TEST(growth_position, a_sixteenth_of_a_level_every_20_frames) {
    const std::vector<growth_case> cases = {
        {0, 0, 1},    {19, 0, 1},    {20, 1, 1},   {319, 15, 1}, {320, 0, 2},
        {340, 1, 2},  {639, 15, 2},  {640, 0, 3},  {5120, 0, 17},
    };
    for (const growth_case& c : cases) {
        SCOPED_TRACE(c.frame);
        const growth_step step = growth_position(c.frame);
        EXPECT_EQ(step.sub_step, c.sub_step);
        EXPECT_EQ(step.level, c.level);
    }
}

} // namespace
} // namespace vyre::graphics::player
