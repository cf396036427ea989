#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/text.h"

namespace win32 {
namespace {

class file_object final : public kernel_object {
public:
    explicit file_object(int descriptor) : m_descriptor(descriptor) {}
    ~file_object() override { ::close(m_descriptor); }
    file_object(const file_object&) = delete;
    file_object& operator=(const file_object&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

// An injected fault leaves errno as a real failure with that code would.
void set_errno_for(DWORD code) {
    static constexpr int k_candidates[] = {ENOENT, EACCES, ENOSPC, ENOMEM, EINVAL, EROFS,
                                           EMFILE, EEXIST, ENOTDIR, ENAMETOOLONG, EBADF};
    for (const int candidate : k_candidates) {
        if (error_from_errno(candidate) == code) {
            errno = candidate;
            return;
        }
    }
    errno = EIO;
}

bool injected(const char* call) {
    if (!faults::take(call)) {
        return false;
    }
    set_errno_for(GetLastError());
    return true;
}

void fail_with_errno() { set_last_error_from_errno(errno); }

int open_flags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: return -1;
    }
}

file_object* as_file(const HANDLE& handle) {
    auto* file = dynamic_cast<file_object*>(handle.get());
    if (file == nullptr) {
        errno = EBADF;
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return file;
}

} // namespace

HANDLE CreateFileW(const wchar_t* name, DWORD access, DWORD, const void*, DWORD disposition,
                   DWORD, const HANDLE&) {
    if (injected("CreateFileW")) {
        return INVALID_HANDLE_VALUE;
    }
    const int flags = open_flags(access, disposition);
    if (name == nullptr || flags == -1) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const int descriptor = ::open(narrow_text(name).c_str(), flags, 0644);
    if (descriptor == -1) {
        fail_with_errno();
        return INVALID_HANDLE_VALUE;
    }
    return std::make_shared<file_object>(descriptor);
}

DWORD SetFilePointer(const HANDLE& file, LONG distance, LONG* distance_high, DWORD method) {
    if (injected("SetFilePointer")) {
        return INVALID_SET_FILE_POINTER;
    }
    const auto* object = as_file(file);
    if (object == nullptr) {
        return INVALID_SET_FILE_POINTER;
    }
    static constexpr int k_whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (method > FILE_END) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high half the distance is a signed 32-bit value, as on Windows.
    off_t offset = distance;
    if (distance_high != nullptr) {
        offset = static_cast<off_t>((static_cast<std::uint64_t>(*distance_high) << 32) |
                                    static_cast<DWORD>(distance));
    }
    const off_t position = ::lseek(object->descriptor(), offset, k_whence[method]);
    if (position == -1) {
        fail_with_errno();
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high != nullptr) {
        *distance_high = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    } else if (position > 0xFFFFFFFE) {
        // The position cannot be told apart from the failure value, as on Windows.
        errno = EOVERFLOW;
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

BOOL WriteFile(const HANDLE& file, const void* data, DWORD size, DWORD* written, void*) {
    if (written != nullptr) {
        *written = 0;
    }
    if (injected("WriteFile")) {
        return FALSE;
    }
    const auto* object = as_file(file);
    if (object == nullptr) {
        return FALSE;
    }
    const auto* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    while (done < size) {
        const ssize_t result = ::write(object->descriptor(), bytes + done, size - done);
        if (result == -1 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            if (result == 0) {
                errno = ENOSPC;
            }
            fail_with_errno();
            break;
        }
        done += static_cast<DWORD>(result);
        if (written != nullptr) {
            *written = done;
        }
    }
    return done == size ? TRUE : FALSE;
}

DWORD GetFileAttributesW(const wchar_t* name) {
    if (injected("GetFileAttributesW")) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (name == nullptr) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat status {};
    if (::stat(narrow_text(name).c_str(), &status) != 0) {
        fail_with_errno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

} // namespace win32
