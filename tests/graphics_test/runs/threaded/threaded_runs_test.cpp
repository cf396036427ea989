// The runs whose frames are recorded on several threads: Vulkan's secondary buffers on
// the renderer's pool threads and Direct3D 11's deferred contexts on the task sink. The
// cap keeps them short (498 frames), which matters under ThreadSanitizer.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/graphics_test/runs/draw_call_oracle.h"
#include "tests/graphics_test/runs/run_root.h"

namespace graphics_test::testing {
namespace {

struct threaded_case {
    const char* name;
    const char* platform;
    setting_list extra;
};

class threaded_runs : public ::testing::TestWithParam<threaded_case> {};

TEST_P(threaded_runs, match_the_schedule) {
    const std::string platform = GetParam().platform;
    if (platform == "vulkan" && vulkan_unavailable()) {
        const char* required = std::getenv("REQUIRE_VULKAN_TESTS");
        if (required != nullptr && std::string(required) == "1") FAIL() << "REQUIRE_VULKAN_TESTS is set but DISPLAY is not";
        GTEST_SKIP() << "No X display (DISPLAY unset): Vulkan run skipped";
    }
    run_root root;
    setting_list extra = GetParam().extra;
    extra.emplace_back("draw_call_cap", "1000");
    const std::string settings = root.write_settings(common_settings(platform, extra));
    const run_outcome outcome = run_program(root, {"-e", settings}, child_environment(platform));
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const parsed_result result = parse_result(root.read("bin/x64/emulator_result.xml"));
    EXPECT_EQ(check_result(ci_data(), {ci_data().stage_length, 1000, platform == "vulkan"}, result), "");
    EXPECT_LE(result.samples.size(), 498u);
    EXPECT_EQ(result.draw_calls_per_frame, 960);
}

INSTANTIATE_TEST_SUITE_P(
    apis, threaded_runs,
    ::testing::Values(threaded_case{"vulkan_secondary_buffers", "vulkan", {{"use_secondary_command_buffers", "1"}}},
                      threaded_case{"dx11_deferred_contexts", "dx11", {{"force_thread_count", "4"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace graphics_test::testing
