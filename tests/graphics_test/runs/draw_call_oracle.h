#pragma once
// What a run's result must hold, computed from the data set, the stage length and the
// draw-call cap alone: the fixed-step clock makes every run with a cap other than 0 draw
// the same frames on any device, and a run without a cap is checked against the
// low-frame-rate rule its own samples show. Test-only.
#include <string>
#include <vector>

#include "tests/graphics_test/runs/run_root.h"

namespace graphics_test::testing {

struct result_sample {
    std::string timestamp;
    float fps = 0.0f;
    int draw_calls = 0;
};

// The result XML as the program wrote it (or as the emulator re-serialised it).
struct parsed_result {
    std::string per_second_name;
    std::string per_frame_name;
    std::string final_fps_name;
    double draw_calls_per_second = 0.0;
    float time_deviation = 0.0f;
    int draw_calls_per_frame = 0;
    double final_fps = 0.0;
    bool has_vulkan_block = false;
    std::string vendor;
    std::string used_secondary_command_buffers;
    std::vector<result_sample> samples;
};

// Local time with microseconds: "2026-12-31T08:00:00.000001".
bool is_timestamp(const std::string& text);

// Throws std::runtime_error naming what is missing.
parsed_result parse_result(const std::string& xml);

// The draw calls of the frame at this index: (lights + 2) per drawn item.
int draw_calls_of_frame(const ci_data_set& data, int frame);

struct expected_run {
    int stage_length = 0;
    int draw_call_cap = -1;
    bool vulkan = false;
};

// "" when the result agrees with the rules, else its first disagreement.
std::string check_result(const ci_data_set& data, const expected_run& expected, const parsed_result& result);

// The last frame a run ended by the stage length (cap < 0) or the cap draws, and so its
// samples: frame k + 1 for sample k, less those a frame drawn within 33 us of the sample
// before leaves out.
int expected_sample_count(const ci_data_set& data, const expected_run& expected);

} // namespace graphics_test::testing
