/*
 * Serves clocks, timer periods and sleeping from the POSIX clocks and the C++ thread library. The
 * counter and the system time both pass through read_clock and ticks, which puts them in 100-ns
 * units; timeGetTime makes milliseconds from the monotonic clock directly. The period calls only
 * move two atomic counters, and Sleep follows a replaceable hook guarded by a mutex.
 */
#include "platform/time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

constexpr LONGLONG k_ticks_per_second = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG k_epoch_difference = 11'644'473'600;

std::mutex g_sleep_mutex;
std::function<void(DWORD)> g_sleep_hook;

std::atomic<unsigned> g_period_begins{0};
std::atomic<unsigned> g_period_ends{0};

timespec read_clock(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return now;
}

// Drops the remainder below 100 ns: 1 s and 550 ns give 10 000 005 ticks.
LONGLONG ticks(const timespec& t) {
    return static_cast<LONGLONG>(t.tv_sec) * k_ticks_per_second + t.tv_nsec / 100;
}

} // namespace

BOOL QueryPerformanceCounter(LONGLONG* count) {
    if (faults::take("QueryPerformanceCounter")) {
        return FALSE;
    }
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *count = ticks(read_clock(CLOCK_MONOTONIC));
    return TRUE;
}

BOOL QueryPerformanceFrequency(LONGLONG* frequency) {
    if (faults::take("QueryPerformanceFrequency")) {
        return FALSE;
    }
    if (frequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *frequency = k_ticks_per_second;
    return TRUE;
}

void GetSystemTimeAsFileTime(FILETIME* time) {
    // Shifts the Unix epoch to 1601 before splitting: 1970-01-01 becomes 116 444 736 000 000 000,
    // that is high 0x019DB1DE and low 0xD53E8000.
    const auto value = static_cast<std::uint64_t>(ticks(read_clock(CLOCK_REALTIME)) +
                                                  k_epoch_difference * k_ticks_per_second);
    time->low = static_cast<DWORD>(value);
    time->high = static_cast<DWORD>(value >> 32);
}

DWORD timeGetTime() {
    const timespec now = read_clock(CLOCK_MONOTONIC);
    // Computed in 64 bits and cut to 32 only at the end. Unsigned subtraction of two results stays
    // right across the wrap for spans under 2^32 ms, about 49.7 days.
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
    return static_cast<DWORD>(ms);
}

MMRESULT timeBeginPeriod(UINT period) {
    if (faults::take("timeBeginPeriod") || period == 0) {
        return TIMERR_NOCANDO;
    }
    ++g_period_begins;
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
    if (faults::take("timeEndPeriod") || period == 0) {
        return TIMERR_NOCANDO;
    }
    ++g_period_ends;
    return TIMERR_NOERROR;
}

// The two loads are separate, so a call on another thread can fall between them; compare the
// counts when no such calls are running.
time_period_calls time_period_call_counts() { return {g_period_begins.load(), g_period_ends.load()}; }

void Sleep(DWORD milliseconds) {
    std::function<void(DWORD)> hook;
    {
        std::lock_guard lock(g_sleep_mutex);
        // The hook is copied under the lock and called outside it, so it may itself call Sleep or
        // set_sleep_hook without deadlocking on this non-recursive mutex. A call already under way
        // keeps its copy when the hook is replaced.
        hook = g_sleep_hook;
    }
    if (hook) {
        hook(milliseconds);
    } else if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void set_sleep_hook(std::function<void(DWORD)> hook) {
    std::lock_guard lock(g_sleep_mutex);
    g_sleep_hook = std::move(hook);
}

} // namespace win32
