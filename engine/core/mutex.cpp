/*
 * Wraps a Win32 mutex that starts unowned. Ownership is counted, so each successful lock needs its
 * own unlock or try_unlock on the same thread.
 */
#include "engine/core/mutex.h"

#include "engine/core/win32_error.h"
#include "platform/sync.h"

namespace vyre::concurrent {

mutex::mutex() : m_handle(win32::CreateMutexExW(nullptr, nullptr, 0, win32::SYNCHRONIZE)) {
    if (!m_handle) {
        throw win32_error("CreateMutexEx");
    }
}

bool mutex::lock() {
    switch (win32::WaitForSingleObjectEx(m_handle, win32::INFINITE, win32::FALSE)) {
    case win32::WAIT_OBJECT_0:
    // The previous owner ended without releasing. This thread now owns the mutex and must release
    // it as usual, though the guarded data may be half changed.
    case win32::WAIT_ABANDONED:
        return true;
    case win32::WAIT_TIMEOUT:
        return false;
    case win32::WAIT_FAILED:
        throw win32_error("WaitForSingleObjectEx", "mutex");
    default:
        throw win32_error("WaitForSingleObjectEx", "mutex - unknown error");
    }
}

void mutex::unlock() {
    if (!try_unlock()) {
        throw win32_error("ReleaseMutex");
    }
}

bool mutex::try_unlock() noexcept { return win32::ReleaseMutex(m_handle) != win32::FALSE; }

} // namespace vyre::concurrent
