/*
 * Keeps the calling thread's last error code, translates errno values into Win32 codes and turns
 * codes into message text. Failing calls store a code with SetLastError, directly or through
 * set_last_error_from_errno, and callers read it back on the same thread. FormatMessageA looks the
 * text up in a fixed table and returns it in memory that LocalFree releases.
 */
#include "platform/errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace win32 {
namespace {

// One value per thread, so a failure on one thread cannot overwrite the code another is about to
// read.
thread_local DWORD t_last_error = ERROR_SUCCESS;

// The view carries its own length, which FormatMessageA uses for both the allocation and its
// return value.
struct message_row {
    DWORD code;
    std::string_view text;
};

// Our own wording for the codes the layer sets. Each ends in a line break, as system
// message texts do, because callers keep the text exactly as given.
constexpr message_row k_messages[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation.\r\n"},
    {ERROR_WRITE_PROTECT, "The media is write protected.\r\n"},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_HANDLE_EOF, "Reached the end of the file.\r\n"},
    {ERROR_NOT_SUPPORTED, "The request is not supported.\r\n"},
    {ERROR_FILE_EXISTS, "The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_BROKEN_PIPE, "The pipe has been ended.\r\n"},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty.\r\n"},
    {ERROR_BUSY, "The requested resource is in use.\r\n"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long.\r\n"},
    {258, "The wait operation timed out.\r\n"},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.\r\n"},
    {ERROR_INVALID_HOOK_HANDLE, "Invalid hook handle.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists.\r\n"},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist.\r\n"},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows.\r\n"},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired.\r\n"},
    {ERROR_INVALID_MONITOR_HANDLE, "Invalid monitor handle.\r\n"},
};

// Several errno values may share one code: EACCES, EPERM and EISDIR all become
// ERROR_ACCESS_DENIED. The way back to errno is therefore not unique.
struct errno_row {
    int error_number;
    DWORD code;
};

constexpr errno_row k_errno_codes[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EROFS, ERROR_WRITE_PROTECT},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOSPC, ERROR_DISK_FULL},
    {ERANGE, ERROR_INSUFFICIENT_BUFFER},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EBUSY, ERROR_BUSY},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ETIMEDOUT, ERROR_TIMEOUT},
};

} // namespace

// Reading does not clear the code; it stays until the next SetLastError on this thread.
DWORD GetLastError() { return t_last_error; }

void SetLastError(DWORD code) { t_last_error = code; }

// Searches the table from the top and does not touch the last error.
DWORD error_from_errno(int error_number) {
    for (const auto& row : k_errno_codes) {
        if (row.error_number == error_number) {
            return row.code;
        }
    }
    // An errno value without a row still has to give a failure code; returning ERROR_SUCCESS would
    // hide the error.
    return ERROR_INVALID_PARAMETER;
}

// Takes the errno value as an argument, so the caller should save errno before other calls can
// change it. Passing 0 stores ERROR_SUCCESS and so clears the last error.
DWORD set_last_error_from_errno(int error_number) {
    const DWORD code = error_from_errno(error_number);
    SetLastError(code);
    return code;
}

// Supports one use: a system message in a buffer allocated for the caller. The unnamed parameters,
// among them the language and the insert arguments, are ignored. On failure it returns 0, sets the
// last error and leaves *buffer unwritten; on success the last error is left alone.
DWORD FormatMessageA(DWORD flags, const void*, DWORD message_id, DWORD, char** buffer, DWORD,
                     void*) {
    const DWORD needed = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    // Both flags must be present; further flags are accepted without effect.
    if ((flags & needed) != needed || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const auto& row : k_messages) {
        if (row.code != message_id) {
            continue;
        }
        // One byte more than the text, for the terminator, which a string_view does not promise.
        // "Access is denied." with its line break has 19 characters, so 20 bytes are allocated and
        // 19 is returned.
        auto* text = static_cast<char*>(std::malloc(row.text.size() + 1));
        if (text == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(text, row.text.data(), row.text.size());
        text[row.text.size()] = '\0';
        *buffer = text;
        return static_cast<DWORD>(row.text.size());
    }
    // Reached when the table has no row for the code, so callers need a fallback text of their
    // own.
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
}

// Pairs with the malloc in FormatMessageA, so it must be given only memory from that allocator.
// Null is accepted, as free ignores it. The null result is the Win32 sign of success.
void* LocalFree(void* memory) {
    std::free(memory);
    return nullptr;
}

} // namespace win32
