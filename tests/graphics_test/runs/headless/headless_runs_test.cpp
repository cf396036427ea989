// Whole runs on the Direct3D APIs, headless: the host protocol from start to end, and the
// emulator over the settings and data layouts a run can have.
#include <gtest/gtest.h>

#include "tests/graphics_test/runs/draw_call_oracle.h"
#include "tests/graphics_test/runs/host_transcript.h"
#include "tests/graphics_test/runs/run_root.h"

namespace graphics_test::testing {
namespace {

TEST(headless_runs, host_session_reports_the_whole_stage) {
    const run_root root;
    const host_session session = run_host_session(root, common_settings("dx11"), child_environment("dx11"));
    // An absent exit status fails here too, because an empty optional never equals 0. The result
    // text is parsed only after a run that ended with 0.
    ASSERT_EQ(session.outcome.status, 0) << session.outcome.errors;
    const parsed_result result = parse_result(session.result_text);
    EXPECT_EQ(check_host_session(session, result, false), "") << session.outcome.output.substr(0, 2000);
    EXPECT_EQ(check_result(ci_data(), {ci_data().stage_length, -1, false}, result), "");
    EXPECT_LE(result.samples.size(), 961u);
    // With one light, each drawn item costs 1 + 2 = 3 draw calls, so 2880 stands for 960 items in
    // the frame.
    EXPECT_EQ(result.draw_calls_per_frame, 2880);
}

// Cases are filled by position, so one that sets draw_call_cap has to spell out layout as well,
// even when it is the default.
struct emulator_case {
    const char* name;
    const char* platform;
    setting_list extra;
    data_layout layout = data_layout::archive;
    int draw_call_cap = -1;
};

class headless_emulator_runs : public ::testing::TestWithParam<emulator_case> {};

TEST_P(headless_emulator_runs, match_the_schedule) {
    const emulator_case& run = GetParam();
    const run_root root(run.layout);
    setting_list extra = run.extra;
    // Appended last, so common_settings lets it replace the common -1: the case without a cap gets
    // one entry of 0, not two entries.
    extra.emplace_back("draw_call_cap", std::to_string(run.draw_call_cap));
    // The name comes back without a folder, which works because run_program starts the program in
    // the folder the file was written to.
    const std::string settings = root.write_settings(common_settings(run.platform, extra));
    const run_outcome outcome = run_program(root, {"-e", settings}, child_environment(run.platform));
    // Has to precede the read: a missing result file reads as empty text, and the parser's
    // complaint would then hide the program's own error output.
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const parsed_result result = parse_result(root.read("bin/x64/emulator_result.xml"));
    EXPECT_EQ(check_result(ci_data(), {ci_data().stage_length, run.draw_call_cap, false}, result), "");
}

// Each name becomes part of a test name, so it must be unique in this list and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    settings, headless_emulator_runs,
    ::testing::Values(
        emulator_case{"dx11_single_threaded", "dx11", {{"force_single_threaded", "1"}}},
        emulator_case{"dx11_1", "dx11_1", {}},
        emulator_case{"dx12", "dx12", {}},
        // The benchmark's own rule: the run may end by the frame rate or by the stage.
        emulator_case{"dx11_without_a_cap", "dx11", {}, data_layout::archive, 0},
        emulator_case{"dx11_without_loading_screens", "dx11", {{"draw_loading_screen", "0"}}},
        emulator_case{"dx11_from_the_loose_folder", "dx11", {}, data_layout::loose_folder},
        emulator_case{"dx11_from_a_second_archive", "dx11", {{"ux_dat_path", "extra/ux.dat"}},
                      data_layout::second_archive}),
    [](const auto& info) { return std::string(info.param.name); });

// A cap below the first frame's draws ends the run before any frame: a success with zeros.
TEST(headless_runs, cap_below_the_first_frame_reports_zeros) {
    const run_root root;
    const std::string settings = root.write_settings(common_settings("dx11", {{"draw_call_cap", "100"}}));
    const run_outcome outcome = run_program(root, {"-e", settings}, child_environment("dx11"));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const parsed_result result = parse_result(root.read("bin/x64/emulator_result.xml"));
    EXPECT_EQ(check_result(ci_data(), {ci_data().stage_length, 100, false}, result), "");
    // These zeros are spelled out besides the oracle's verdict, so the test does not rest on the
    // oracle's own schedule for this cap.
    EXPECT_EQ(result.draw_calls_per_frame, 0);
    EXPECT_EQ(result.final_fps, 0.0);
    EXPECT_EQ(result.draw_calls_per_second, 0.0);
    EXPECT_TRUE(result.samples.empty());
}

} // namespace
} // namespace graphics_test::testing
