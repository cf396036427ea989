#include <gtest/gtest.h>

#include <thread>

#include "platform/errors.h"
#include "platform/semaphores.h"

namespace win32 {
namespace {

TEST(semaphores, a_wait_takes_one_count_and_a_release_gives_it_back) {
    HANDLE semaphore = CreateSemaphoreExW(nullptr, 2, 2, nullptr, 0, SEMAPHORE_ALL_ACCESS);
    ASSERT_TRUE(semaphore);
    EXPECT_EQ(WaitForSingleObjectEx(semaphore, 0, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObjectEx(semaphore, 0, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObjectEx(semaphore, 0, FALSE), WAIT_TIMEOUT);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(WaitForSingleObjectEx(semaphore, 0, FALSE), WAIT_OBJECT_0);
    CloseHandle(semaphore);
}

TEST(semaphores, the_count_stops_at_its_maximum) {
    HANDLE semaphore = CreateSemaphoreExW(nullptr, 1, 2, nullptr, 0, SEMAPHORE_ALL_ACCESS);
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_FALSE(CreateSemaphoreExW(nullptr, 3, 2, nullptr, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(semaphore);
}

TEST(semaphores, a_release_on_another_thread_wakes_a_waiter) {
    HANDLE semaphore = CreateSemaphoreExW(nullptr, 0, 1, nullptr, 0, SEMAPHORE_ALL_ACCESS);
    std::thread releaser([&] { ReleaseSemaphore(semaphore, 1, nullptr); });
    EXPECT_EQ(WaitForSingleObject(semaphore, INFINITE), WAIT_OBJECT_0);
    releaser.join();
    CloseHandle(semaphore);
}

} // namespace
} // namespace win32
