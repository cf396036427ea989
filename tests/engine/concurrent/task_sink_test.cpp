/*
 * Checks how pushed tasks reach threads through the sink's queues and wake-up signals, and how the
 * executer and the pools built on the sink behave on failure, shutdown and load. With a bare sink
 * the main thread, which has index 0, runs the tasks itself through run_one, so the order is
 * fixed. With a dispatcher or concurrency_tools real workers take part, and the main thread polls
 * pending_count() or failed() before it checks results. Those polls rely on a task staying pending
 * until its body has ended.
 */
#include "engine/concurrent/thread_aware_task_sink.h"

#include <array>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/task_dispatcher.h"
#include "engine/concurrent/task_executer.h"
#include "engine/concurrent/thread.h"
#include "engine/core/exceptions.h"
#include "platform/faults.h"
#include "tests/engine/concurrent/test_support.h"

namespace vyre::concurrent {
namespace {

using testing::lambda_task;
using testing::make_front;
using testing::make_pinned;
using testing::make_task;

// Collects the counters in index order, so element i belongs to thread i and one comparison shows
// both who was woken and who was not.
std::vector<std::uint64_t> signals(const thread_aware_task_sink& sink) {
    std::vector<std::uint64_t> counts;
    for (std::size_t i = 0; i < sink.thread_count(); ++i) {
        counts.push_back(sink.signal_count(i));
    }
    return counts;
}

// Each thread's flag starts clear, so the first signal of a fresh sink shows as a wake-up.
TEST(task_sink, a_pinned_task_wakes_only_its_thread_an_unpinned_one_every_thread) {
    thread_aware_task_sink pinned(3);
    pinned.push(make_pinned(2, [] {}));
    EXPECT_EQ(signals(pinned), (std::vector<std::uint64_t>{0, 0, 1}));

    thread_aware_task_sink shared(3);
    shared.push(make_task([] {}));
    // Any of the three threads may take an unpinned task, so each one gets a signal.
    EXPECT_EQ(signals(shared), (std::vector<std::uint64_t>{1, 1, 1}));

    thread_aware_task_sink batch(3);
    const std::shared_ptr<task> tasks[] = {make_pinned(1, [] {}), make_pinned(1, [] {})};
    batch.push(tasks, 2);
    // Two tasks for thread 1 in one batch show as a single signal, while pending_count() below
    // still counts both of them.
    EXPECT_EQ(signals(batch), (std::vector<std::uint64_t>{0, 1, 0}));
    EXPECT_EQ(batch.pending_count(), 2u);
    // Stopping discards what is queued: the count falls from 2 to 0 although nobody ran either
    // task.
    batch.stop();
    EXPECT_EQ(batch.pending_count(), 0u);
}

// The main thread's wake-up is consumed by its wait, so a second signal wakes it again.
TEST(task_sink, a_consumed_wake_up_is_delivered_again) {
    thread_aware_task_sink sink(1);
    std::atomic<int> runs{0};
    sink.push(make_task([&] { ++runs; }));
    EXPECT_TRUE(sink.run_one(true));
    sink.push(make_task([&] { ++runs; }));
    EXPECT_TRUE(sink.run_one(true));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(sink.signal_count(0), 1u);
}

TEST(task_sink, runs_the_higher_level_first_and_the_own_queue_before_the_shared_one) {
    thread_aware_task_sink sink(1);
    std::string order;
    sink.push(make_task([&] { order += "shared0 "; }));
    sink.push(make_pinned(0, [&] { order += "own0 "; }));
    sink.push(std::make_shared<lambda_task>([&] { order += "shared1 "; }, 1));
    // A negative priority is accepted, while 2 is refused in a later test. The task comes out
    // after shared0, which was pushed earlier.
    sink.push(std::make_shared<lambda_task>([&] { order += "low "; }, -3));
    // Passing false makes run_one return when it finds nothing, which ends the loop; with true the
    // thread could go to sleep on the empty sink.
    while (sink.run_one(false)) {
    }
    // Level 1 comes first although it was pushed third. Within level 0 the pinned task overtakes
    // the shared one that was pushed before it.
    EXPECT_EQ(order, "shared1 own0 shared0 low ");
    EXPECT_EQ(sink.pending_count(), 0u);
}

TEST(task_sink, after_stop_nothing_runs_and_nothing_stays_pending) {
    thread_aware_task_sink sink(2);
    std::atomic<int> runs{0};
    sink.push(make_task([&] { ++runs; }));
    sink.stop();
    EXPECT_TRUE(sink.stopped());
    // Pushing to a stopped sink is not an error, for a single task or for a batch: the tasks are
    // dropped and never become pending.
    sink.push(make_task([&] { ++runs; }));
    const std::shared_ptr<task> batch[] = {make_task([&] { ++runs; }),
                                           make_pinned(1, [&] { ++runs; })};
    sink.push(batch, 2);
    EXPECT_FALSE(sink.run_one(false));
    // A waiting call has to return false as well, since a thread that slept on a stopped sink
    // would get no further work to wake it.
    EXPECT_FALSE(sink.run_one(true));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(sink.pending_count(), 0u);
}

TEST(task_sink, a_throwing_task_is_no_longer_pending_and_its_error_reaches_the_caller) {
    thread_aware_task_sink sink(1);
    sink.push(make_task([] { throw std::runtime_error("task failed"); }));
    // The exception passes through run_one to its caller. The pending count must go down on this
    // path too, or loops that wait for zero would never end.
    EXPECT_THROW(sink.run_one(false), std::runtime_error);
    EXPECT_EQ(sink.pending_count(), 0u);
    EXPECT_FALSE(sink.run_one(false));
}

TEST(task_sink, a_failed_semaphore_wait_returns_without_a_task) {
    thread_aware_task_sink sink(1);
    // Makes the next wait fail. The sink is empty, so run_one(true) depends on that wait, and a
    // failed one has to look like "no task" instead of an error or an endless sleep.
    win32::faults::fail_next("WaitForSingleObjectEx", 6);
    EXPECT_FALSE(sink.run_one(true));
}

TEST(task_sink, thread_indices_outside_the_sink_are_refused) {
    thread_aware_task_sink sink(2);
    // Two threads serve indices 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW(sink.push(make_pinned(2, [] {})), exceptions::any_error);
    // The valid task comes first in the batch. The zero count below shows that the whole batch is
    // refused, with no part of it left in a queue.
    const std::shared_ptr<task> batch[] = {make_task([] {}), make_pinned(5, [] {})};
    EXPECT_THROW(sink.push(batch, 2), exceptions::any_error);
    // Here the 2 is a priority, not an index: levels 0 and 1 exist, a level 2 does not.
    EXPECT_THROW(sink.push(std::make_shared<lambda_task>([] {}, 2)), exceptions::any_error);
    EXPECT_EQ(sink.pending_count(), 0u);

    // Engine threads of another pool may hold indices this sink does not serve.
    thread_aware_task_sink small(1);
    std::atomic<bool> refused{false};
    thread other(make_front([&] {
                     try {
                         // This sink serves index 0 alone, so a thread with a higher index has no
                         // queue of its own here. The error is caught inside the body, because it
                         // must not leave the thread.
                         small.run_one(false);
                     } catch (const exceptions::any_error&) {
                         refused = true;
                     }
                 }),
                 "other");
    // The index is given out at construction, so it can be checked before the start. The main
    // thread holds 0, hence at least 1.
    ASSERT_GE(other.index(), 1u);
    other.start();
    other.join();
    EXPECT_TRUE(refused);
}

// Job threads and other threads the engine did not create read index 0 as their own.
TEST(task_sink, a_thread_without_a_record_is_refused_even_when_there_is_nothing_to_run) {
    thread_aware_task_sink sink(1);
    int refusals = 0;
    std::thread([&] {
        // The sink is empty in both passes. With wait set, the refusal has to come before any
        // sleep, or the join below would never return.
        for (bool wait : {false, true}) {
            try {
                sink.run_one(wait);
            } catch (const exceptions::any_error&) {
                ++refusals;
            }
        }
        try {
            sink.push(make_task([] {}));
        } catch (const exceptions::any_error&) {
            ++refusals;
        }
    }).join();
    // Two refusals come from run_one and one from push.
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(sink.pending_count(), 0u);
}

TEST(task_executer, reports_nothing_before_a_failure) {
    thread_aware_task_sink sink(1);
    task_executer executer(sink);
    EXPECT_FALSE(executer.failed());
    try {
        executer.exception_message();
        FAIL() << "no error";
    } catch (const exceptions::any_error& e) {
        EXPECT_STREQ(e.what(), "No exception has been thrown.");
    }
    // Asking for the type before a failure is an error just like asking for the message; callers
    // have to test failed() first.
    EXPECT_THROW(executer.exception_type(), exceptions::any_error);
}

TEST(task_executer, keeps_the_first_of_two_failures_with_its_readable_type) {
    // Three threads are the main one and two workers. One worker is held in the first task until
    // the other has failed, which fixes the order of the two failures.
    task_dispatcher dispatcher(3, "failing");
    auto& sink = dispatcher.sink();
    const auto& executer = dispatcher.executer();
    std::atomic<bool> second_started{false};
    sink.push(make_task([&] {
        second_started = true;
        while (!executer.failed()) {
            std::this_thread::yield();
        }
        throw std::logic_error("second");
    }));
    // The holding task must be running before the next push; if it were still queued, the stop
    // that follows the first failure could discard it.
    while (!second_started) {
        std::this_thread::yield();
    }
    sink.push(make_task([] { throw std::runtime_error("first"); }));
    while (!executer.failed()) {
        std::this_thread::yield();
    }
    // The held worker may throw "second" before or after these checks. Both must see the first
    // failure either way, so a later one may not overwrite the stored type and message.
    EXPECT_EQ(executer.exception_type(), "std::runtime_error");
    EXPECT_EQ(executer.exception_message(), "first");
    EXPECT_TRUE(sink.stopped());
}

TEST(task_executer, a_non_standard_exception_is_unknown) {
    thread_aware_task_sink sink(1);
    task_executer executer(sink);
    sink.push(make_task([] { throw 42; }));
    // Runs on the main thread and has to return by itself: the failure stops the sink, and no
    // other thread is there to do it.
    executer.run();
    EXPECT_EQ(executer.exception_type(), "unknown");
    EXPECT_EQ(executer.exception_message(), "unknown");
    EXPECT_TRUE(sink.stopped());
}

// A pool destroyed by a thread without a record cannot drain the sink, but its sleeping
// workers must still wake and end.
TEST(concurrency_tools, a_pool_stopped_without_a_record_still_ends_its_workers) {
    auto dispatcher = std::make_unique<task_dispatcher>(3, "workers");
    // Queued for the main thread, which never runs it: the drain has something to pop.
    dispatcher->sink().push(make_pinned(0, [] {}));
    // Joining is the actual check, because the destructor would hang here if a worker stayed
    // asleep.
    std::thread([&] { dispatcher.reset(); }).join();
    EXPECT_FALSE(dispatcher);
}

TEST(concurrency_tools, one_thread_means_no_workers) {
    task_dispatcher dispatcher(1, "workers");
    EXPECT_EQ(dispatcher.pool().size(), 0u);
    std::thread::id ran_on;
    // With no workers the task stays queued until the caller runs it, so it executes on the
    // calling thread.
    dispatcher.sink().push(make_task([&] { ran_on = std::this_thread::get_id(); }));
    EXPECT_TRUE(dispatcher.sink().run_one(false));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(concurrency_tools, names_its_workers_and_rejects_impossible_thread_counts) {
    task_dispatcher dispatcher(3, "workers");
    ASSERT_EQ(dispatcher.pool().size(), 2u);
    EXPECT_EQ(dispatcher.pool().at(0).name(), "workers_thread_0");
    EXPECT_EQ(dispatcher.pool().at(1).name(), "workers_thread_1");
    EXPECT_THROW(graphics::concurrency_tools(0), exceptions::any_error);
    // At most 128 engine threads can hold an index, the main thread included, so 129 could not be
    // served.
    EXPECT_THROW(graphics::concurrency_tools(129), exceptions::any_error);
}

// Indices are process-wide: the workers of a smaller pool built after a larger one must
// still get indices its sink serves.
TEST(concurrency_tools, a_smaller_pool_after_a_larger_one_serves_its_tasks) {
    { graphics::concurrency_tools larger(8); }
    // The larger pool has returned indices 1 to 7 by now. The single worker here must get 1 again,
    // since this sink serves just 0 and 1.
    graphics::concurrency_tools smaller(2);
    std::atomic<int> runs{0};
    smaller.sink().push(make_pinned(1, [&] { ++runs; }));
    // The main thread cannot run a task pinned to index 1, so it yields until the worker has done
    // it.
    while (smaller.sink().pending_count() != 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(smaller.executer().failed());
}

TEST(concurrency_tools, workers_run_every_task_pushed_from_several_levels) {
    // Declared first, so that it outlives the workers that count into it.
    std::atomic<int> runs{0};
    graphics::concurrency_tools tools(4);
    constexpr int k_tasks = 20000;
    for (int i = 0; i < k_tasks; ++i) {
        tools.sink().push(std::make_shared<lambda_task>([&] { ++runs; }, i % 2));
    }
    while (tools.sink().pending_count() != 0) {
        // The main thread helps out. A false result does not end the loop, as workers may still be
        // busy with the last tasks.
        tools.sink().run_one(false);
    }
    EXPECT_EQ(runs, k_tasks);
}

// Chains of tasks, each link pushing the next into a shared or a pinned queue of either
// level, keep every queue close to empty, so they go empty and fill again all the time,
// with bursts of loose tasks on top. Every task must run once, pinned ones on their thread.
class chain_stress {
public:
    static constexpr int k_threads = 8;
    static constexpr int k_chains = 16;
    static constexpr int k_links = 24;
    static constexpr int k_burst = 64;
    // 16 * 24 links plus 64 loose tasks make 448. Ids 0 to 383 belong to links, 384 to 447 to the
    // burst.
    static constexpr int k_tasks = k_chains * k_links + k_burst;

    explicit chain_stress(graphics::concurrency_tools& tools) : m_sink(tools.sink()) {}

    void run_round() {
        // Resetting the counters is possible because the previous round returned with nothing
        // pending, so no task still writes to them.
        for (auto& count : m_runs) count = 0;
        std::vector<std::shared_ptr<task>> heads;
        for (int chain = 0; chain < k_chains; ++chain) heads.push_back(link(chain, 0));
        m_sink.push(heads.data(), heads.size());
        for (int i = 0; i < k_burst; ++i) {
            const int id = k_chains * k_links + i;
            m_sink.push(std::make_shared<lambda_task>([this, id] { ++m_runs[id]; }, i % 2));
        }
        // The count cannot reach zero in the middle of a chain, because a link pushes its
        // successor from its own body, while it is itself still pending. The main thread must take
        // part: links pinned to index 0, such as link 3 of chain 5, run nowhere else.
        while (m_sink.pending_count() != 0) {
            if (!m_sink.run_one(false)) std::this_thread::yield();
        }
    }

    int runs(int id) const { return m_runs[id]; }
    int misplaced() const { return m_misplaced; }

private:
    // Link n of a chain: pinned to a thread for every third link, else shared, at level n % 2.
    std::shared_ptr<task> link(int chain, int n) {
        // Chain 2, link 3 gives id 2 * 24 + 3 = 51, pinned to thread 5 at level 1. Link 5 of the
        // same chain gets id 53 and is shared, so its index 7 is not checked.
        const int id = chain * k_links + n;
        const bool pinned = n % 3 == 0;
        const std::size_t index = static_cast<std::size_t>(chain + n) % k_threads;
        return std::make_shared<lambda_task>(
            [this, chain, n, id, pinned, index] {
                if (pinned && current_thread().index() != index) ++m_misplaced;
                ++m_runs[id];
                if (n + 1 == k_links) return;
                // Even links use the single push and odd links the batch push with one element, so
                // both overloads feed the queues.
                if (n % 2 == 0) {
                    m_sink.push(link(chain, n + 1));
                } else {
                    const std::shared_ptr<task> next[] = {link(chain, n + 1)};
                    m_sink.push(next, 1);
                }
            },
            n % 2, pinned, index);
    }

    thread_aware_task_sink& m_sink;
    // Tasks reach these counters through a captured this, so the object has to stay alive until
    // run_round has returned.
    std::array<std::atomic<int>, k_tasks> m_runs{};
    // Unlike m_runs this is not reset between rounds, so one check at the end covers the whole
    // test.
    std::atomic<int> m_misplaced{0};
};

TEST(concurrency_tools, stress_no_task_lost_or_run_twice_while_queues_empty_and_fill_again) {
    graphics::concurrency_tools tools(chain_stress::k_threads);
    chain_stress stress(tools);
    for (int round = 0; round < 150; ++round) {
        stress.run_round();
        for (int id = 0; id < chain_stress::k_tasks; ++id) {
            // A count of 0 means a lost task and 2 a task run twice. Stopping at the first wrong
            // id names the round it happened in.
            ASSERT_EQ(stress.runs(id), 1) << "round " << round << ", task " << id;
        }
    }
    EXPECT_EQ(stress.misplaced(), 0);
    EXPECT_FALSE(tools.executer().failed());
}

} // namespace
} // namespace vyre::concurrent
