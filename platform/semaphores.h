#pragma once
// Counting semaphores: a successful wait takes one count, ReleaseSemaphore gives counts back
// up to the maximum. DXGI's frame-latency waitable objects are of this kind.
#include "platform/handles.h"

namespace win32 {

// Unnamed semaphores only; a name is refused with ERROR_NOT_SUPPORTED, counts outside
// 0 <= initial <= maximum, 0 < maximum with ERROR_INVALID_PARAMETER.
HANDLE CreateSemaphoreExW(const void* attributes, LONG initial, LONG maximum, const wchar_t* name, DWORD flags,
                          DWORD access);
// FALSE with ERROR_TOO_MANY_POSTS when the count would pass the maximum; the count stays.
BOOL ReleaseSemaphore(const HANDLE& semaphore, LONG release, LONG* previous);

inline constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003;

} // namespace win32
