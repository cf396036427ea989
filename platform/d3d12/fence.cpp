/*
 * Keeps a fence's timeline and wakes whoever waits on it. A wait registers its event under the
 * fence's mutex; complete stores the new value under the same mutex, takes out the reached events
 * and sets them once the lock is released. The process-wide wait hook runs after the event is
 * registered and before the wait is judged unreachable, so work the hook releases can still
 * satisfy it.
 */
#include "platform/d3d12/fence.h"

#include <algorithm>
#include <string>

#include "platform/events.h"

namespace win32::d3d12 {

namespace {

std::mutex g_hook_mutex;
wait_hook g_hook;

void run_wait_hook(ID3D12Fence* f, UINT64 value) {
    wait_hook hook;
    {
        // Copies the hook so that it runs unlocked and may itself call set_wait_hook without
        // deadlock.
        std::lock_guard lock(g_hook_mutex);
        hook = g_hook;
    }
    if (hook) hook(f, value);
}

} // namespace

void set_wait_hook(wait_hook hook) {
    std::lock_guard lock(g_hook_mutex);
    g_hook = std::move(hook);
}

fence::fence(std::shared_ptr<device_state> state, UINT64 initial)
    : device_child(std::move(state)), m_completed(initial), m_highest_queued(initial) {}

bool fence::reachable(UINT64 value) const {
    return value <= m_completed.load(std::memory_order_acquire) ||
           value <= m_highest_queued.load(std::memory_order_acquire);
}

void fence::queued(UINT64 value) {
    UINT64 highest = m_highest_queued.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads highest, so the loop ends once
    // the stored value is large enough: with 5 stored, queued(3) changes nothing.
    while (value > highest && !m_highest_queued.compare_exchange_weak(highest, value, std::memory_order_acq_rel)) {
    }
}

void fence::complete(UINT64 value) {
    std::vector<HANDLE> reached;
    {
        std::lock_guard lock(m_mutex);
        m_completed.store(value, std::memory_order_release);
        // Entries still waiting move to the front in their old order. Completing 5 with waits for
        // 3, 7 and 5 keeps 7 and sets the events of 3, then 5.
        const auto split = std::stable_partition(m_waiting.begin(), m_waiting.end(),
                                                 [value](const auto& w) { return w.first > value; });
        for (auto it = split; it != m_waiting.end(); ++it) reached.push_back(std::move(it->second));
        m_waiting.erase(split, m_waiting.end());
    }
    m_reached.notify_all();
    for (const HANDLE& event : reached) SetEvent(event);
}

HRESULT fence::Signal(UINT64 value) {
    queued(value);
    complete(value);
    return S_OK;
}

HRESULT fence::SetEventOnCompletion(UINT64 value, HANDLE event) {
    if (GetCompletedValue() >= value) {
        if (event) SetEvent(event);
        return S_OK;
    }
    state().counters().waits.fetch_add(1, std::memory_order_relaxed);
    if (event) {
        std::unique_lock lock(m_mutex);
        // complete() stores the value under this lock: either it sees the event, or the
        // value is visible here.
        if (GetCompletedValue() >= value) {
            lock.unlock();
            SetEvent(event);
            return S_OK;
        }
        m_waiting.emplace_back(value, event);
    }
    run_wait_hook(this, value);
    // Judged only after the hook has run. The entry is removed before failing, so a later complete
    // does not set an event whose wait was refused.
    if (GetCompletedValue() < value && !reachable(value)) {
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_waiting, [&](const auto& w) { return w.second == event && w.first == value; });
        }
        state().sink().error("FENCE_WAIT_NEVER_COMPLETES",
                             "SetEventOnCompletion: wait can never complete: no queued Signal reaches " +
                                 std::to_string(value) + " (completed " + std::to_string(GetCompletedValue()) + ")");
        return E_FAIL;
    }
    // A null event means the call itself blocks until complete notifies; the predicate covers a
    // value reached before the wait began.
    if (!event) {
        std::unique_lock lock(m_mutex);
        m_reached.wait(lock, [&] { return GetCompletedValue() >= value; });
    }
    return S_OK;
}

fence* as_fence(ID3D12Fence* f) { return static_cast<fence*>(f); }

} // namespace win32::d3d12
