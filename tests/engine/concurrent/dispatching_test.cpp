/*
 * Checks how graph nodes count their unfinished predecessors and when they are pushed, first by
 * hand and then on real threads. The manual tests dispatch into a sink that only stores tasks, so
 * each run() and its effect on the counts can be seen singly. The run_batch tests use
 * concurrency_tools with an exit task that ends the batch, and look at re-arming, failures and
 * what is left in the sink afterwards.
 */
#include "engine/concurrent/dispatching.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/run_batch.h"
#include "engine/core/exceptions.h"
#include "tests/engine/concurrent/test_support.h"

namespace vyre::concurrent {
namespace {

using testing::graph_node;
using testing::make_exit;
using testing::make_node;

// A sink that only records what is pushed; the test runs the tasks by hand.
class recording_sink : public task_sink {
public:
    void push(std::shared_ptr<task> pushed) override { pushes.push_back(std::move(pushed)); }
    // Reports that nothing was run, so a task runs only where a test calls run() itself.
    bool run_one(bool) override { return false; }
    void stop() override {}
    bool stopped() const override { return false; }

    std::vector<std::shared_ptr<task>> pushes;
};

TEST(dispatching, a_node_with_three_predecessors_is_pushed_once_after_the_third) {
    recording_sink sink;
    auto joined = make_node();
    std::vector<std::shared_ptr<graph_node>> sources{make_node(), make_node(), make_node()};
    for (auto& source : sources) {
        source->add_dependant(joined);
        source->dispatch(sink);
    }
    // The sources wait for nothing and are pushed as they are dispatched. The joined node has a
    // count of 3 and is not among them; the first two runs bring it to 1, the third to 0, which
    // pushes it as number four.
    ASSERT_EQ(sink.pushes.size(), 3u);
    sink.pushes[0]->run();
    sink.pushes[1]->run();
    EXPECT_EQ(sink.pushes.size(), 3u);
    sink.pushes[2]->run();
    ASSERT_EQ(sink.pushes.size(), 4u);
    EXPECT_EQ(sink.pushes[3].get(), static_cast<task*>(joined.get()));
}

// Four nodes in which a releases b and c, and both release d. The tests compare the counts of b, c
// and d; a has no predecessor and is the one dispatched.
class diamond : public ::testing::Test {
protected:
    void connect() {
        a->add_dependant(b);
        a->add_dependant(c);
        b->add_dependant(d);
        c->add_dependant(d);
    }

    std::vector<std::int32_t> counts() const {
        return {b->pending_count(), c->pending_count(), d->pending_count()};
    }

    // Runs a batch by hand: whatever is pushed runs next.
    void run_batch() {
        recording_sink sink;
        a->dispatch(sink);
        // Goes by index because run() pushes into the same vector, which would invalidate
        // iterators. The run of a adds b and c, b lowers d from 2 to 1, and c lowers it to 0 and
        // adds d, which makes 4 in all.
        for (std::size_t i = 0; i < sink.pushes.size(); ++i) {
            sink.pushes[i]->run();
        }
        ran = sink.pushes.size();
    }

