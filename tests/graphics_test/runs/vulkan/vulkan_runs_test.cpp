// Whole runs on Vulkan (lavapipe, on the test's display): the host protocol from start to
// end, and the validation layer over the secondary-buffer path.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/graphics_test/runs/draw_call_oracle.h"
#include "tests/graphics_test/runs/host_transcript.h"
#include "tests/graphics_test/runs/run_root.h"

namespace graphics_test::testing {
namespace {

class vulkan_runs : public ::testing::Test {
protected:
    void SetUp() override {
        if (vulkan_unavailable()) {
            const char* required = std::getenv("REQUIRE_VULKAN_TESTS");
            if (required != nullptr && std::string(required) == "1") {
                FAIL() << "REQUIRE_VULKAN_TESTS is set but DISPLAY is not";
            }
            GTEST_SKIP() << "No X display (DISPLAY unset): Vulkan runs skipped";
        }
    }

    run_root root;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// lavapipe is not a vendor the device knows, so mode 2 takes the primary path.
TEST_F(vulkan_runs, host_session_reports_the_whole_stage) {
    // Not checked: the picture of the last frame, for a person to look at.
    const host_session session =
        run_host_session(root, common_settings("vulkan", {{"use_secondary_command_buffers", "2"}}),
                         child_environment("vulkan"), [] { save_screenshot(VYRE_SCREENSHOT_FILE); });
    ASSERT_EQ(session.outcome.status, 0) << session.outcome.errors;
    const parsed_result result = parse_result(session.result_text);
    EXPECT_EQ(check_host_session(session, result, true), "") << session.outcome.output.substr(0, 2000);
    EXPECT_EQ(check_result(ci_data(), {ci_data().stage_length, -1, true}, result), "");
    EXPECT_EQ(result.samples.size(), 961u);
    EXPECT_EQ(result.draw_calls_per_frame, 2880);
    EXPECT_EQ(result.vendor, "Unknown vendor with id: 65541");
    EXPECT_EQ(result.used_secondary_command_buffers, "0");
    EXPECT_EQ(session.outcome.errors.find("Validation Error"), std::string::npos) << session.outcome.errors;
}

// The second stage's build and renderer come after the first stage's contexts were made:
// its recording must still start on a primary list while the pool threads record into
// secondary ones.
TEST_F(vulkan_runs, two_stages_with_secondary_buffers) {
    const run_root two(data_layout::two_stages);
    ASSERT_EQ(occurrences(two.read("bin/pimberlo/configs/pimberlo.xml"), "<Length>300</Length>"), 2u);
    const std::string settings = two.write_settings(common_settings("vulkan", {{"use_secondary_command_buffers", "1"}}));
    const run_outcome outcome = run_program(two, {"-e", settings}, child_environment("vulkan"));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const parsed_result result = parse_result(two.read("bin/x64/emulator_result.xml"));
    EXPECT_EQ(check_result(ci_data(), {300, -1, true}, result), "");
    EXPECT_EQ(result.draw_calls_per_frame, 552);
    EXPECT_EQ(result.used_secondary_command_buffers, "1");
}

// The layer reaches the debug log through the device's callback and writes its own
// reports to standard error: neither holds one.
TEST_F(vulkan_runs, secondary_buffers_under_validation) {
    const std::string settings = root.write_settings(common_settings(
        "vulkan", {{"use_secondary_command_buffers", "1"}, {"draw_call_cap", "1000"}, {"debug_api", "1"},
                   {"enable_debug_log", "1"}, {"log_path", root.root().string()}}));
    const run_outcome outcome = run_program(root, {"-e", settings}, child_environment("vulkan"));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const parsed_result result = parse_result(root.read("bin/x64/emulator_result.xml"));
    EXPECT_EQ(check_result(ci_data(), {ci_data().stage_length, 1000, true}, result), "");
    EXPECT_EQ(result.samples.size(), 498u);
    EXPECT_EQ(result.draw_calls_per_frame, 960);
    EXPECT_EQ(result.used_secondary_command_buffers, "1");
    const std::string log = root.read("WorkloadDebugLog.html");
    EXPECT_EQ(log.find("Validation Error"), std::string::npos);
    EXPECT_EQ(outcome.errors.find("Validation Error"), std::string::npos) << outcome.errors;
    EXPECT_EQ(occurrences(log, "using present mode: IMMEDIATE"), 1u);
}

} // namespace
} // namespace graphics_test::testing
