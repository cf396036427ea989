#pragma once
// Clocks: the performance counter, the system time and the multimedia timer; Sleep.
#include <functional>

#include "platform/types.h"

namespace win32 {

// A point in time in 100-nanosecond units since 1601-01-01 (UTC), split in two halves.
struct FILETIME {
    DWORD low;
    DWORD high;
};

// The counter runs in 100-ns ticks of the monotonic clock; the frequency is therefore
// always 10 000 000, the value Windows reports. Both return FALSE only when a test has
// armed a fault for them.
BOOL QueryPerformanceCounter(LONGLONG* count);
BOOL QueryPerformanceFrequency(LONGLONG* frequency);

void GetSystemTimeAsFileTime(FILETIME* time);

// Milliseconds of the monotonic clock, wrapping at 2^32 as on Windows.
DWORD timeGetTime();

using MMRESULT = UINT;
inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

// Linux timers need no resolution request: these only check the period and count the calls,
// so that tests can see that requests are paired.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

struct time_period_calls {
    unsigned begins;
    unsigned ends;
};
// The successful timeBeginPeriod and timeEndPeriod calls so far.
time_period_calls time_period_call_counts();

// Suspends the calling thread for at least `milliseconds`; 0 only yields.
void Sleep(DWORD milliseconds);
// Test seam: while set, Sleep calls `hook` with the duration instead of waiting. An empty
// function restores the waiting.
void set_sleep_hook(std::function<void(DWORD)> hook);

} // namespace win32
