/*
 * Both calls ignore their arguments; joining sets the last error, leaving does nothing.
 */
#include "platform/mmcss.h"

#include "platform/errors.h"

namespace win32 {

HANDLE AvSetMmThreadCharacteristicsA(const char*, DWORD*) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
}

BOOL AvRevertMmThreadCharacteristics(const HANDLE&) { return TRUE; }

} // namespace win32
