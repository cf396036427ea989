/*
 * Exercises the recording side of Direct3D 12 through the layer: the open and closed states of a
 * command list, its hold on an allocator, and the checks made as calls are recorded. Recording
 * calls return nothing, so a bad one shows up as a message of the layer and later as a failed
 * Close. Tests that provoke a message take it with took, because the fixture's TearDown turns
 * leftovers into failures. The last tests look at allocator memory and at the log of recorded
 * calls.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using command_lists = layer_test;

TEST_F(command_lists, a_list_is_created_open_and_closes_once) {
    const recorder commands = open_list();
    EXPECT_EQ(commands->Close(), S_OK);
    // Creation left the list open, so the first Close succeeded; a second one finds it closed
    // already and adds a message that has to be taken.
    EXPECT_EQ(commands->Close(), E_FAIL);
    EXPECT_TRUE(took("COMMAND_LIST_CLOSED"));
}

TEST_F(command_lists, reset_needs_a_closed_list_and_a_free_allocator) {
    const recorder first = open_list();
    // The failed Reset leaves the first list open on its allocator, and the steps below depend on
    // that.
    EXPECT_EQ(first->Reset(first.allocator.get(), nullptr), E_FAIL);
    EXPECT_TRUE(took("COMMAND_LIST_RESET_OPEN"));
    const recorder second = open_list();
    // Closing the second list rules out its own state as the reason for the next failure; only the
    // allocator is left to blame.
    ASSERT_EQ(second->Close(), S_OK);
    // The first list is still open on its allocator.
    EXPECT_EQ(second->Reset(first.allocator.get(), nullptr), E_INVALIDARG);
    EXPECT_TRUE(took("COMMAND_LIST_OPEN_ALLOCATOR"));
    // An allocator cannot be reset either while a list is still recording into it.
    EXPECT_EQ(first.allocator->Reset(), E_FAIL);
    EXPECT_TRUE(took("COMMAND_ALLOCATOR_SYNC"));
    // Closing the first list frees its allocator, so both calls refused above now succeed. The
    // second list moves to it from the allocator it was created with.
    ASSERT_EQ(first->Close(), S_OK);
    EXPECT_EQ(first.allocator->Reset(), S_OK);
    EXPECT_EQ(second->Reset(first.allocator.get(), nullptr), S_OK);
    EXPECT_EQ(second->Close(), S_OK);
}

TEST_F(command_lists, a_call_in_error_fails_the_close_and_the_execution) {
    const com_ptr<ID3D12Resource> target = texture(8, 8);
    const recorder commands = open_list();
    const D3D12_RESOURCE_BARRIER combined = transition(target.get(), 0, 0xC4);
    // ResourceBarrier has no return value. The error is kept with the list and comes back from
    // Close as E_INVALIDARG.
    commands->ResourceBarrier(1, &combined);
    EXPECT_TRUE(took("RESOURCE_BARRIER_INVALID"));
    EXPECT_EQ(commands->Close(), E_INVALIDARG);
    ID3D12CommandList* lists[] = {commands.list.get()};
    // A list whose Close failed does not count as closed for execution: the queue reports it and
    // runs nothing, which the zero counter confirms.
    queue->ExecuteCommandLists(1, lists);
    EXPECT_TRUE(took("EXECUTECOMMANDLISTS_OPENCOMMANDLIST"));
    EXPECT_EQ(observer->counters().lists_executed.load(), 0u);
}

TEST_F(command_lists, record_time_checks) {
    const com_ptr<ID3D12Resource> target = texture(8, 8);
    const com_ptr<ID3D12Resource> upload = buffer(64, D3D12_HEAP_TYPE_UPLOAD);
    const com_ptr<ID3D12Resource> destination = buffer(64);
    const com_ptr<ID3D12RootSignature> root = engine_root_signature();
    // Table cases need two visible heaps of the same type, one to set and one to leave out, plus a
    // sampler heap that may be set beside either.
    const com_ptr<ID3D12DescriptorHeap> views = heap(0, 4, true);
    const com_ptr<ID3D12DescriptorHeap> other = heap(0, 4, true);
    const com_ptr<ID3D12DescriptorHeap> samplers = heap(1, 4, true);
    const com_ptr<ID3D12DescriptorHeap> hidden = heap(0, 4, false);
    const com_ptr<ID3D12DescriptorHeap> targets = heap(2, 1, false);
    // Each row breaks one rule and names the message it must raise. The copy would end at byte 32
    // + 64 = 96 of a 64-byte destination. The engine root signature has parameters 0 to 4, so
    // index 5 is out of range, and parameter 2 is a descriptor table that cannot take a CBV.
    const struct {
        const char* what;
        std::function<void(ID3D12GraphicsCommandList*)> call;
        const char* id;
    } cases[] = {
        {"same before and after", [&](auto* l) { auto b = transition(target.get(), 0x80, 0x80); l->ResourceBarrier(1, &b); },
         "RESOURCE_BARRIER_INVALID"},
        {"an upload buffer's state", [&](auto* l) { auto b = transition(upload.get(), 0xAC3, 0x400); l->ResourceBarrier(1, &b); },
         "RESOURCE_BARRIER_INVALID"},
        {"one subresource", [&](auto* l) { auto b = transition(target.get(), 0, 0x80); b.Transition.Subresource = 0; l->ResourceBarrier(1, &b); },
         "RESOURCE_BARRIER_INVALID"},
        {"DEPTH_WRITE without the flag", [&](auto* l) { auto b = transition(target.get(), 0, 0x10); l->ResourceBarrier(1, &b); },
         "RESOURCE_BARRIER_INVALID"},
        {"a copy past the end", [&](auto* l) { l->CopyBufferRegion(destination.get(), 32, upload.get(), 0, 64); },
         "COPYBUFFERREGION_INVALIDRANGE"},
        {"a root argument without a root signature", [&](auto* l) { l->SetGraphicsRootConstantBufferView(0, 0); },
         "SETROOT_NO_ROOT_SIGNATURE"},
        {"a CBV into a table parameter", [&](auto* l) { l->SetGraphicsRootSignature(root.get()); l->SetGraphicsRootConstantBufferView(2, 0); },
         "SETROOT_INVALID_PARAMETER"},
        {"root index past the count", [&](auto* l) { l->SetGraphicsRootSignature(root.get()); l->SetGraphicsRootConstantBufferView(5, 0); },
         "SETROOT_INVALID_PARAMETER"},
        {"a table in a heap not set", [&](auto* l) {
             ID3D12DescriptorHeap* set[] = {views.get(), samplers.get()};
             l->SetDescriptorHeaps(2, set);
             l->SetGraphicsRootSignature(root.get());
             // The handle is a valid one, but it belongs to a heap other than the two just set on
             // the list.
             l->SetGraphicsRootDescriptorTable(2, gpu_slot(other.get(), 0));
         }, "SETROOTDESCRIPTORTABLE_INVALID"},
        {"a table running past its heap", [&](auto* l) {
             ID3D12DescriptorHeap* set[] = {views.get(), samplers.get()};
             l->SetDescriptorHeaps(2, set);
             l->SetGraphicsRootSignature(root.get());
             // The table covers three descriptors, so starting at slot 2 it would need slots 2 to
             // 4 of a heap that ends at slot 3. Slot 1 is the last start that fits.
             l->SetGraphicsRootDescriptorTable(2, gpu_slot(views.get(), 2));
         }, "SETROOTDESCRIPTORTABLE_INVALID"},
        {"a hidden heap", [&](auto* l) { ID3D12DescriptorHeap* set[] = {hidden.get()}; l->SetDescriptorHeaps(1, set); },
         "SETDESCRIPTORHEAPS_INVALID"},
        {"two heaps of one type", [&](auto* l) { ID3D12DescriptorHeap* set[] = {views.get(), other.get()}; l->SetDescriptorHeaps(2, set); },
         "SETDESCRIPTORHEAPS_INVALID"},
        {"an unwritten render-target descriptor", [&](auto* l) { auto h = cpu_slot(targets.get(), 0); l->OMSetRenderTargets(1, &h, FALSE, nullptr); },
         "INVALID_DESCRIPTOR_HANDLE"},
        {"topology 9", [](auto* l) { l->IASetPrimitiveTopology(9); }, "SETPRIMITIVETOPOLOGY_INVALID"},
        {"no pipeline state", [](auto* l) { l->SetPipelineState(nullptr); }, "SETPIPELINESTATE_NULL"},
    };
    for (const auto& c : cases) {
        // Every case gets its own list, because one error makes the list's Close fail and would
        // blur the result of the next case.
        const recorder commands = open_list();
        c.call(commands.list.get());
        EXPECT_TRUE(took(c.id)) << c.what;
        EXPECT_EQ(commands->Close(), E_INVALIDARG) << c.what;
    }
}

TEST_F(command_lists, the_allocator_waits_for_pending_work_before_reset) {
    const recorder commands = open_list();
    // In manual mode submitted work stays pending until the test runs it, which gives the
    // allocator something to wait for. In the fixture's default synchronous mode the work would be
    // finished when execute returns.
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    execute(commands);
    EXPECT_EQ(commands.allocator->Reset(), E_FAIL);
    EXPECT_TRUE(took("COMMAND_ALLOCATOR_SYNC"));
    d3d12_test::run_all(queue.get());
    EXPECT_EQ(commands.allocator->Reset(), S_OK);
}

TEST_F(command_lists, recording_memory_is_reused_after_reset) {
    const recorder commands = open_list();
    const com_ptr<ID3D12RootSignature> root = engine_root_signature();
    std::size_t chunks = 0;
    for (int round = 0; round < 3; ++round) {
        commands->SetGraphicsRootSignature(root.get());
        // Enough calls to fill more than one chunk, as the check after the loop confirms; with a
        // single chunk, reuse could not be told from growth.
        for (int i = 0; i < 10000; ++i) commands->SetGraphicsRootConstantBufferView(0, 0);
        ASSERT_EQ(commands->Close(), S_OK);
        // The allocator goes first: the closed list lets it reset, and the list then reopens on
        // the emptied memory.
        ASSERT_EQ(commands.allocator->Reset(), S_OK);
        ASSERT_EQ(commands->Reset(commands.allocator.get(), nullptr), S_OK);
        // Counted after the reset, so a value above 1 also shows that the reset kept the chunks.
        // Rounds two and three must then fit into them without adding more.
        if (round == 0) chunks = d3d12_test::allocator_chunks(commands.allocator.get());
    }
    EXPECT_GT(chunks, 1u);
    EXPECT_EQ(d3d12_test::allocator_chunks(commands.allocator.get()), chunks);
    EXPECT_EQ(commands->Close(), S_OK);
}

TEST_F(command_lists, the_call_log_names_each_call) {
    observer->enable_call_log(true);
    const com_ptr<ID3D12RootSignature> root = engine_root_signature();
    const recorder commands = open_list();
    commands->SetGraphicsRootSignature(root.get());
    commands->SetGraphicsRootConstantBufferView(4, 0);
    commands->DrawIndexedInstanced(6, 1, 0, 0, 0);
    // The log is taken before Close, so Close is not in it. For the root constant buffer call the
    // entry carries the root index, here 4; the draw's arguments are left out.
    EXPECT_EQ(d3d12_test::take_call_log(commands.list.get()),
              (std::vector<std::string>{"SetGraphicsRootSignature", "SetGraphicsRootConstantBufferView(4)",
                                        "DrawIndexedInstanced"}));
    EXPECT_EQ(commands->Close(), S_OK);
}

} // namespace
} // namespace win32::testing
