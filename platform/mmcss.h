#pragma once
// The multimedia class scheduler. Linux has no such service: joining a task class always
// fails (null handle, ERROR_NOT_SUPPORTED) and leaving one succeeds.
#include "platform/handles.h"

namespace win32 {

HANDLE AvSetMmThreadCharacteristicsA(const char* task_name, DWORD* task_index);
BOOL AvRevertMmThreadCharacteristics(const HANDLE& handle);

} // namespace win32
