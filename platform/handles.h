#pragma once
// Kernel objects and their handles. A handle shares ownership of its object, so a wait on
// one thread stays valid while another thread closes its own copy, as on Windows.
#include <memory>

#include "platform/types.h"

namespace win32 {

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Base of every waitable or closable object of the layer (mutexes here; events, threads,
// processes and files in their own areas).
class kernel_object {
public:
    virtual ~kernel_object() = default;
    // Waits up to `milliseconds` (INFINITE for no limit) for the object to be signalled.
    // Returns WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED (with the last error set).
    virtual DWORD wait(DWORD milliseconds);
};

using HANDLE = std::shared_ptr<kernel_object>;

// A handle that names no object; also what failing creation calls return.
inline const HANDLE INVALID_HANDLE_VALUE{};

BOOL CloseHandle(HANDLE& handle);
DWORD WaitForSingleObjectEx(const HANDLE& handle, DWORD milliseconds, BOOL alertable);
DWORD WaitForSingleObject(const HANDLE& handle, DWORD milliseconds);

} // namespace win32
