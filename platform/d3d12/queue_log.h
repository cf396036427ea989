#pragma once
// What a queue did, in timeline order, when its log is on (tests only): each executed
// batch with its lists, the barriers, copies, clears and draws replayed, signals and
// presents.
#include <mutex>
#include <vector>

#include "platform/types.h"

namespace win32::d3d12 {

struct queue_event {
    enum class kind { batch, list, barrier, copy_buffer, copy_texture, clear, draw, signal, present };
    kind what = kind::batch;
    UINT64 list = 0;              // list id (list, and what a list's replay did)
    const void* object = nullptr; // resource, fence or swap chain
    UINT64 value = 0;             // fence value, draw count, subresource, barrier's after state
    UINT64 offset = 0;            // copy source offset, barrier's before state
    UINT64 size = 0;              // copy bytes, lists in a batch
};

class queue_log {
public:
    void set_enabled(bool on) {
        std::lock_guard lock(m_mutex);
        m_enabled = on;
    }
    bool enabled() const {
        std::lock_guard lock(m_mutex);
        return m_enabled;
    }
    void add(const queue_event& event) {
        std::lock_guard lock(m_mutex);
        if (m_enabled) m_events.push_back(event);
    }
    std::vector<queue_event> take() {
        std::lock_guard lock(m_mutex);
        return std::move(m_events);
    }

private:
    mutable std::mutex m_mutex;
    bool m_enabled = false;
    std::vector<queue_event> m_events;
};

} // namespace win32::d3d12
