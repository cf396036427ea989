#pragma once
// A wake-up flag with an auto-reset event behind it: signalling a set flag costs one failed
// compare-and-swap and no kernel call, and a signal that comes between an empty poll and the
// wait is never lost.
#include <atomic>
#include <cstdint>

#include "platform/handles.h"

namespace vyre::concurrent {

class light_binary_semaphore {
public:
    // Throws win32_error when the event cannot be made.
    light_binary_semaphore();
    ~light_binary_semaphore();
    light_binary_semaphore(const light_binary_semaphore&) = delete;
    light_binary_semaphore& operator=(const light_binary_semaphore&) = delete;

    // Reading first keeps a set flag's cache line shared, and a set flag needs nothing
    // more. Inline: every unpinned push signals every thread.
    void signal() {
        if (m_flag.load() == 0) {
            raise();
        }
    }
    // False when the event wait failed.
    bool wait();

    // How often a signal found the flag clear and set the event: the wake-ups delivered.
    // Lets tests see which threads a push wakes.
    std::uint64_t signal_count() const { return m_signals.load(std::memory_order_relaxed); }

private:
    void raise();

    win32::HANDLE m_event;
    std::atomic<std::uint16_t> m_flag{0};
    std::atomic<std::uint64_t> m_signals{0};
};

} // namespace vyre::concurrent
