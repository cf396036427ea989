#pragma once
#include "engine/core/mutex.h"

namespace vyre::concurrent {

// Holds a mutex for a scope. unlock() releases early and reports a failed release; the
// destructor releases a lock still held and cannot report.
class scoped_lock {
public:
    // Throws any_error "scoped_lock construction failed" when the lock times out.
    explicit scoped_lock(mutex& locked);
    ~scoped_lock();
    scoped_lock(const scoped_lock&) = delete;
    scoped_lock& operator=(const scoped_lock&) = delete;

    // Throws win32_error "ReleaseMutex".
    void unlock();

private:
    mutex& m_mutex;
    bool m_locked = true;
};

} // namespace vyre::concurrent
