/*
 * Follows an engine thread from construction through start and join to the return of its index,
 * and checks who may have a thread record. An index is taken by the constructor, not by start(),
 * and goes back on destruction, while the main thread keeps 0. Some tests expect exact indices, so
 * no other engine thread may be alive when they run.
 */
#include "engine/concurrent/thread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/concurrent/hazard_pointer_table.h"
#include "engine/concurrent/thread_data.h"
#include "engine/concurrent/thread_index_allocator.h"
#include "engine/core/exceptions.h"
#include "platform/faults.h"
#include "tests/engine/concurrent/test_support.h"

namespace vyre::concurrent {
namespace {

using testing::make_front;

TEST(engine_thread, joining_itself_returns_and_the_owner_join_waits_for_the_end) {
    std::atomic<bool> joined_itself{false};
    std::atomic<bool> had_own_descriptor{false};
    thread worker(make_front([&] {
                      had_own_descriptor = &current_thread() != &main_thread &&
                                           thread_data::current().index() ==
                                               current_thread().index();
                      // Waiting for its own end would block the thread forever, so a join from
                      // inside has to return at once.
                      current_thread().join();
                      joined_itself = true;
                  }),
                  "self_joiner");
    EXPECT_FALSE(worker.started());
    worker.start();
    worker.join();
    // A second join after the end has to return as well.
    worker.join();
    EXPECT_TRUE(joined_itself);
    EXPECT_TRUE(had_own_descriptor);
    EXPECT_TRUE(worker.finished());
    EXPECT_EQ(worker.affinity_mask(), 0xFFFFFFFFu);
}

TEST(engine_thread, a_thread_never_started_does_not_run_and_gives_its_index_back) {
    std::atomic<int> runs{0};
    std::uint64_t index = 0;
    {
        thread idle(make_front([&] { ++runs; }), "idle");
        index = idle.index();
        EXPECT_NE(index, 0u);
    }
    EXPECT_EQ(runs, 0);
    thread next(make_front([] {}), "next");
    // The unstarted thread gave its index back when the scope ended, and the smallest free index
    // is handed out first, so the new thread gets the same one.
    EXPECT_EQ(next.index(), index);
}

TEST(engine_thread, a_refused_thread_is_reported_with_its_name) {
    // The failure surfaces from the constructor, so the system thread is created there and start()
    // merely lets it run.
    win32::faults::fail_next("_beginthreadex", 8);
    try {
        thread refused(make_front([] {}), "workers_thread_3");
        FAIL() << "no error";
    } catch (const exceptions::any_error& e) {
        // rfind with position 0 tests for a prefix, which leaves the system's own error text open.
        EXPECT_EQ(std::string(e.what()).rfind("Creating thread workers_thread_3 failed: ", 0), 0u)
            << e.what();
    }
}

TEST(engine_thread, main_descriptor) {
    EXPECT_EQ(&current_thread(), &main_thread);
    EXPECT_EQ(main_thread.index(), 0u);
    EXPECT_EQ(main_thread.name(), "main_thread");
    // The main descriptor counts as started without a call to start(), and joining it from the
    // main thread below must return.
    EXPECT_TRUE(main_thread.started());
    EXPECT_NE(main_thread.affinity_mask(), 0u);
    main_thread.join();
}

TEST(thread_index_allocator, hands_out_the_smallest_returned_index_first) {
    thread_index_allocator allocator;
    for (std::uint64_t i = 0; i < 6; ++i) {
        EXPECT_EQ(allocator.acquire(), i);
    }
    allocator.release(5);
    allocator.release(2);
    // 2 comes before 5 although 5 was released first. With both gone the allocator goes on at 6,
    // which leaves next() at 7.
    EXPECT_EQ(allocator.acquire(), 2u);
    EXPECT_EQ(allocator.acquire(), 5u);
    EXPECT_EQ(allocator.acquire(), 6u);
    EXPECT_EQ(allocator.next(), 7u);
}

TEST(thread_index_allocator, refuses_indices_without_a_hazard_block) {
    std::vector<std::unique_ptr<thread>> threads;
    const auto front = make_front([] {});
    try {
        // 200 lies beyond the limit, so the loop has to end with the exception. The threads are
        // never started, as construction alone takes an index.
        for (int i = 0; i < 200; ++i) {
            threads.push_back(std::make_unique<thread>(front, "filler"));
        }
        FAIL() << "no limit";
    } catch (const exceptions::any_error& e) {
        EXPECT_STREQ(e.what(), "Too many engine threads (limit 128)");
    }
    // The main thread holds index 0, so 127 engine threads fit.
    EXPECT_EQ(threads.size(), 127u);
    // The refused attempt did not move the counter on.
    EXPECT_EQ(thread_index_allocator::instance().next(), 128u);
    thread_data::current().scan(thread_data::k_node_class);
    // The last thread created holds 127, the highest index. Removing it leaves exactly one free
    // index, which the next thread must receive.
    threads.pop_back();
    thread again(front, "again");
    EXPECT_EQ(again.index(), 127u);
}

TEST(thread_data_access, a_foreign_thread_reads_the_main_descriptor_and_gets_no_record) {
    bool reads_main = false;
    bool refused = false;
    bool has_none = false;
    std::thread([&] {
        // A foreign thread reads index 0 just like the main thread, so the index cannot tell them
        // apart. That is why access to a record has to be refused with an error.
        reads_main = &current_thread() == &main_thread && current_thread().index() == 0;
        try {
            thread_data::get_or_create();
        } catch (const exceptions::any_error&) {
            refused = true;
        }
        try {
            thread_data::current();
        } catch (const exceptions::any_error&) {
            has_none = true;
        }
    }).join();
    EXPECT_TRUE(reads_main);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(has_none);
}

TEST(engine_thread, live_indices_stay_distinct_while_two_threads_create_and_destroy) {
    std::mutex mutex;
    std::set<std::uint64_t> live;
    std::atomic<int> clashes{0};
    // The body touches its record, so started threads create and end records while the unstarted
    // half just takes and returns indices.
    const auto front = make_front([] { thread_data::current(); });
    auto churn = [&] {
        for (int i = 0; i < 200; ++i) {
            auto made = std::make_unique<thread>(front, "churn");
            if (i % 2 == 0) {
                made->start();
            }
            {
                std::lock_guard lock(mutex);
                // insert reports false when the other thread holds the same index at this moment.
                if (!live.insert(made->index()).second) {
                    ++clashes;
                }
            }
            std::this_thread::yield();
            {
                std::lock_guard lock(mutex);
                // The index leaves the set before the thread object is destroyed. In the other
                // order the index could already be reused, and the set would show a clash that
                // never happened.
                live.erase(made->index());
            }
            made.reset();
        }
    };
    std::thread a(churn);
    std::thread b(churn);
    a.join();
    b.join();
    EXPECT_EQ(clashes, 0);
}

} // namespace
} // namespace vyre::concurrent
