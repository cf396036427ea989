/*
 * Checks the clock modes of timer and the multimedia timer resolution that its mode 1 objects
 * share. The platform layer counts the begin and end calls for the whole process, so the tests
 * take a snapshot first and look at differences. Injected faults check that a failure is thrown
 * and not counted.
 */
#include "engine/core/timer.h"

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/time.h"

namespace vyre {
namespace {

unsigned begins_since(const win32::time_period_calls& start) {
    return win32::time_period_call_counts().begins - start.begins;
}
unsigned ends_since(const win32::time_period_calls& start) {
    return win32::time_period_call_counts().ends - start.ends;
}

// 7 is none of the known modes; such a timer reads zero instead of throwing.
TEST(timer, unknown_mode_reads_zero) {
    const timer t(7);
    EXPECT_EQ(t.now(), 0.0);
    EXPECT_EQ(t.elapsed(), 0.0);
}

// The first multimedia timer requests the resolution and the last one to go releases it. Optionals
// let the test destroy them one by one; the performance counter timer takes no part.
TEST(timer, multimedia_resolution_is_held_once_by_all_mode_1_timers) {
    const auto start = win32::time_period_call_counts();
    std::optional<timer> first(std::in_place, timer::multimedia_time);
    std::optional<timer> second(std::in_place, timer::multimedia_time);
    const timer other(timer::performance_counter);
    EXPECT_EQ(begins_since(start), 1u);
    first.reset();
    EXPECT_EQ(ends_since(start), 0u);
    second.reset();
    EXPECT_EQ(ends_since(start), 1u);
    EXPECT_EQ(begins_since(start), 1u);
}

TEST(timer, system_time_is_milliseconds_since_1601) {
    const timer t(timer::system_time);
    const auto unix_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // 11'644'473'600'000 ms lie between the start of 1601 and the start of 1970. The tolerance of
    // one second covers the time between the two clock readings.
    EXPECT_NEAR(t.now(), static_cast<double>(unix_ms) + 11'644'473'600'000.0, 1000.0);
}

TEST(timer, performance_counter_keeps_fractions_of_a_millisecond) {
    const timer t(timer::performance_counter);
    // The counter ticks every 0.1 us, so readings almost never fall on a whole millisecond;
    // integer arithmetic would give nothing else.
    bool fractional = false;
    // One reading may happen to fall on a whole millisecond, so up to five are tried and the first
    // fractional one ends the loop.
    for (int i = 0; i < 5 && !fractional; ++i) {
        const double ms = t.now();
        fractional = ms != static_cast<double>(static_cast<long long>(ms));
    }
    EXPECT_TRUE(fractional);
    EXPECT_GE(t.elapsed(), 0.0);
}

TEST(timer, failures_are_reported_and_leave_no_timer_counted) {
    const auto start = win32::time_period_call_counts();
    win32::faults::fail_next("timeBeginPeriod", win32::ERROR_NOT_SUPPORTED);
    try {
        timer t(timer::multimedia_time);
        FAIL() << "no error";
    } catch (const exceptions::any_error& e) {
        EXPECT_STREQ(e.what(), "timeBeginPeriod failed");
    }
    {
        // The failed timer was not counted: the next one asks for the resolution again.
        const timer t(timer::multimedia_time);
        EXPECT_EQ(begins_since(start), 1u);
    }
    // The failed timer must not release what it never obtained, so there is exactly one end for
    // one begin.
    EXPECT_EQ(ends_since(start), 1u);

    const timer t(timer::performance_counter);
    // Armed after construction, so that the fault hits now() and not the constructor.
    win32::faults::fail_next("QueryPerformanceCounter", win32::ERROR_NOT_SUPPORTED);
    EXPECT_THROW(t.now(), exceptions::any_error);
}

} // namespace
} // namespace vyre
