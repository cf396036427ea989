#pragma once
// Events: manual-reset (stays signalled until reset, wakes every waiter) or auto-reset
// (a successful wait clears it, SetEvent wakes one waiter).
#include "platform/handles.h"
#include "platform/sync.h" // SYNCHRONIZE, the access right every wait needs

namespace win32 {

inline constexpr DWORD CREATE_EVENT_MANUAL_RESET = 0x00000001;
inline constexpr DWORD CREATE_EVENT_INITIAL_SET = 0x00000002;
inline constexpr DWORD EVENT_MODIFY_STATE = 0x00000002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

// Unnamed events only; a name is refused with ERROR_NOT_SUPPORTED.
HANDLE CreateEventExW(const void* attributes, const wchar_t* name, DWORD flags, DWORD access);
BOOL SetEvent(const HANDLE& event);
BOOL ResetEvent(const HANDLE& event);

} // namespace win32
