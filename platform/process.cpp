#include "platform/process.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/sync.h"

namespace win32 {
namespace {

// A pidfd names the process itself, so a reused process id cannot fool the wait.
class process_object : public kernel_object {
public:
    process_object(int descriptor, pid_t pid, DWORD access)
        : m_descriptor(descriptor), m_pid(pid), m_access(access) {}
    ~process_object() override { ::close(m_descriptor); }
    process_object(const process_object&) = delete;
    process_object& operator=(const process_object&) = delete;

    DWORD wait(DWORD milliseconds) override {
        const int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds);
        pollfd watched{m_descriptor, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&watched, 1, timeout);
        } while (ready < 0 && errno == EINTR);
        if (ready < 0) {
            set_last_error_from_errno(errno);
            return WAIT_FAILED;
        }
        return ready == 0 ? WAIT_TIMEOUT : WAIT_OBJECT_0;
    }

    pid_t pid() const { return m_pid; }
    int descriptor() const { return m_descriptor; }
    bool may_query() const { return (m_access & PROCESS_QUERY_INFORMATION) != 0; }
    // Asked without waiting; the descriptor turns readable when the process exits.
    bool exited() const {
        pollfd watched{m_descriptor, POLLIN, 0};
        return ::poll(&watched, 1, 0) != 0;
    }

private:
    int m_descriptor;
    pid_t m_pid;
    DWORD m_access;
};

constexpr DWORD k_served_access = SYNCHRONIZE | PROCESS_QUERY_INFORMATION;

// What Windows reports for the failures pidfd_open can have.
DWORD open_process_error(int error_number) {
    switch (error_number) {
    case ESRCH:
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSYS:
        return ERROR_NOT_SUPPORTED;
    default:
        return error_from_errno(error_number);
    }
}

} // namespace

HANDLE OpenProcess(DWORD desired_access, BOOL, DWORD process_id) {
    if (faults::take("OpenProcess")) {
        return INVALID_HANDLE_VALUE;
    }
    if (desired_access == 0 || (desired_access & ~k_served_access) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    // The id arrives as the DWORD Windows uses; a pid_t reads it back with its sign, so
    // negative ids fail as they should instead of naming some other process.
    const auto pid = static_cast<pid_t>(process_id);
    const long descriptor = ::syscall(SYS_pidfd_open, pid, 0);
    if (descriptor < 0) {
        SetLastError(open_process_error(errno));
        return INVALID_HANDLE_VALUE;
    }
    return std::make_shared<process_object>(static_cast<int>(descriptor), pid, desired_access);
}

int process_descriptor(const HANDLE& process) {
    const auto* target = dynamic_cast<const process_object*>(process.get());
    return target == nullptr ? -1 : target->descriptor();
}

DWORD GetProcessImageFileNameA(const HANDLE& process, char* buffer, DWORD size) {
    const auto* target = dynamic_cast<const process_object*>(process.get());
    if (target == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!target->may_query()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    if (buffer == nullptr && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string link = "/proc/" + std::to_string(target->pid()) + "/exe";
    std::string path(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    const int read_error = errno;
    // Read first, then ask whether the process still lives: a name read from a reused id
    // is then never reported.
    if (length < 0 || target->exited()) {
        const bool gone = length >= 0 || read_error == ENOENT || read_error == ESRCH;
        SetLastError(gone ? ERROR_FILE_NOT_FOUND : error_from_errno(read_error));
        return 0;
    }
    // A full buffer may hold only the start of the path.
    if (static_cast<std::size_t>(length) >= size || static_cast<std::size_t>(length) == path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, path.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

} // namespace win32
