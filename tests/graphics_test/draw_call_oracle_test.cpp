// The oracle the whole runs are checked by: it must accept the schedule and name the first
// thing that leaves it.
#include "tests/graphics_test/runs/draw_call_oracle.h"

#include <gtest/gtest.h>

namespace graphics_test::testing {
namespace {

// The one data set behind every expected number below, so changing it changes the counts and the
// messages too.
const ci_data_set data{{64, 128, 256, 512, 1024}, 1, 960};

// Builds a result that agrees with itself, for the tests to spoil one value at a time. Sample k
// holds frame k + 1, because frames count from 1. At least one sample is needed, since back() on
// an empty vector is undefined.
parsed_result scheduled(int samples) {
    parsed_result result;
    result.per_second_name = "PimberloDrawcallsPerSecond";
    result.per_frame_name = "PimberloDrawcallsPerFrame";
    result.final_fps_name = "PimberloFinalFps";
    for (int k = 0; k < samples; ++k) {
        result.samples.push_back({"2026-12-31T08:00:00.000001", 59.99f, draw_calls_of_frame(data, k + 1)});
    }
    result.draw_calls_per_frame = result.samples.back().draw_calls;
    // Widened from the same float as the samples; the double literal 59.99 would be a slightly
    // different number.
    result.final_fps = static_cast<double>(59.99f);
    result.draw_calls_per_second = result.draw_calls_per_frame * result.final_fps;
    return result;
}

TEST(draw_call_oracle, counts_the_rules_give) {
    EXPECT_EQ(expected_sample_count(data, {960, -1, false}), 961);
    EXPECT_EQ(expected_sample_count(data, {60, -1, false}), 61);
    EXPECT_EQ(expected_sample_count(data, {300, -1, false}), 300);
    EXPECT_EQ(expected_sample_count(data, {960, 1000, false}), 498);
    EXPECT_EQ(expected_sample_count(data, {960, 100, false}), 0);
    EXPECT_EQ(draw_calls_of_frame(data, 961), 2880);
}

TEST(draw_call_oracle, accepts_the_schedule_and_names_the_first_departure) {
    parsed_result result = scheduled(498);
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "");
    EXPECT_EQ(check_result(data, {960, 1000, true}, result), "the Vulkan elements are missing");
    // Index 200 is frame 201, which draws 432, so adding 3 gives the 435 in the message.
    result.samples[200].draw_calls += 3;
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "sample 200 draws 435 instead of 432");
    result = scheduled(499);
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "499 samples, but the run draws 498 frames");
    result = scheduled(498);
    result.draw_calls_per_frame = 912;
    // The product is recomputed from 912 so that the per-frame value is the only thing out of
    // step.
    result.draw_calls_per_second = result.draw_calls_per_frame * result.final_fps;
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "DrawcallsPerFrame 912 instead of 960");
    result = scheduled(498);
    result.draw_calls_per_second += 1.0;
    EXPECT_NE(check_result(data, {960, 1000, false}, result), "");
    result = scheduled(498);
    result.samples[3].timestamp = "2026-12-31 08:00:00";
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "sample 3 has the time stamp 2026-12-31 08:00:00");
}

// A frame drawn within 33 us of the last kept sample leaves none; the samples kept still
// follow the schedule, and the last frame's values stand without its sample.
TEST(draw_call_oracle, accepts_samples_left_out_of_fast_frames) {
    parsed_result result = scheduled(498);
    // Removes samples 100 to 129, leaving 468 of the 498.
    result.samples.erase(result.samples.begin() + 100, result.samples.begin() + 130);
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "");
    // With the last sample gone, draw_calls_per_frame still holds the 960 of frame 498. No sample
    // fixes the final rate any more, so 75.0 is accepted once the product is recomputed to match.
    result.samples.pop_back();
    result.final_fps = 75.0;
    result.draw_calls_per_second = result.draw_calls_per_frame * result.final_fps;
    EXPECT_EQ(check_result(data, {960, 1000, false}, result), "");
    // A count 24 below the preceding sample is no gap in the schedule, so it is rejected.
    result.samples[120].draw_calls = result.samples[119].draw_calls - 24;
    EXPECT_NE(check_result(data, {960, 1000, false}, result), "");
}

} // namespace
} // namespace graphics_test::testing
