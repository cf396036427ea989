/*
 * Checks the queue's order, count, ownership and thread rule on one thread, then puts it under
 * load from several producers and consumers. The tasks do nothing when run; they carry a producer
 * and a sequence number, from which the tests tell lost, repeated and reordered values.
 */
#include "engine/concurrent/lock_free_queue.h"

#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/concurrent/thread.h"
#include "engine/core/exceptions.h"
#include "tests/engine/concurrent/test_support.h"

namespace vyre::concurrent {
namespace {

using testing::make_front;

// A task that only carries who pushed it and in which order.
class value_task : public task {
public:
    value_task(int producer, int sequence) : producer(producer), sequence(sequence) {}
    void run() override {}
    const int producer;
    const int sequence;
};

int sequence_of(const std::shared_ptr<task>& popped) {
    // The unchecked cast holds because these tests push nothing but value_task; the pointer must
    // not be null.
    return static_cast<const value_task&>(*popped).sequence;
}

TEST(lock_free_queue, an_empty_queue_gives_nothing) {
    lock_free_queue queue;
    std::shared_ptr<task> out;
    EXPECT_FALSE(queue.pop(out));
    EXPECT_FALSE(out);
    EXPECT_EQ(queue.count(), 0);
}

TEST(lock_free_queue, hands_out_tasks_in_push_order_and_then_is_empty) {
    for (int size : {1, 2, 5, 300}) {
        lock_free_queue queue;
        for (int i = 0; i < size; ++i) {
            queue.push(std::make_shared<value_task>(0, i));
        }
        EXPECT_EQ(queue.count(), size);
        std::shared_ptr<task> out;
        for (int i = 0; i < size; ++i) {
            ASSERT_TRUE(queue.pop(out)) << size;
            EXPECT_EQ(sequence_of(out), i);
        }
        EXPECT_FALSE(queue.pop(out));
        // Refilling an emptied queue works the same.
        queue.push(std::make_shared<value_task>(0, 7));
        ASSERT_TRUE(queue.pop(out));
        EXPECT_EQ(sequence_of(out), 7);
    }
}

TEST(lock_free_queue, the_queue_releases_the_tasks_it_still_holds) {
    auto held = std::make_shared<value_task>(0, 0);
    {
        lock_free_queue queue;
        queue.push(held);
        // One reference is the test's and one the queue's; destroying the queue with the task
        // still inside has to give the second back.
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(lock_free_queue, a_thread_without_a_record_is_refused) {
    lock_free_queue queue;
    bool push_refused = false;
    bool pop_refused = false;
    // Gives the pop below something to take, so that it cannot pass for a pop from an empty queue.
    queue.push(std::make_shared<value_task>(0, 0));
    // A plain std::thread, unlike the engine's own thread type, has no record. The exceptions are
    // caught inside it because one that leaves a thread function ends the program.
    std::thread([&] {
        try {
            queue.push(std::make_shared<value_task>(0, 1));
        } catch (const exceptions::any_error&) {
            push_refused = true;
        }
        try {
            std::shared_ptr<task> out;
            queue.pop(out);
        } catch (const exceptions::any_error&) {
            pop_refused = true;
        }
    }).join();
    EXPECT_TRUE(push_refused);
    EXPECT_TRUE(pop_refused);
    // Still the first task alone: the refused push added nothing and the refused pop took nothing.
    EXPECT_EQ(queue.count(), 1);
}

// Producers and consumers on engine threads: every value comes out exactly once, and each
// producer's values in its order.
TEST(lock_free_queue, stress_every_value_once_and_in_order_per_producer) {
    constexpr int k_producers = 4;
    constexpr int k_consumers = 4;
    constexpr int k_values = 100000;
    constexpr int k_total = k_producers * k_values;
    lock_free_queue queue;
    // One counter per value, starting at 0, at producer * 100000 + sequence: value 5 of producer 2
    // is at 200005.
    std::vector<std::atomic<int>> seen(k_total);
    std::atomic<int> popped{0};
    std::atomic<int> order_faults{0};

    std::vector<std::unique_ptr<thread>> threads;
    for (int p = 0; p < k_producers; ++p) {
        // The producer's number is captured by value, since the loop variable changes and is gone
        // before the threads start.
        threads.push_back(std::make_unique<thread>(make_front([&queue, p] {
            for (int i = 0; i < k_values; ++i) {
                queue.push(std::make_shared<value_task>(p, i));
            }
        }), "producer"));
    }
    for (int c = 0; c < k_consumers; ++c) {
        threads.push_back(std::make_unique<thread>(make_front([&] {
            // Each consumer keeps its own record, starting at -1 so that sequence 0 passes. It
            // sees only some of a producer's values, but those must rise: 3 then 7 is fine, 7 then
            // 3 is a fault.
            std::vector<int> last(k_producers, -1);
            std::shared_ptr<task> out;
            // The total decides the end, not an empty queue, which may only mean that the
            // producers are behind for the moment.
            while (popped.load() < k_total) {
                if (!queue.pop(out)) {
                    std::this_thread::yield();
                    continue;
                }
                const auto& value = static_cast<const value_task&>(*out);
                if (value.sequence <= last[value.producer]) {
                    ++order_faults;
                }
                last[value.producer] = value.sequence;
                seen[value.producer * k_values + value.sequence].fetch_add(1);
                popped.fetch_add(1);
            }
        }), "consumer"));
    }
    // Started only when all are built, so that producers and consumers overlap.
    for (auto& t : threads) {
        t->start();
    }
    for (auto& t : threads) {
        t->join();
    }
    EXPECT_EQ(order_faults, 0);
    int wrong = 0;
    for (auto& count : seen) {
        // A lost value has the count 0 and a repeated one 2 or more; either adds one here.
        wrong += count.load() != 1;
    }
    EXPECT_EQ(wrong, 0);
    std::shared_ptr<task> out;
    EXPECT_FALSE(queue.pop(out));
    EXPECT_EQ(queue.count(), 0);
}

} // namespace
} // namespace vyre::concurrent
