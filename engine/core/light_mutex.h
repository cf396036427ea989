#pragma once
// The engine's lock for short critical regions: a critical section with spin count 1000.
#include <memory>

#include "platform/sync.h"

namespace vyre::concurrent {

class light_mutex {
public:
    // Throws any_error "light_mutex construction failed" when the section cannot be made.
    light_mutex();
    ~light_mutex();
    light_mutex(const light_mutex&) = delete;
    light_mutex& operator=(const light_mutex&) = delete;

    void lock();
    void unlock();

private:
    std::unique_ptr<win32::CRITICAL_SECTION> m_section;
};

// Locks a light_mutex for a scope (also usable with std::lock_guard).
using light_lock = std::lock_guard<light_mutex>;

} // namespace vyre::concurrent
