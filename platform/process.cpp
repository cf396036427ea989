#include "platform/process.h"

#include <cerrno>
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
    explicit process_object(int descriptor) : m_descriptor(descriptor) {}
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

private:
    int m_descriptor;
};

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
    if (desired_access != SYNCHRONIZE) {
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
    return std::make_shared<process_object>(static_cast<int>(descriptor));
}

} // namespace win32
