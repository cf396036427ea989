// Process handles for the image name of another program.
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/process.h"
#include "platform/sync.h"

namespace win32 {
namespace {

class sleeping_child {
public:
    // posix_spawn returns once the child runs the new program, so its name is final.
    sleeping_child() {
        char name[] = "sleep";
        char seconds[] = "30";
        char* arguments[] = {name, seconds, nullptr};
        if (::posix_spawn(&m_pid, "/usr/bin/sleep", nullptr, nullptr, arguments, environ) != 0) {
            m_pid = -1;
        }
    }
    ~sleeping_child() { end(); }

    DWORD pid() const { return static_cast<DWORD>(m_pid); }
    // Ends the child but leaves it unreaped, so its id stays taken.
    void kill_unreaped() {
        ::kill(m_pid, SIGKILL);
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
    }

private:
    void end() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    pid_t m_pid = -1;
};

std::string image_name(const HANDLE& process, DWORD size, DWORD* result) {
    std::string buffer(size, '\0');
    *result = GetProcessImageFileNameA(process, buffer.data(), size);
    return buffer.c_str();
}

TEST(GetProcessImageFileNameA, names_the_executable_of_a_running_process) {
    sleeping_child child;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, child.pid());
    ASSERT_TRUE(process);
    DWORD length = 0;
    EXPECT_EQ(image_name(process, 1024, &length), "/usr/bin/sleep");
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(image_name(process, 14, &length), "");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(image_name(process, 15, &length), "/usr/bin/sleep");
    child.kill_unreaped();
    EXPECT_EQ(image_name(process, 1024, &length), "");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(GetProcessImageFileNameA, needs_query_access_and_a_process_handle) {
    HANDLE waiting = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(::getpid()));
    ASSERT_TRUE(waiting);
    char buffer[64];
    EXPECT_EQ(GetProcessImageFileNameA(waiting, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE mutex = CreateMutexExW(nullptr, nullptr, 0, SYNCHRONIZE);
    EXPECT_EQ(GetProcessImageFileNameA(mutex, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(OpenProcess, serves_waiting_and_querying_only) {
    const DWORD self = static_cast<DWORD>(::getpid());
    EXPECT_TRUE(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, self));
    EXPECT_FALSE(OpenProcess(0x0001, FALSE, self));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
} // namespace win32
