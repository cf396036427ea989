/*
 * Checks how fences, events and the queue's execution modes work together. A synchronous queue
 * finishes a signal inside the call, a manual one holds items until the test releases them, and a
 * threaded one completes them without the test stepping it. Fences from the fixture start at 1000,
 * so the tests signal from 1001 upwards. Waits are set up with SetEventOnCompletion, which also
 * detects values that no queued signal can reach.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/events.h"
#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using timeline = layer_test;

// Creates an unnamed auto-reset event that starts unset. A successful wait clears it, which lets a
// test use one event for several values.
HANDLE new_event() { return CreateEventExW(nullptr, nullptr, 0, 0x1F0003); }

TEST_F(timeline, a_synchronous_queue_completes_a_signal_at_once) {
    const com_ptr<ID3D12Fence> frame = fence();
    EXPECT_EQ(frame->GetCompletedValue(), 1000u);
    ASSERT_EQ(queue->Signal(frame.get(), 1001), S_OK);
    EXPECT_EQ(frame->GetCompletedValue(), 1001u);
    EXPECT_EQ(observer->counters().signals.load(), 1u);
}

TEST_F(timeline, a_manual_queue_holds_items_until_released) {
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    const com_ptr<ID3D12Fence> frame = fence();
    for (UINT64 v = 1001; v <= 1003; ++v) queue->Signal(frame.get(), v);
    EXPECT_EQ(frame->GetCompletedValue(), 1000u);
    // Three signals are pending. One step completes 1001, run_until then drains 1002 and 1003, and
    // a request for 1004 returns false because nothing is left to run.
    EXPECT_EQ(d3d12_test::pending_items(queue.get()), 3u);
    EXPECT_EQ(d3d12_test::step(queue.get(), 1), 1u);
    EXPECT_EQ(frame->GetCompletedValue(), 1001u);
    EXPECT_TRUE(d3d12_test::run_until(queue.get(), frame.get(), 1003));
    EXPECT_EQ(d3d12_test::pending_items(queue.get()), 0u);
    EXPECT_FALSE(d3d12_test::run_until(queue.get(), frame.get(), 1004));
}

TEST_F(timeline, an_event_is_set_when_its_value_is_reached) {
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    const com_ptr<ID3D12Fence> frame = fence();
    HANDLE reached = new_event();
    // The fence already stands at 1000, so the event is set at once; the wait below also resets it
    // for the next round.
    ASSERT_EQ(frame->SetEventOnCompletion(1000, reached), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(reached, 0, FALSE), WAIT_OBJECT_0);
    // The signal is queued before the event is registered, since a value with no signal on its way
    // is refused. It jumps from 1000 to 1002, showing that an event for 1001 fires when the fence
    // passes its value without stopping on it.
    queue->Signal(frame.get(), 1002);
    ASSERT_EQ(frame->SetEventOnCompletion(1001, reached), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(reached, 0, FALSE), WAIT_TIMEOUT);
    d3d12_test::run_all(queue.get());
    EXPECT_EQ(WaitForSingleObjectEx(reached, 0, FALSE), WAIT_OBJECT_0);
    CloseHandle(reached);
}

TEST_F(timeline, the_wait_hook_sees_a_blocking_wait_and_can_release_it) {
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    const com_ptr<ID3D12Fence> frame = fence();
    queue->Signal(frame.get(), 1001);
    std::vector<UINT64> seen;
    d3d12_test::set_wait_hook([&](ID3D12Fence* waited, UINT64 value) {
        EXPECT_EQ(waited, frame.get());
        seen.push_back(value);
        // Nothing else releases this manual queue, so without this call the infinite wait below
        // would never return. The hook runs the queue just far enough for the awaited value.
        d3d12_test::run_until(queue.get(), waited, value);
    });
    HANDLE reached = new_event();
    ASSERT_EQ(frame->SetEventOnCompletion(1001, reached), S_OK);
    EXPECT_EQ(WaitForSingleObject(reached, INFINITE), WAIT_OBJECT_0);
    // One blocking wait must reach the hook once, with the value the event was registered for.
    EXPECT_EQ(seen, std::vector<UINT64>{1001});
    EXPECT_EQ(observer->counters().waits.load(), 1u);
    CloseHandle(reached);
}

TEST_F(timeline, a_wait_no_queued_signal_can_reach_is_reported) {
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    const com_ptr<ID3D12Fence> frame = fence();
    // The highest queued value is 1001, so 1002 is out of reach. Manual mode keeps that signal
    // pending while the check is made.
    queue->Signal(frame.get(), 1001);
    HANDLE reached = new_event();
    EXPECT_EQ(frame->SetEventOnCompletion(1002, reached), E_FAIL);
    EXPECT_TRUE(took("FENCE_WAIT_NEVER_COMPLETES"));
    // A null event would block: the same report instead.
    EXPECT_EQ(frame->SetEventOnCompletion(1002, nullptr), E_FAIL);
    EXPECT_TRUE(took("FENCE_WAIT_NEVER_COMPLETES"));
    CloseHandle(reached);
}

TEST_F(timeline, the_queue_thread_completes_work_another_thread_waits_for) {
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::threaded);
    const com_ptr<ID3D12Fence> frame = fence();
    const com_ptr<ID3D12Resource> source = buffer(256, D3D12_HEAP_TYPE_UPLOAD);
    const com_ptr<ID3D12Resource> target = buffer(256);
    std::thread waiter([&] {
        for (UINT64 v = 1001; v <= 1020; ++v) {
            // The recorder lives until the end of the loop body, after the wait, so its list is
            // not let go while the queue may still be executing it.
            const recorder commands = open_list();
            commands->CopyBufferRegion(target.get(), 0, source.get(), 0, 256);
            execute(commands);
            queue->Signal(frame.get(), v);
            HANDLE reached = new_event();
            // An ASSERT inside the lambda leaves only the lambda; the checks after the join still
            // run and show how far it got.
            ASSERT_EQ(frame->SetEventOnCompletion(v, reached), S_OK);
            ASSERT_EQ(WaitForSingleObject(reached, INFINITE), WAIT_OBJECT_0);
            CloseHandle(reached);
        }
    });
    // Joining first guarantees that all the submissions are finished before the totals are read:
    // values 1001 to 1020 make 20 lists.
    waiter.join();
    EXPECT_EQ(frame->GetCompletedValue(), 1020u);
    EXPECT_EQ(observer->counters().lists_executed.load(), 20u);
}

TEST_F(timeline, the_log_shows_batches_and_signals_in_order) {
    d3d12_test::enable_queue_log(queue.get(), true);
    const com_ptr<ID3D12Fence> frame = fence();
    const recorder first = open_list();
    const recorder second = open_list();
    first->DrawInstanced(3, 1, 0, 0);
    ASSERT_EQ(first->Close(), S_OK);
    ASSERT_EQ(second->Close(), S_OK);
    // The lists are submitted in the opposite order to their recording, so the log can only match
    // if it follows submission order.
    ID3D12CommandList* lists[] = {second.list.get(), first.list.get()};
    queue->ExecuteCommandLists(2, lists);
    queue->Signal(frame.get(), 1001);
    take_messages();  // the draw without a pipeline state
    using kind = d3d12_test::queue_event::kind;
    const std::vector<d3d12_test::queue_event> events = d3d12_test::take_queue_log(queue.get());
    // The five entries are the batch, the second list, the first list, the draw inside it and the
    // signal. A draw is logged after the entry of the list that contains it.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].what, kind::batch);
    EXPECT_EQ(events[0].size, 2u);
    EXPECT_EQ(events[1].list, d3d12_test::list_id(second.list.get()));
    EXPECT_EQ(events[2].list, d3d12_test::list_id(first.list.get()));
    EXPECT_EQ(events[3].what, kind::draw);
    EXPECT_EQ(events[4].what, kind::signal);
    EXPECT_EQ(events[4].value, 1001u);
}

} // namespace
} // namespace win32::testing
