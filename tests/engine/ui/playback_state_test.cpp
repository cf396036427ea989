#include "engine/ui/playback_state.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vyre::ui {
namespace {

using graphics::player::growth_step;

// The generated CI scene: groups of 64, 128, 256, 512 and 1024 greebles and one light, so
// every drawn item costs three draw calls.
int ci_draw_calls(growth_step at) {
    constexpr std::array<int, 5> groups{64, 128, 256, 512, 1024};
    int items = 0;
    for (int group = 0; group < static_cast<int>(groups.size()); ++group) {
        if (group < at.level) {
            items += groups[group];
        } else if (group == at.level) {
            items += groups[group] * at.sub_step / 16;
        }
    }
    return 3 * items;
}

int count_at(int frame) { return ci_draw_calls(graphics::player::growth_position(frame)); }

// What a stage played by the player's loop shows: update, then draw the clock's frame
// (the first one unmeasured), the wall time moving on by the frame's duration.
struct played {
    std::vector<int> frames;
    std::vector<int> samples;
    end_reason reason = end_reason::none;
    double final_phase_start = 0.0;
    double finished_at = 0.0;
    int latch_frame_before = -1;
    int latch_frame_after = -1;
};

template <typename FrameSeconds>
played play(playback_state& state, FrameSeconds frame_seconds, int updates = 20000) {
    played run;
    bool measuring = false;
    double now = 0.0;
    for (int pass = 0; pass < updates; ++pass) {
        const bool was_final = state.final_phase();
        const int before = state.clock().frame();
        state.update({now, 1.0f}, measuring, ci_draw_calls);
        if (!was_final && state.final_phase()) {
            run.latch_frame_before = before;
            run.latch_frame_after = state.clock().frame();
            run.final_phase_start = state.final_phase_start().seconds;
        }
        if (state.finished()) {
            run.reason = state.reason();
            run.finished_at = now;
            return run;
        }
        const int frame = state.clock().frame();
        run.frames.push_back(frame);
        if (measuring) {
            state.measure_frame();
            run.samples.push_back(count_at(frame));
        }
        measuring = true;
        now += frame_seconds(frame);
    }
    return run;
}

auto steady(double seconds) {
    return [seconds](int) { return seconds; };
}

TEST(playback_state, ci_scene_counts) {
    EXPECT_EQ(count_at(0), 192);
    EXPECT_EQ(count_at(20), 216);
    EXPECT_EQ(count_at(61), 264);
    EXPECT_EQ(count_at(300), 552);
    EXPECT_EQ(count_at(320), 576);
    EXPECT_EQ(count_at(498), 960);
    EXPECT_EQ(count_at(500), 1008);
    EXPECT_EQ(count_at(961), 2880);
}

struct end_case {
    const char* name;
    int cap;
    int length;
    double frame_seconds;
    end_reason reason;
    int last_frame;
};

class playback_end : public ::testing::TestWithParam<end_case> {};

// Frame 0 is drawn once unmeasured, so sample k belongs to frame k + 1.
TEST_P(playback_end, last_drawn_frame_and_samples) {
    playback_state state(GetParam().cap, 0);
    state.set_stage_length(GetParam().length);
    const played run = play(state, steady(GetParam().frame_seconds));
    EXPECT_EQ(run.reason, GetParam().reason);
    ASSERT_FALSE(run.frames.empty());
    EXPECT_EQ(run.frames.back(), GetParam().last_frame);
    ASSERT_EQ(run.samples.size(), static_cast<std::size_t>(GetParam().last_frame));
    for (std::size_t k = 0; k < run.samples.size(); ++k) {
        ASSERT_EQ(run.samples[k], count_at(static_cast<int>(k) + 1)) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    rules, playback_end,
    ::testing::Values(end_case{"length_60", 0, 60, 0.01, end_reason::timeline_end, 61},
                      end_case{"length_300", 0, 300, 0.01, end_reason::timeline_end, 300},
                      end_case{"length_960", 0, 960, 0.01, end_reason::timeline_end, 961},
                      end_case{"length_9000", 0, 9000, 0.01, end_reason::timeline_end, 9000},
                      end_case{"cap_1000_fast", 1000, 9000, 0.01, end_reason::draw_call_cap, 498},
                      end_case{"cap_1000_slow", 1000, 9000, 0.05, end_reason::draw_call_cap, 498},
                      end_case{"negative_cap_slow", -1, 960, 0.05, end_reason::timeline_end, 961}),
    [](const auto& info) { return vyre::testing::case_name(info.param.name); });

TEST(playback_state, final_phase_waits_for_the_first_second) {
    playback_state state(0, 0);
    state.set_stage_length(9000);
    const played run = play(state, steady(0.05));
    // The rate is below 30 from the start, but only the first update past frame 30 latches.
    EXPECT_EQ(run.latch_frame_before, 31);
    EXPECT_EQ(run.latch_frame_after, 31);
    EXPECT_EQ(run.reason, end_reason::low_frame_rate);
    EXPECT_GE(run.finished_at - run.final_phase_start, 3.0);
    EXPECT_LT(run.finished_at - run.final_phase_start, 3.0 + 0.05);
    // The level stays frozen: every frame after the latch is the latch frame again.
    for (std::size_t i = 31; i < run.frames.size(); ++i) {
        ASSERT_EQ(run.frames[i], 31) << i;
    }
    EXPECT_EQ(state.clock().frame(), 31);
}

// A rate that falls only later latches where it falls and ends 3 s later.
TEST(playback_state, late_fall_ends_three_seconds_after_it) {
    playback_state state(0, 0);
    state.set_stage_length(9000);
    const played run = play(state, [](int frame) { return frame < 400 ? 0.01 : 0.05; });
    EXPECT_EQ(run.reason, end_reason::low_frame_rate);
    EXPECT_GT(run.latch_frame_before, 400);
    EXPECT_EQ(run.frames.back(), run.latch_frame_before);
    EXPECT_GE(run.finished_at - run.final_phase_start, 3.0);
}

TEST(playback_state, cap_below_the_first_frame_ends_before_any_draw) {
    playback_state state(100, 0);
    state.set_stage_length(960);
    const played run = play(state, steady(0.01));
    EXPECT_EQ(run.reason, end_reason::draw_call_cap);
    EXPECT_TRUE(run.frames.empty());
    EXPECT_TRUE(run.samples.empty());
}

// With a cap the clock keeps moving in the final phase, so the cap still ends the run.
TEST(playback_state, cap_keeps_the_clock_moving_after_the_latch) {
    playback_state state(1000, 0);
    state.set_stage_length(9000);
    const played run = play(state, steady(0.05));
    EXPECT_TRUE(state.final_phase());
    EXPECT_EQ(run.latch_frame_after, run.latch_frame_before + 1);
    EXPECT_EQ(run.reason, end_reason::draw_call_cap);
}

TEST(playback_state, paused_never_finishes_and_holds_the_clock) {
    playback_state state(0, 0);
    state.set_stage_length(60);
    state.set_paused(true);
    const played run = play(state, steady(0.05), 500);
    EXPECT_EQ(run.reason, end_reason::none);
    EXPECT_FALSE(state.finished());
    EXPECT_EQ(state.clock().frame(), 0);
}

TEST(playback_state, without_a_stage_length_only_the_other_rules_end) {
    playback_state state(0, 0);
    const played run = play(state, steady(0.01), 2000);
    EXPECT_EQ(run.reason, end_reason::none);
    EXPECT_EQ(run.frames.back(), 1999);
}

TEST(playback_state, first_frame_starts_the_schedule_later) {
    playback_state state(-1, 300);
    state.set_stage_length(320);
    const played run = play(state, steady(0.01));
    EXPECT_EQ(run.frames.front(), 300);
    EXPECT_EQ(run.reason, end_reason::timeline_end);
    // The clock's time starts at 10 s, so 320 frames of budget leave 21 more.
    EXPECT_EQ(run.frames.back(), 321);
}

TEST(playback_state, negative_first_frame_is_refused) {
    EXPECT_ANY_THROW(playback_state(0, -1));
}

TEST(playback_state, warm_up_frames_do_not_reach_the_window) {
    playback_state state(0, 0);
    state.set_stage_length(9000);
    play(state, steady(0.02), 12);
    // 11 measured frames: 10 dropped, one added.
    EXPECT_EQ(state.clock().window().total_count(), 1u);
    EXPECT_FLOAT_EQ(state.window_fps(), 50.0f);
}

} // namespace
} // namespace vyre::ui
