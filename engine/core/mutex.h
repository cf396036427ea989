#pragma once
// The Win32 mutex that guards the logger: recursive on its owning thread.
#include "platform/handles.h"

namespace vyre::concurrent {

class mutex {
public:
    // Throws win32_error "CreateMutexEx".
    mutex();
    mutex(const mutex&) = delete;
    mutex& operator=(const mutex&) = delete;

    // Waits without time-out. False on a time-out (which an infinite wait never gives);
    // a failed wait throws win32_error ("WaitForSingleObjectEx", "mutex").
    bool lock();
    // Throws win32_error "ReleaseMutex" (for example when this thread does not own it).
    void unlock();
    // The same without throwing: false when the release failed.
    bool try_unlock() noexcept;

private:
    win32::HANDLE m_handle;
};

} // namespace vyre::concurrent
