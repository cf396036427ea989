#pragma once
// Critical sections and mutexes.
#include <mutex>
#include <optional>

#include "platform/handles.h"

namespace win32 {

// A critical section is re-entrant on its owning thread, hence the recursive mutex.
struct CRITICAL_SECTION {
    std::optional<std::recursive_mutex> section;
};

BOOL InitializeCriticalSectionEx(CRITICAL_SECTION* section, DWORD spin_count, DWORD flags);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

inline constexpr DWORD SYNCHRONIZE = 0x00100000;

// Creates an unnamed mutex; a wait on it acquires it (recursively on the owning thread),
// ReleaseMutex by another thread fails with ERROR_NOT_OWNER.
HANDLE CreateMutexExW(const void* attributes, const wchar_t* name, DWORD flags, DWORD access);
BOOL ReleaseMutex(const HANDLE& mutex);

} // namespace win32
