#include "platform/handles.h"

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {

DWORD kernel_object::wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

BOOL CloseHandle(HANDLE& handle) {
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    handle.reset();
    return TRUE;
}

DWORD WaitForSingleObjectEx(const HANDLE& handle, DWORD milliseconds, BOOL) {
    if (faults::take("WaitForSingleObjectEx")) {
        return WAIT_FAILED;
    }
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return handle->wait(milliseconds);
}

DWORD WaitForSingleObject(const HANDLE& handle, DWORD milliseconds) {
    return WaitForSingleObjectEx(handle, milliseconds, FALSE);
}

} // namespace win32
