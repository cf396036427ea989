/*
 * Checks when retired nodes are reclaimed: a node waits in the record of the thread that retired
 * it until a scan finds no hazard slot pointing at it. Nodes still guarded when their thread ends
 * become orphans, held outside any single record. The tests share the main thread's record, so the
 * fixture first scans away leftovers and requires an empty retired list.
 */
#include "engine/concurrent/thread_data.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/concurrent/thread.h"
#include "tests/engine/concurrent/test_support.h"

namespace vyre::concurrent {
namespace {

class thread_data_test : public ::testing::Test {
protected:
    void SetUp() override {
        record.scan(thread_data::k_node_class);
        ASSERT_EQ(record.retired_count(thread_data::k_node_class), 0u);
    }

    thread_data& record = thread_data::current();
};

TEST_F(thread_data_test, the_256th_retire_runs_one_scan_that_reclaims_unguarded_nodes) {
    // The scan counter runs on across tests, so the test compares against its value here.
    const auto scans = record.scans();
    for (int i = 0; i < 255; ++i) {
        retire(allocate_node());
    }
    EXPECT_EQ(record.scans(), scans);
    EXPECT_EQ(record.retired_count(thread_data::k_node_class), 255u);
    retire(allocate_node());
    EXPECT_EQ(record.scans(), scans + 1);
    EXPECT_EQ(record.retired_count(thread_data::k_node_class), 0u);
}

TEST_F(thread_data_test, a_guarded_node_survives_scans_until_its_slot_is_cleared) {
    void* guarded = allocate_node();
    record.hazard(2).store(guarded);
    retire(guarded);
    record.scan(thread_data::k_node_class);
    EXPECT_EQ(record.retired_count(thread_data::k_node_class), 1u);
    record.hazard(2).store(nullptr);
    record.scan(thread_data::k_node_class);
    EXPECT_EQ(record.retired_count(thread_data::k_node_class), 0u);
}

void run_engine_thread(std::function<void()> body) {
    thread worker(testing::make_front(std::move(body)), "worker");
    worker.start();
    worker.join();
}

// A worker that ends while the main thread still reads a node the worker retired: the node
// must outlive the worker's record and be freed by the next record that ends.
TEST_F(thread_data_test, a_node_still_guarded_when_its_thread_ends_is_freed_by_the_next_to_end) {
    ASSERT_EQ(thread_data::orphan_count(), 0u);
    void* guarded = allocate_node();
    record.hazard(2).store(guarded);
    // The worker retires the node into its own record while slot 2 of the main thread still guards
    // it.
    run_engine_thread([guarded] { retire(guarded); });
    EXPECT_EQ(thread_data::orphan_count(), 1u);
    record.hazard(2).store(nullptr);
    run_engine_thread([] {});
    EXPECT_EQ(thread_data::orphan_count(), 0u);
}

TEST_F(thread_data_test, the_free_list_keeps_at_most_its_limit) {
    if (thread_data::k_free_list_limit == 0) {
        GTEST_SKIP() << "sanitizer builds free reclaimed nodes at once";
    }
    std::vector<void*> nodes;
    for (int i = 0; i < 3000; ++i) {
        // Allocating everything before the first retire keeps 3000 nodes alive at once;
        // alternating the two would reuse reclaimed nodes and never pass the limit.
        nodes.push_back(allocate_node());
    }
    for (void* node : nodes) {
        retire(node);
    }
    // Retiring 3000 nodes triggers 11 scans, one per 256, and leaves 184 nodes for this one.
    record.scan(thread_data::k_node_class);
    EXPECT_EQ(record.free_count(thread_data::k_node_class), 2048u);
}

} // namespace
} // namespace vyre::concurrent
