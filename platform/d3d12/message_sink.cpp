/*
 * Counts, stores and forwards validation messages. One mutex guards the callback list and the kept
 * messages, while the count and the throw flag are atomics that can be read without it.
 */
#include "platform/d3d12/message_sink.h"

#include <algorithm>

namespace win32::d3d12 {

void message_sink::report(D3D12_MESSAGE_SEVERITY severity, const char* id,
                          const std::string& description) {
    m_count.fetch_add(1, std::memory_order_relaxed);
    std::vector<registration> callbacks;
    {
        std::lock_guard lock(m_mutex);
        // At the limit the oldest message makes room, so the count can exceed the number kept.
        if (m_kept.size() == kept_messages) m_kept.erase(m_kept.begin());
        m_kept.push_back({severity, id, description});
        // Works on a copy, so a callback may add or remove callbacks; the change applies from the
        // next report.
        callbacks = m_callbacks;
    }
    // Outside the lock: a callback may log, and the logger may call back into the layer.
    for (const registration& r : callbacks) r.callback(severity, id, description.c_str(), r.context);
    // Throws last, after the message has been counted, kept and delivered.
    if (m_throw.load(std::memory_order_relaxed)) throw message_error({severity, id, description});
}

DWORD message_sink::add_callback(D3D12_MESSAGE_CALLBACK callback, void* context) {
    std::lock_guard lock(m_mutex);
    const DWORD cookie = m_next_cookie++;
    m_callbacks.push_back({cookie, callback, context});
    return cookie;
}

bool message_sink::remove_callback(DWORD cookie) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                                    [cookie](const registration& r) { return r.cookie == cookie; });
    if (found == m_callbacks.end()) return false;
    m_callbacks.erase(found);
    return true;
}

std::vector<message> message_sink::kept() const {
    std::lock_guard lock(m_mutex);
    return m_kept;
}

// Registered callbacks, the throw mode and the next cookie stay as they are.
void message_sink::clear() {
    std::lock_guard lock(m_mutex);
    m_kept.clear();
    m_count.store(0, std::memory_order_relaxed);
}

} // namespace win32::d3d12