    std::shared_ptr<graph_node> a = make_node(), b = make_node(), c = make_node(),
                                d = make_node();
    std::size_t ran = 0;
    // The counts of b, c and d before a batch: b and c each wait for a, and d for both b and c.
    const std::vector<std::int32_t> armed{1, 1, 2};
};

TEST_F(diamond, counts_through_batches_and_both_ways_of_re_arming) {
    // Connecting alone arms the graph, so the first batch needs no mark().
    connect();
    EXPECT_EQ(counts(), armed);
    run_batch();
    EXPECT_EQ(ran, 4u);
    EXPECT_EQ(counts(), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_FALSE(d->marked());

    // Re-arms the finished graph with its edges unchanged. d is reached through both b and c and
    // must get one count for each edge, 2 in all.
    a->mark();
    EXPECT_EQ(counts(), armed);
    run_batch();
    EXPECT_EQ(ran, 4u);

    // Rebuilding: clearing takes each edge's count off, the new edges count once, and mark
    // adds the count of every edge below the nodes that ran.
    for (auto& node : {a, b, c, d}) {
        node->clear_dependants();
    }
    // The counts of b, c and d go from 0, 0, 0 to -1, -1, -2 by clearing and back to 0, 0, 0 by
    // connecting; only mark() then brings them to 1, 1, 2.
    connect();
    a->mark();
    EXPECT_EQ(counts(), armed);
    run_batch();
    EXPECT_EQ(ran, 4u);
}

TEST(dispatching, a_node_not_owned_by_a_shared_pointer_cannot_be_dispatched) {
    recording_sink sink;
    graph_node loose;
    // Dispatching needs a shared pointer to the node itself, which an object on the stack cannot
    // give.
    EXPECT_THROW(loose.dispatch(sink), std::bad_weak_ptr);
}

TEST(run_batch, a_batch_run_by_workers_ends_when_the_main_thread_has_run_the_exit_task) {
    graphics::concurrency_tools tools(3);
    bool loop = true;
    std::atomic<int> on_main{0};
    std::atomic<int> ran{0};
    auto exit = make_exit(loop);
    std::vector<std::shared_ptr<dispatching_task>> roots;
    const auto main_id = std::this_thread::get_id();
    // Two nodes each are pinned to workers 1 and 2, so none may run on the main thread, while the
    // exit task waits for all four.
    for (std::size_t worker : {1, 2, 1, 2}) {
        auto node = std::make_shared<graph_node>(
            [&] {
                ++ran;
                on_main += std::this_thread::get_id() == main_id;
            },
            0, true, worker);
        node->add_dependant(exit);
        roots.push_back(node);
    }
    run_batch(tools, roots, loop);
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(on_main, 0);
    EXPECT_EQ(exit->pending_count(), 0);
    EXPECT_FALSE(exit->marked());
    // The flag has to be true again after the batch, because the next batch is given the same one.
    EXPECT_TRUE(loop);
    EXPECT_EQ(tools.sink().pending_count(), 0u);
}

// Back-to-back batches of a small graph, re-armed in place or rebuilt, with both levels and
// the exit task pinned to the main thread. Each middle node releases one more node after the
// exit task, so workers are still inside the graph when the exit task has run: re-arming
// then, before they are done, races on the graph's vectors and counts.
TEST(run_batch, stress_many_batches_each_task_once_per_batch) {
    constexpr int k_batches = 10000;
    constexpr int k_middle = 6;
    graphics::concurrency_tools tools(4);
    bool loop = true;
    std::atomic<int> runs{0};
    auto exit = make_exit(loop);
    auto counted = [&](int priority) {
        return std::make_shared<graph_node>([&] { ++runs; }, priority);
    };
    auto root = counted(1);
    std::vector<std::shared_ptr<graph_node>> middle;
    std::vector<std::shared_ptr<graph_node>> late;
    for (int i = 0; i < k_middle; ++i) {
        middle.push_back(counted(i % 2));
        late.push_back(counted(0));
    }
    auto connect = [&] {
        for (int i = 0; i < k_middle; ++i) {
            root->add_dependant(middle[i]);
            middle[i]->add_dependant(exit);
            middle[i]->add_dependant(late[i]);
        }
    };
    connect();
    const std::shared_ptr<dispatching_task> roots[] = {root};
    for (int batch = 0; batch < k_batches; ++batch) {
        // Batches 3, 6, 9 and so on rebuild the edges, the others keep them. Only the root and the
        // middle nodes have dependants to clear.
        if (batch > 0 && batch % 3 == 0) {
            root->clear_dependants();
            for (auto& node : middle) {
                node->clear_dependants();
            }
            connect();
        }
        // In batch 0 the edges are freshly counted and nothing has run, so marking must add
        // nothing and the exit count stays 6. After a plain batch it goes from 0 to 6, and after a
        // rebuild from 0 to -6, to 0 and then to 6.
        root->mark();
        ASSERT_EQ(exit->pending_count(), k_middle) << batch;
        run_batch(tools, roots, loop);
    }
    // Each batch counts the root, 6 middle and 6 late nodes, 13 runs, so 130000 in all. The exit
    // task does not count itself.
    EXPECT_EQ(runs, k_batches * (1 + 2 * k_middle));
    EXPECT_EQ(tools.sink().pending_count(), 0u);
}

TEST(run_batch, a_failed_worker_task_fails_this_batch_and_every_later_one) {
    graphics::concurrency_tools tools(2);
    bool loop = true;
    auto exit = make_exit(loop);
    auto failing = std::make_shared<graph_node>(
        [] { throw std::runtime_error("recording failed"); }, 0, true, 1);
    failing->add_dependant(exit);
    const std::shared_ptr<dispatching_task> roots[] = {failing};
    // The second round neither marks nor rebuilds the graph: it must report the same error again
    // instead of waiting for an exit task that was never released.
    for (int batch = 0; batch < 2; ++batch) {
        try {
            run_batch(tools, roots, loop);
            FAIL() << "batch " << batch << " reported success";
        } catch (const exceptions::any_error& e) {
            // The text puts the type of the worker's exception before its message.
            EXPECT_STREQ(e.what(), "std::runtime_error: recording failed");
        }
        EXPECT_EQ(tools.sink().pending_count(), 0u);
        EXPECT_TRUE(loop);
    }
}

TEST(run_batch, a_main_thread_failure_leaves_only_after_the_workers_are_done) {
    graphics::concurrency_tools tools(3);
    bool loop = true;
    auto exit = make_exit(loop);
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    auto slow = std::make_shared<graph_node>(
        [&] {
            // Holds the worker until the failing task has begun on the main thread, so `finished`
            // can be true after the throw only if run_batch waited for this node.
            while (!release) {
                std::this_thread::yield();
            }
            finished = true;
        },
        0, true, 1);
    auto failing = std::make_shared<graph_node>(
        [&] {
            release = true;
            throw std::runtime_error("main failed");
        },
        0, true, 0);
    // Two edges give the exit task a count of 2; the slow node takes one off and the failing node
    // none.
    slow->add_dependant(exit);
    failing->add_dependant(exit);
    const std::shared_ptr<dispatching_task> roots[] = {slow, failing};
    EXPECT_THROW(run_batch(tools, roots, loop), std::runtime_error);
    EXPECT_TRUE(finished);
    EXPECT_EQ(tools.sink().pending_count(), 0u);
    EXPECT_FALSE(tools.sink().stopped());
    // The failed node never released the exit task, which still waits for it.
    EXPECT_EQ(exit->pending_count(), 1);
}

} // namespace
} // namespace vyre::concurrent
