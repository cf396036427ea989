/*
 * Reads one of three clocks in milliseconds and keeps bookkeeping shared by all timers. A
 * registration raises the shared counts under a mutex: the first live timer looks up the counter
 * frequency, and the 1 ms resolution is held from the first multimedia timer to the last.
 */
#include "engine/core/timer.h"

#include <atomic>
#include <mutex>

#include "engine/core/exceptions.h"
#include "platform/time.h"

namespace vyre {
namespace {

// Shared by every timer; timers may be made on any thread.
struct shared_state {
    std::mutex mutex;
    unsigned live = 0;
    unsigned live_multimedia = 0;
    // Atomic because now() reads it without taking the mutex.
    std::atomic<win32::LONGLONG> frequency{0};
};

shared_state& shared() {
    static shared_state state;
    return state;
}

} // namespace

timer::registration::registration(int mode) : m_mode(mode) {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    if (state.live == 0) {
        win32::LONGLONG frequency = 0;
        if (!win32::QueryPerformanceFrequency(&frequency) || frequency <= 0) {
            throw exceptions::any_error("QueryPerformanceCounter failed");
        }
        state.frequency = frequency;
    }
    if (mode == multimedia_time && state.live_multimedia == 0) {
        if (win32::timeBeginPeriod(1) != win32::TIMERR_NOERROR) {
            throw exceptions::any_error("timeBeginPeriod failed");
        }
    }
    // Counted only after the steps that can throw: a constructor that throws gets no destructor
    // call, so an earlier increment would never be undone.
    ++state.live;
    if (mode == multimedia_time) {
        ++state.live_multimedia;
    }
}

timer::registration::~registration() {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    --state.live;
    // The order of the && matters: timers of other modes must not lower the multimedia count.
    if (m_mode == multimedia_time && --state.live_multimedia == 0) {
        win32::timeEndPeriod(1);
    }
}

// Members initialise in declaration order, so the frequency is known before now() divides by it,
// and the registration is undone if now() throws.
timer::timer(int mode) : m_mode(mode), m_registration(mode), m_start(now()) {}

timer::~timer() = default;

double timer::now() const {
    switch (m_mode) {
    case system_time: {
        win32::FILETIME time{};
        win32::GetSystemTimeAsFileTime(&time);
        const auto ticks = (static_cast<unsigned long long>(time.high) << 32) | time.low;
        // FILETIME counts 100 ns ticks, 10,000 to the millisecond: 25,000 ticks read as 2.5.
        return static_cast<double>(ticks) * 0.0001;
    }
    case multimedia_time:
        return win32::timeGetTime();
    case performance_counter: {
        win32::LONGLONG count = 0;
        if (!win32::QueryPerformanceCounter(&count)) {
            throw exceptions::any_error("QueryPerformanceCounter failed");
        }
        // In double: integer milliseconds would step in whole ms and overflow on a fast
        // counter after months of uptime.
        return static_cast<double>(count) * 1000.0 / static_cast<double>(shared().frequency.load());
    }
    default:
        return 0.0;
    }
}

} // namespace vyre
