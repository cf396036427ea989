/*
 * Provides critical sections on top of a recursive mutex, and mutexes as kernel objects that
 * record their owner and depth. A critical section must be initialized before it is entered and is
 * unusable after deletion. A mutex is acquired by waiting on its handle and given back by
 * ReleaseMutex on the same thread, once for each successful wait.
 */
#include "platform/sync.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// Spins a little before blocking, as a critical section with a spin count does.
constexpr int k_spin_tries = 64;

class mutex_object final : public kernel_object {
public:
    DWORD wait(DWORD milliseconds) override {
        std::unique_lock lock(m_state);
        const auto self = std::this_thread::get_id();
        // The owner gets in again at once, whatever the timeout; without this it would block on
        // itself.
        if (m_count > 0 && m_owner == self) {
            ++m_count;
            return WAIT_OBJECT_0;
        }
        const auto free = [this] { return m_count == 0; };
        if (milliseconds == INFINITE) {
            m_released.wait(lock, free);
        } else if (!m_released.wait_for(lock, std::chrono::milliseconds(milliseconds), free)) {
            return WAIT_TIMEOUT;
        }
        m_owner = self;
        m_count = 1;
        return WAIT_OBJECT_0;
    }

    bool release() {
        std::lock_guard lock(m_state);
        if (m_count == 0 || m_owner != std::this_thread::get_id()) {
            return false;
        }
        if (--m_count == 0) {
            m_owner = {};
            // One waiter is enough, since only one thread can become the next owner.
            m_released.notify_one();
        }
        return true;
    }

private:
    // Guards the fields only while they are read or changed; holding the mutex object means being
    // m_owner with m_count above 0.
    std::mutex m_state;
    std::condition_variable m_released;
    std::thread::id m_owner;
    unsigned m_count = 0;
};

} // namespace

BOOL InitializeCriticalSectionEx(CRITICAL_SECTION* section, DWORD, DWORD) {
    if (faults::take("InitializeCriticalSectionEx")) {
        return FALSE;
    }
    if (section == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Replaces any mutex already there, so the section must not be in use.
    section->section.emplace();
    return TRUE;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
    // Up to 64 attempts without sleeping pay off when the section is held briefly; after that the
    // thread blocks.
    for (int i = 0; i < k_spin_tries; ++i) {
        if (section->section->try_lock()) {
            return;
        }
    }
    section->section->lock();
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
    return section->section->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) { section->section->unlock(); }

// Destroys the mutex, so no thread may still hold it or wait for it.
void DeleteCriticalSection(CRITICAL_SECTION* section) { section->section.reset(); }

HANDLE CreateMutexExW(const void*, const wchar_t*, DWORD, DWORD) {
    if (faults::take("CreateMutexExW")) {
        return INVALID_HANDLE_VALUE;
    }
    return std::make_shared<mutex_object>();
}

BOOL ReleaseMutex(const HANDLE& mutex) {
    if (faults::take("ReleaseMutex")) {
        return FALSE;
    }
    auto* object = dynamic_cast<mutex_object*>(mutex.get());
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

} // namespace win32
