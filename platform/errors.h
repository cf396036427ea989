#pragma once
// Last-error state and system message texts.
#include "platform/types.h"

namespace win32 {

DWORD GetLastError();
void SetLastError(DWORD code);

// Translates an errno value into the matching Win32 error code.
DWORD error_from_errno(int error_number);
// Sets the last error from errno; returns the code it set.
DWORD set_last_error_from_errno(int error_number);

inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

// Only the FROM_SYSTEM | ALLOCATE_BUFFER form is served: *buffer receives a text allocated
// by the layer, to be freed with LocalFree. Returns the length without the terminator, or 0
// when the code has no text, with the last error ERROR_MR_MID_NOT_FOUND as on Windows.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD message_id, DWORD language_id,
                     char** buffer, DWORD size, void* arguments);
void* LocalFree(void* memory);

} // namespace win32
