#pragma once
// Handles to other processes, for watching whether they still run.
#include "platform/handles.h"

namespace win32 {

inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;

// Opens the process `process_id` for waiting (SYNCHRONIZE) and for reading its image name
// (PROCESS_QUERY_INFORMATION), either or both; other rights give ERROR_NOT_SUPPORTED. A
// wait on the handle is signalled once the process has exited, also while it is an
// unreaped zombie. Fails with ERROR_INVALID_PARAMETER for a process that does not exist
// (process 0 included).
HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id);

// The process's pidfd, readable once the process has exited, so that a caller can wait for
// it together with other descriptors; -1 for a handle that is not a process. The handle
// keeps ownership.
int process_descriptor(const HANDLE& process);

// The path of the process's executable, with its terminator, in `buffer` of `size`
// characters; returns its length. 0 with ERROR_INSUFFICIENT_BUFFER when `size` does not
// exceed the length, ERROR_ACCESS_DENIED without query access, ERROR_FILE_NOT_FOUND once
// the process has exited (its id may name another program by then), ERROR_INVALID_HANDLE
// for a handle that is not a process.
DWORD GetProcessImageFileNameA(const HANDLE& process, char* buffer, DWORD size);

} // namespace win32
