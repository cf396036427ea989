/*
 * Checks small graphics helpers: GPU counting, error text, the threading flag, memory statistics,
 * resource names and viewport fitting. The table-driven suites feed one row at a time through
 * GetParam() into a single call. The memory tests share a fixture whose logger hands what the
 * statistics object reports to a listener that stores it. That report is written on destruction,
 * so the test that reads it closes the object's scope first.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include "engine/core/logger.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/threading_config.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "engine/graphics/viewport.h"

namespace vyre::graphics {
namespace {

struct gpu_count_case {
    int requested;
    // The count after correction, not the one asked for: 0 and -3 both become 1, while 4 passes
    // unchanged.
    int count;
};

class multi_gpu_count_test : public ::testing::TestWithParam<gpu_count_case> {};

TEST_P(multi_gpu_count_test, keeps_at_least_one_gpu) {
    const tools::multi_gpu_info info(GetParam().requested);
    EXPECT_EQ(info.gpu_count, GetParam().count);
    EXPECT_EQ(info.current_gpu, 0);
}

INSTANTIATE_TEST_SUITE_P(counts, multi_gpu_count_test,
                         ::testing::Values(gpu_count_case{0, 1}, gpu_count_case{-3, 1},
                                           gpu_count_case{1, 1}, gpu_count_case{4, 4}),
    [](const auto& info) { return vyre::testing::case_name("requested", info.param.requested); });

class multi_gpu_limit_test : public ::testing::TestWithParam<int> {};

TEST_P(multi_gpu_limit_test, more_than_four_gpus_throw_with_the_check_location) {
    // FAIL() leaves by returning, so it never reaches the handler below. An exception of another
    // type passes the handler by and GoogleTest reports it as a failure.
    try {
        tools::multi_gpu_info info(GetParam());
        FAIL() << "accepted " << GetParam() << " GPUs";
    } catch (const graphics_error& error) {
        const std::string text = error.what();
        // A missing fragment gives npos, the largest size value. Without this check an absent
        // message would still count as coming after the location in the order check at the end.
        EXPECT_NE(text.find("Multi GPU systems with more than 4 GPUs are not supported."),
                  std::string::npos);
        EXPECT_NE(text.find("Expression: gpu_count <= max_gpu_count"), std::string::npos);
        EXPECT_NE(text.find("File: tools\\multi_gpu_info\nLine: 11\n"), std::string::npos);
        EXPECT_NE(text.find("Function: __cdecl vyre::graphics::tools::multi_gpu_info::"
                            "multi_gpu_info(int)"),
                  std::string::npos);
        // Location first, then the text, then the empty message.
        EXPECT_LT(text.find("File:"), text.find("Multi GPU"));
    }
}

INSTANTIATE_TEST_SUITE_P(counts, multi_gpu_limit_test, ::testing::Values(5, 100),
    [](const auto& info) { return vyre::testing::case_name("requested", info.param); });

// Three steps over two GPUs go 0, 1, 0, 1, which differs from both a missing wrap (3) and a wrap
// one step late (0).
TEST(multi_gpu_info, advancing_wraps_around_the_gpu_count) {
    tools::multi_gpu_info info(2);
    info.advance();
    info.advance();
    info.advance();
    EXPECT_EQ(info.current_gpu, 1);
}

TEST(graphics_error, plain_message_reads_as_the_message) {
    EXPECT_STREQ(graphics_error("no device").what(), "no device");
}

// Zero counts as multithreaded, so the flag means "not 1" and not "more than 1".
TEST(threading_config, is_multithreaded_unless_exactly_one_thread) {
    EXPECT_FALSE(threading_config(1).multithreaded);
    EXPECT_TRUE(threading_config(2).multithreaded);
    EXPECT_TRUE(threading_config(0).multithreaded);
}

// ---- memory statistics ----------------------------------------------------------------

class capturing_listener : public logging::log_listener {
public:
    void write(const logging::log_entry& entry) override {
        messages.push_back(entry.message);
        // Latched: a single entry with a category turns the flag off, whatever follows.
        plain = plain && entry.category == nullptr;
    }

    std::vector<std::string> messages;
    bool plain = true;
};

class memory_report : public ::testing::Test {
protected:
    // The members are initialised before this body runs, although they are declared below it, so
    // the listener already exists when it is attached.
    memory_report() { logger.attach(listener); }

    logging::logger logger;
    std::shared_ptr<capturing_listener> listener = std::make_shared<capturing_listener>();
};

// The buffer total goes 100, 200, 100, so the reported 200 can only be the peak. The texture is
// added first but listed second, because order follows the type number and not arrival. Type 7 has
// no name of its own and is still reported.
TEST_F(memory_report, lists_the_peaks_by_ascending_type_when_destroyed) {
    {
        resource_memory_statistics statistics(logger);
        statistics.add(resource_type::texture_2d, 4096);
        statistics.add(resource_type::buffer, 100);
        statistics.add(resource_type::buffer, 100);
        statistics.subtract(resource_type::buffer, 100);
        statistics.add(7, 1);
        EXPECT_TRUE(listener->messages.empty());
    }
    EXPECT_EQ(listener->messages,
              (std::vector<std::string>{"buffer_resource:", "200 bytes", "texture_2d_resource:",
                                        "4096 bytes", "unknown_resource:", "1 bytes"}));
    EXPECT_TRUE(listener->plain);
}

TEST_F(memory_report, statistics_without_resources_log_nothing) {
    { resource_memory_statistics statistics(logger); }
    EXPECT_TRUE(listener->messages.empty());
}

TEST_F(memory_report, adds_raise_the_peaks_and_subtracts_keep_them) {
    resource_memory_statistics statistics(logger);
    statistics.add(resource_type::buffer, 100);
    statistics.add(resource_type::buffer, 100);
    resource_memory_record record = statistics.record(resource_type::buffer);
    EXPECT_EQ(record.current_bytes, 200u);
    EXPECT_EQ(record.peak_bytes, 200u);
    EXPECT_EQ(record.count, 2u);
    EXPECT_EQ(record.peak_count, 2u);

    statistics.subtract(resource_type::buffer, 100);
    // The record is a snapshot held by value, so it must be fetched again to show the subtraction.
    record = statistics.record(resource_type::buffer);
    EXPECT_EQ(record.current_bytes, 100u);
    EXPECT_EQ(record.peak_bytes, 200u);
    EXPECT_EQ(record.count, 1u);
    EXPECT_EQ(record.peak_count, 2u);
}

// Four threads times 1000 adds of 3 bytes give 4000 and 12000. Nothing is subtracted, so the peak
// equals the final total however the threads interleave, and a lost update would show as a smaller
// number.
TEST_F(memory_report, adds_from_several_threads_are_all_counted) {
    resource_memory_statistics statistics(logger);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&statistics] {
            for (int i = 0; i < 1000; ++i) statistics.add(resource_type::texture_2d, 3);
        });
    }
    for (std::thread& thread : threads) thread.join();
    const resource_memory_record record = statistics.record(resource_type::texture_2d);
    EXPECT_EQ(record.count, 4000u);
    EXPECT_EQ(record.current_bytes, 12000u);
    EXPECT_EQ(record.peak_bytes, 12000u);
}

TEST(resource_memory_statistics, names_the_resource_types) {
    EXPECT_EQ(resource_type_name(1), "buffer_resource");
    EXPECT_EQ(resource_type_name(2), "texture_1d_resource");
    EXPECT_EQ(resource_type_name(3), "texture_2d_resource");
    EXPECT_EQ(resource_type_name(4), "texture_3d_resource");
    EXPECT_EQ(resource_type_name(7), "unknown_resource");
    EXPECT_EQ(resource_type_name(0), "unknown_resource");
}

// ---- viewports ------------------------------------------------------------------------

struct fit_case {
    const char* name;
    pixel_size target, reference, rendering;
    viewport expected;
};

class fit_viewport_test : public ::testing::TestWithParam<fit_case> {};

TEST_P(fit_viewport_test, keeps_the_rendering_aspect_centred) {
    const fit_case& c = GetParam();
    EXPECT_EQ(fit_viewport_keep_aspect(c.target, c.reference, c.rendering), c.expected);
}

// Letterbox: 1920 columns at 16:9 need 1080 rows, and the 120 left over put y at 60. Pillarbox:
// 1200 rows at 4:3 need 1600 columns, so x is 160. In the truncation row 768 * 1920 / 1080 is
// 1365.33, cut to 1365, and the half pixel of margin becomes 0. With a zero or negative size there
// is no usable aspect, and the whole target is expected back.
INSTANTIATE_TEST_SUITE_P(
    sizes, fit_viewport_test,
    ::testing::Values(
        fit_case{"letterbox", {1920, 1200}, {16, 10}, {16, 9}, {0, 60, 1920, 1080, 0, 1}},
        fit_case{"pillarbox", {1920, 1200}, {16, 10}, {4, 3}, {160, 0, 1600, 1200, 0, 1}},
        fit_case{"same_aspect", {1920, 1080}, {16, 9}, {16, 9}, {0, 0, 1920, 1080, 0, 1}},
        fit_case{"pixel_sizes_beyond_32_bits",
                 {3840, 2160}, {3840, 2160}, {1920, 1200}, {192, 0, 3456, 2160, 0, 1}},
        fit_case{"truncates_to_whole_pixels",
                 {1366, 768}, {1366, 768}, {1920, 1080}, {0, 0, 1365, 768, 0, 1}},
        fit_case{"small_window", {800, 600}, {800, 600}, {1920, 1080}, {0, 75, 800, 450, 0, 1}},
        fit_case{"zero_reference", {1920, 1080}, {0, 0}, {1920, 1080}, {0, 0, 1920, 1080, 0, 1}},
        fit_case{"negative_rendering",
                 {1920, 1080}, {16, 9}, {-16, 9}, {0, 0, 1920, 1080, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the second check 1 against 0 settles the result although the next field points the other way.
// Equal viewports give false, as a strict ordering for sorted containers requires.
TEST(viewport_less, the_first_differing_float_decides) {
    EXPECT_TRUE(viewport_less({0, 1, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(viewport_less({1, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(viewport_less({0, 0, 0, 0, 0, 0.5f}, {0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(viewport_less({0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}));
}

} // namespace
} // namespace vyre::graphics
