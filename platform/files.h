#pragma once
// Files: creating or opening, moving the file pointer, writing, and file attributes.
// A file handle is a kernel object; closing its last handle (CloseHandle) closes the file.
//
// On failure the last error holds the Win32 code and errno still holds the POSIX cause, so
// that callers reporting the C library's text get the right one (also for injected faults).
#include "platform/handles.h"

namespace win32 {

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;

// Dispositions
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Move methods of SetFilePointer
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

// Sharing and security are not enforced on Linux; new files get mode 0644.
HANDLE CreateFileW(const wchar_t* name, DWORD access, DWORD share_mode, const void* security,
                   DWORD disposition, DWORD flags, const HANDLE& template_file);

// Returns the low half of the new position (the high half into *distance_high when given),
// or INVALID_SET_FILE_POINTER with the last error set. With a high half that value can also
// be a position: then the last error is ERROR_SUCCESS. Without one, a position beyond 32 bits
// fails.
DWORD SetFilePointer(const HANDLE& file, LONG distance, LONG* distance_high, DWORD method);

// Writes all `size` bytes (short writes are continued) unless an error stops it; *written
// receives the bytes written either way.
BOOL WriteFile(const HANDLE& file, const void* data, DWORD size, DWORD* written,
               void* overlapped);

DWORD GetFileAttributesW(const wchar_t* name);

} // namespace win32
