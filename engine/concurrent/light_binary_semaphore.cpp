/*
 * Pairs an atomic flag, which holds the signal, with a kernel event that only wakes a sleeper to
 * look at the flag again.
 */
#include "engine/concurrent/light_binary_semaphore.h"

#include "engine/core/win32_error.h"
#include "platform/events.h"
#include "platform/sync.h"

namespace vyre::concurrent {

light_binary_semaphore::light_binary_semaphore()
    : m_event(win32::CreateEventExW(nullptr, nullptr, 0,
                                    win32::SYNCHRONIZE | win32::EVENT_MODIFY_STATE)) {
    if (!m_event) {
        throw win32_error("CreateEventExW");
    }
}

light_binary_semaphore::~light_binary_semaphore() { win32::CloseHandle(m_event); }

void light_binary_semaphore::raise() {
    std::uint16_t expected = 0;
    // Of several threads signalling at once, only the one that turns 0 into 1 sets the event.
    if (m_flag.compare_exchange_strong(expected, 1)) {
        m_signals.fetch_add(1, std::memory_order_relaxed);
        win32::SetEvent(m_event);
    }
}

bool light_binary_semaphore::wait() {
    for (;;) {
        std::uint16_t expected = 1;
        // Taking the flag without sleeping can leave the event set; a later wait then wakes early,
        // finds 0 and sleeps again.
        if (m_flag.compare_exchange_strong(expected, 0)) {
            return true;
        }
        if (win32::WaitForSingleObjectEx(m_event, win32::INFINITE, win32::FALSE) !=
            win32::WAIT_OBJECT_0) {
            return false;
        }
    }
}

} // namespace vyre::concurrent
