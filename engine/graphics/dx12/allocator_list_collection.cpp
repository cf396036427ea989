/*
 * Runs a ring of command allocators, lists and fences so that recording can go on while the GPU
 * still works on earlier lists. A cycle is wait_for_command_list(), recording, Close() by the
 * caller, then hand_over(), which moves to the next pair. execute_and_wait() instead submits and
 * waits in place and leaves the same pair open again. Each pair's fence_value is the value its
 * fence must reach before its allocator may be reset.
 */
#include "engine/graphics/dx12/allocator_list_collection.h"

#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/native_utility.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "allocator_list_collection";

} // namespace

// The count must be at least 1, since the other methods index the current pair and hand_over()
// divides by the size.
void allocator_list_collection::initialize(win32::ID3D12Device* device, std::uint64_t count) {
    using namespace win32;
    m_current = 0;
    m_pairs.clear();
    m_pairs.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        pair pair;
        VYRE_DX12_CHECK(device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                                       IID_PPV_ARGS(pair.command_allocator.receive())),
                        "device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT, "
                        "IID_PPV_ARGS(pair.command_allocator.receive()))");
        VYRE_DX12_CHECK(device->CreateCommandList(0x1, D3D12_COMMAND_LIST_TYPE_DIRECT, pair.command_allocator.get(),
                                                  nullptr, IID_PPV_ARGS(pair.command_list.receive())),
                        "device->CreateCommandList(0x1, D3D12_COMMAND_LIST_TYPE_DIRECT, "
                        "pair.command_allocator.get(), nullptr, IID_PPV_ARGS(pair.command_list.receive()))");
        VYRE_DX12_CHECK(device->CreateFence(1000, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(pair.fence.receive())),
                        "device->CreateFence(1000, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(pair.fence.receive()))");
        // Direct3D 12 creates a list in the recording state, while reset_current() needs it
        // closed, so it is closed here.
        VYRE_DX12_CHECK(pair.command_list->Close(), "pair.command_list->Close()");
        m_pairs.push_back(std::move(pair));
    }
}

void allocator_list_collection::reset_current() {
    // The allocator goes first: it can't be reset while a list is recording into it, and resetting
    // the list starts recording again. The GPU must also have finished the allocator's commands,
    // hence the fence wait in both callers.
    VYRE_DX12_CHECK(m_pairs[m_current].command_allocator->Reset(), "m_pairs[current].command_allocator->Reset()");
    VYRE_DX12_CHECK(m_pairs[m_current].command_list->Reset(m_pairs[m_current].command_allocator.get(), nullptr),
                    "m_pairs[current].command_list->Reset(m_pairs[current].command_allocator.get(), nullptr)");
}

win32::ID3D12GraphicsCommandList* allocator_list_collection::wait_for_command_list() {
    pair& current = m_pairs[m_current];
    wait_for_fence(current.fence.get(), current.fence_value, nullptr);
    reset_current();
    return current.command_list.get();
}

void allocator_list_collection::execute_and_wait(win32::ID3D12CommandQueue* queue) {
    pair& current = m_pairs[m_current];
    win32::ID3D12CommandList* lists[] = {current.command_list.get()};
    queue->ExecuteCommandLists(1, lists);
    ++current.fence_value;
    // The queue signals after the list has run, so reaching this value means the list is finished.
    queue->Signal(current.fence.get(), current.fence_value);
    wait_for_fence(current.fence.get(), current.fence_value, nullptr);
    reset_current();
}

executed_command_list allocator_list_collection::hand_over() {
    pair& current = m_pairs[m_current];
    // No Signal is issued here. Whoever submits the list must signal this value, or the wait for
    // this pair won't end when the ring returns to it. In a ring of 3, the first hand-over carries
    // 1001 and index 2 wraps to 0.
    ++current.fence_value;
    executed_command_list executed{current.command_list, current.fence, current.fence_value};
    m_current = (m_current + 1) % m_pairs.size();
    return executed;
}

} // namespace vyre::graphics::dx12
