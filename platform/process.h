#pragma once
// Handles to other processes, for watching whether they still run.
#include "platform/handles.h"

namespace win32 {

// Opens the process `process_id` for waiting (only SYNCHRONIZE access is served). A wait
// on the handle is signalled once the process has exited, also while it is an unreaped
// zombie. Fails with ERROR_INVALID_PARAMETER for a process that does not exist.
HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id);

} // namespace win32
