/*
 * Checks how choose_threads turns run settings and a machine's core counts into a thread count and
 * a multithreaded flag. A parameterised table holds the machine fixed and varies the settings. Two
 * plain tests then vary the machine instead, covering a single core, zero cores and more cores
 * than the upper bound.
 */
#include "graphics_test/thread_count.h"

#include <gtest/gtest.h>

namespace graphics_test {
namespace {

using vyre::graphics::platform;

struct thread_case {
    const char* name;
    platform api;
    bool single;
    bool logical;
    // Zero means no forced count, so the cores decide. Any other value in the table is returned as
    // it stands, and forced_over_single shows that it also beats the single-thread switch.
    std::uint64_t forced;
    bool multithreaded;
    int count;
};

class thread_counts : public ::testing::TestWithParam<thread_case> {};

// The machine has 8 logical and 4 physical cores.
TEST_P(thread_counts, follow_settings_and_cores) {
    run_settings settings;
    settings.platform = GetParam().api;
    settings.force_single_threaded = GetParam().single;
    settings.use_logical_core_count = GetParam().logical;
    settings.force_thread_count = GetParam().forced;
    // Logical cores go first, physical second. On dx11 one core is left free, giving 8 - 1 = 7 or
    // 4 - 1 = 3; vulkan and dx12 take all 8 or 4.
    const thread_choice choice = choose_threads(settings, 8, 4);
    EXPECT_EQ(choice.multithreaded, GetParam().multithreaded);
    EXPECT_EQ(choice.count, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    settings, thread_counts,
    ::testing::Values(thread_case{"dx11_leaves_one_core", platform::directx11, false, true, 0, true, 7},
                      thread_case{"dx11_1_leaves_one_core", platform::directx11_1, false, true, 0, true, 7},
                      thread_case{"dx11_physical", platform::directx11, false, false, 0, true, 3},
                      thread_case{"vulkan_takes_all", platform::vulkan, false, true, 0, true, 8},
                      thread_case{"dx12_physical", platform::directx12, false, false, 0, true, 4},
                      thread_case{"dx11_single", platform::directx11, true, true, 0, false, 1},
                      thread_case{"vulkan_single", platform::vulkan, true, true, 0, false, 1},
                      thread_case{"forced_8", platform::directx11, false, true, 8, true, 8},
                      thread_case{"forced_64", platform::directx11, false, true, 64, true, 64},
                      thread_case{"forced_1", platform::vulkan, false, true, 1, false, 1},
                      thread_case{"forced_over_single", platform::directx11, true, true, 2, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(thread_count, one_core_on_dx11_stays_one) {
    run_settings settings;
    // Leaving one core free would give 1 - 1 = 0 threads, so the count is held at 1.
    const thread_choice choice = choose_threads(settings, 1, 1);
    EXPECT_FALSE(choice.multithreaded);
    EXPECT_EQ(choice.count, 1);
}

TEST(thread_count, counts_beyond_the_bound_and_zero_are_clamped) {
    run_settings settings;
    settings.platform = platform::vulkan;
    // Both 512 and 256 lie above 64, so the result is the same whichever core kind the default
    // settings pick.
    EXPECT_EQ(choose_threads(settings, 512, 256).count, 64);
    EXPECT_EQ(choose_threads(settings, 0, 0).count, 1);
}

} // namespace
} // namespace graphics_test
