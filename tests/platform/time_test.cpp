/*
 * Compares the performance counter, system time and multimedia time with the standard C++ clocks,
 * allowing about one second so that the delay between two readings does not matter. It also checks
 * how timer period requests are counted, how injected faults surface and how Sleep is diverted.
 * The sleep hook outlives a single call, so the test that sets it also clears it.
 */
#include "platform/time.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

TEST(time, performance_counter_runs_in_100ns_ticks) {
    LONGLONG frequency = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency, 10'000'000);
    LONGLONG first = 0;
    LONGLONG second = 0;
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_LE(first, second);
    const auto steady = std::chrono::steady_clock::now().time_since_epoch();
    // Ten million ticks per second means 100 ns a tick, so 25'000'000 ticks would be 2.5 seconds
    // on the steady clock.
    EXPECT_NEAR(static_cast<double>(second) / frequency,
                std::chrono::duration<double>(steady).count(), 1.0);
}

TEST(time, system_time_counts_from_1601) {
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    const auto ticks = (static_cast<std::uint64_t>(time.high) << 32) | time.low;
    const auto unix_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Ten thousand ticks make a millisecond; the constant is the milliseconds from 1601 to 1970,
    // which moves the Unix reading to the FILETIME epoch.
    EXPECT_NEAR(static_cast<double>(ticks / 10'000),
                static_cast<double>(unix_ms + 11'644'473'600'000LL), 1000.0);
}

TEST(time, multimedia_time_is_monotonic_milliseconds) {
    const auto steady_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
    // Compared modulo 2^32, since both wrap.
    const DWORD difference = timeGetTime() - static_cast<DWORD>(steady_ms);
    EXPECT_LT(difference, 1000u);
}

TEST(time, period_requests_are_counted_and_injectable) {
    const auto before = time_period_call_counts();
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    faults::fail_next("timeBeginPeriod", ERROR_NOT_SUPPORTED);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOCANDO);
    const auto after = time_period_call_counts();
    // The refused period of 0 and the injected failure are not counted, so only the first begin
    // shows.
    EXPECT_EQ(after.begins - before.begins, 1u);
    EXPECT_EQ(after.ends - before.ends, 1u);

    faults::fail_next("QueryPerformanceCounter", ERROR_NOT_SUPPORTED);
    LONGLONG count = 0;
    EXPECT_FALSE(QueryPerformanceCounter(&count));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(time, sleep_goes_to_the_hook_while_one_is_set) {
    std::vector<DWORD> asked;
    set_sleep_hook([&](DWORD milliseconds) { asked.push_back(milliseconds); });
    Sleep(1000);
    Sleep(0);
    // The hook holds a reference to the local vector, so it must be gone before the test returns.
    set_sleep_hook({});
    EXPECT_EQ(asked, (std::vector<DWORD>{1000, 0}));
    Sleep(0);
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
} // namespace win32
