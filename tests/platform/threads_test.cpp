#include "platform/threads.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/events.h"
#include "platform/faults.h"
#include "platform/mmcss.h"

namespace win32 {
namespace {

std::atomic<int> g_runs{0};

unsigned count_run(void* argument) {
    ++g_runs;
    auto* gate = static_cast<HANDLE*>(argument);
    if (gate != nullptr) {
        WaitForSingleObjectEx(*gate, INFINITE, FALSE);
    }
    return 0;
}

class thread_handles : public ::testing::Test {
protected:
    void SetUp() override { g_runs = 0; }
};

TEST_F(thread_handles, a_suspended_thread_runs_only_after_resume_and_signals_its_end) {
    HANDLE gate = CreateEventExW(nullptr, nullptr, CREATE_EVENT_MANUAL_RESET, SYNCHRONIZE);
    unsigned id = 0;
    HANDLE thread = _beginthreadex(nullptr, 0, count_run, &gate, CREATE_SUSPENDED, &id);
    ASSERT_TRUE(thread);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObjectEx(thread, 0, FALSE), WAIT_TIMEOUT);
    EXPECT_EQ(g_runs, 0);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_EQ(WaitForSingleObjectEx(thread, 0, FALSE), WAIT_TIMEOUT);
    SetEvent(gate);
    // A finished thread stays signalled for every waiter, on any thread.
    std::vector<std::thread> waiters;
    std::atomic<int> signalled{0};
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            signalled += WaitForSingleObjectEx(thread, INFINITE, FALSE) == WAIT_OBJECT_0;
        });
    }
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(signalled, 3);
    EXPECT_EQ(WaitForSingleObjectEx(thread, INFINITE, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(g_runs, 1);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST_F(thread_handles, closing_a_thread_never_resumed_ends_it_without_running_it) {
    HANDLE thread = _beginthreadex(nullptr, 0, count_run, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_TRUE(thread);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(g_runs, 0);
}

TEST_F(thread_handles, refusals_set_the_last_error) {
    faults::fail_next("_beginthreadex", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_FALSE(_beginthreadex(nullptr, 0, count_run, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    HANDLE event = CreateEventExW(nullptr, nullptr, 0, SYNCHRONIZE);
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObjectEx(GetCurrentThread(), 0, FALSE), WAIT_FAILED);
}

TEST(process_affinity, lists_the_cpus_this_process_may_use) {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask));
    EXPECT_NE(process_mask, 0u);
    EXPECT_EQ(process_mask & ~system_mask, 0u);
    faults::fail_next("GetProcessAffinityMask", ERROR_ACCESS_DENIED);
    EXPECT_FALSE(GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(SwitchToThread());
}

TEST(events, manual_reset_stays_set_and_auto_reset_clears_on_a_wait) {
    HANDLE manual = CreateEventExW(nullptr, nullptr,
                                   CREATE_EVENT_MANUAL_RESET | CREATE_EVENT_INITIAL_SET,
                                   SYNCHRONIZE | EVENT_MODIFY_STATE);
    ASSERT_TRUE(manual);
    EXPECT_EQ(WaitForSingleObjectEx(manual, 0, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObjectEx(manual, 0, FALSE), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObjectEx(manual, 0, FALSE), WAIT_TIMEOUT);

    HANDLE automatic = CreateEventExW(nullptr, nullptr, 0, SYNCHRONIZE | EVENT_MODIFY_STATE);
    ASSERT_TRUE(automatic);
    EXPECT_EQ(WaitForSingleObjectEx(automatic, 0, FALSE), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(automatic));
    EXPECT_EQ(WaitForSingleObjectEx(automatic, 0, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObjectEx(automatic, 0, FALSE), WAIT_TIMEOUT);
    EXPECT_FALSE(SetEvent(HANDLE{}));
}

TEST(events, set_wakes_every_waiter_of_a_manual_event_and_one_of_an_auto_event) {
    HANDLE manual = CreateEventExW(nullptr, nullptr, CREATE_EVENT_MANUAL_RESET, SYNCHRONIZE);
    HANDLE automatic = CreateEventExW(nullptr, nullptr, 0, SYNCHRONIZE);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            WaitForSingleObjectEx(manual, INFINITE, FALSE);
            WaitForSingleObjectEx(automatic, INFINITE, FALSE);
            ++woken;
        });
    }
    SetEvent(manual);
    // Each SetEvent of the auto-reset event lets exactly one waiter through.
    for (int i = 0; i < 3; ++i) {
        SetEvent(automatic);
        while (woken.load() < i + 1) {
            std::this_thread::yield();
        }
    }
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(woken, 3);
}

TEST(mmcss, joining_a_task_class_is_not_served) {
    DWORD index = 7;
    EXPECT_FALSE(AvSetMmThreadCharacteristicsA("Games", &index));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_TRUE(AvRevertMmThreadCharacteristics(HANDLE{}));
}

} // namespace
} // namespace win32
