#include "platform/sync.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

TEST(mutex, is_recursive_and_checks_the_owner) {
    HANDLE m = CreateMutexExW(nullptr, nullptr, 0, SYNCHRONIZE);
    ASSERT_TRUE(m);
    EXPECT_EQ(WaitForSingleObjectEx(m, INFINITE, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObjectEx(m, INFINITE, FALSE), WAIT_OBJECT_0);
    BOOL other_release = TRUE;
    DWORD other_error = 0;
    DWORD other_wait = 0;
    std::thread([&] {
        other_release = ReleaseMutex(m);
        other_error = GetLastError();
        other_wait = WaitForSingleObjectEx(m, 10, FALSE);
    }).join();
    EXPECT_EQ(other_release, FALSE);
    EXPECT_EQ(other_error, ERROR_NOT_OWNER);
    EXPECT_EQ(other_wait, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_TRUE(CloseHandle(m));
    EXPECT_FALSE(m);
}

TEST(faults, fail_the_next_call_only) {
    faults::fail_next("CreateMutexExW", ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CreateMutexExW(nullptr, nullptr, 0, SYNCHRONIZE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CreateMutexExW(nullptr, nullptr, 0, SYNCHRONIZE));

    CRITICAL_SECTION section;
    faults::fail_next("InitializeCriticalSectionEx", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(InitializeCriticalSectionEx(&section, 1000, 0));
    EXPECT_TRUE(InitializeCriticalSectionEx(&section, 1000, 0));
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

TEST(errors, message_table_and_errno_mapping) {
    char* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                        FORMAT_MESSAGE_ALLOCATE_BUFFER;
    ASSERT_GT(FormatMessageA(flags, nullptr, ERROR_FILE_NOT_FOUND, 0, &text, 0, nullptr), 0u);
    EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
    LocalFree(text);
    EXPECT_EQ(FormatMessageA(flags, nullptr, 0x12345, 0, &text, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_EQ(error_from_errno(ENOENT), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(error_from_errno(EACCES), ERROR_ACCESS_DENIED);
    EXPECT_EQ(error_from_errno(ENOSPC), ERROR_DISK_FULL);
}

} // namespace
} // namespace win32
