/*
 * Acquires a mutex in the constructor and leaves its release to either unlock or the destructor.
 */
#include "engine/core/scoped_lock.h"

#include "engine/core/exceptions.h"

namespace vyre::concurrent {

scoped_lock::scoped_lock(mutex& locked) : m_mutex(locked) {
    if (!m_mutex.lock()) {
        throw exceptions::any_error("scoped_lock construction failed");
    }
}

scoped_lock::~scoped_lock() {
    if (m_locked) {
        m_mutex.try_unlock();
    }
}

void scoped_lock::unlock() {
    // Cleared before the release, so that when unlock throws, the destructor does not try a second
    // time.
    m_locked = false;
    m_mutex.unlock();
}

} // namespace vyre::concurrent
