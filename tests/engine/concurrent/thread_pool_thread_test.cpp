/*
 * Checks a worker that runs posted jobs one after another: their order, waiting for idleness and
 * draining on destruction. Jobs write to captured locals, so results are read after wait_idle() or
 * after the worker is destroyed.
 */
#include "engine/concurrent/thread_pool_thread.h"

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace vyre::concurrent {
namespace {

TEST(thread_pool_thread, waiting_with_no_jobs_returns) {
    thread_pool_thread worker;
    worker.wait_idle();
}

TEST(thread_pool_thread, runs_jobs_one_at_a_time_in_posting_order) {
    thread_pool_thread worker;
    std::atomic<int> in_flight{0};
    std::atomic<int> overlaps{0};
    std::vector<int> order;
    for (int i = 0; i < 200; ++i) {
        worker.post([&, i] {
            // fetch_add returns the count before the increment, so a nonzero value means that
            // another job is still running. Since jobs must not overlap, the plain vector below
            // needs no lock.
            if (in_flight.fetch_add(1) != 0) {
                ++overlaps;
            }
            order.push_back(i);
            in_flight.fetch_sub(1);
        });
    }
    worker.wait_idle();
    EXPECT_EQ(overlaps, 0);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[i], i);
    }
}

TEST(thread_pool_thread, destruction_runs_every_posted_job) {
    std::atomic<int> runs{0};
    {
        // Nothing waits explicitly here, so reaching 100 rests on the destructor.
        thread_pool_thread worker;
        for (int i = 0; i < 100; ++i) {
            worker.post([&] { ++runs; });
        }
    }
    EXPECT_EQ(runs, 100);
}

TEST(thread_pool_thread, posting_while_a_job_runs_does_not_wait_for_it) {
    thread_pool_thread worker;
    std::latch posted(1);
    std::atomic<bool> second_ran{false};
    // This job blocks until the latch opens after the second post. If post waited for the running
    // job, the test would hang.
    worker.post([&] { posted.wait(); });
    worker.post([&] { second_ran = true; });
    posted.count_down();
    worker.wait_idle();
    EXPECT_TRUE(second_ran);
}

TEST(thread_pool_thread, several_threads_may_wait_for_idleness) {
    thread_pool_thread worker;
    std::atomic<int> runs{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        worker.post([&] { ++runs; });
        waiters.emplace_back([&] { worker.wait_idle(); });
    }
    for (auto& waiter : waiters) {
        waiter.join();
    }
    // A waiter may have returned between two posts, so joining them does not prove that the last
    // job has run.
    worker.wait_idle();
    EXPECT_EQ(runs, 4);
}

} // namespace
} // namespace vyre::concurrent
