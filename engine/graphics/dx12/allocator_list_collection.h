#pragma once
// A ring of {fence value, fence, command allocator, command list}: the device list's ring
// and every context's. A pair is reused only after its fence has reached the value its
// last hand-over signalled; fresh pairs start at 1000, the fence's own start, so they count
// as finished.
#include <cstdint>
#include <vector>

#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

// A closed list handed over for the next submission, with the Signal that follows it.
// Holds references, so the context that handed it over may go first.
struct executed_command_list {
    win32::com_ptr<win32::ID3D12GraphicsCommandList> list;
    win32::com_ptr<win32::ID3D12Fence> fence;
    win32::UINT64 value = 0;
};

class allocator_list_collection {
public:
    struct pair {
        win32::UINT64 fence_value = 1000;
        win32::com_ptr<win32::ID3D12Fence> fence;
        win32::com_ptr<win32::ID3D12CommandAllocator> command_allocator;
        win32::com_ptr<win32::ID3D12GraphicsCommandList> command_list;
    };

    // `count` pairs, each list created and closed; the current index is 0.
    void initialize(win32::ID3D12Device* device, std::uint64_t count);
    // Waits for the current pair's last value, resets its allocator and list and returns
    // the open list; the index stays.
    win32::ID3D12GraphicsCommandList* wait_for_command_list();
    // The current pair's closed list: executes it alone, signals, waits, reopens it.
    void execute_and_wait(win32::ID3D12CommandQueue* queue);
    // The current pair's closed list with its next fence value; the index moves on.
    executed_command_list hand_over();

    std::uint64_t current_index() const { return m_current; }
    std::size_t size() const { return m_pairs.size(); }
    const pair& at(std::size_t index) const { return m_pairs[index]; }

private:
    void reset_current();

    std::uint64_t m_current = 0;
    std::vector<pair> m_pairs;
};

} // namespace vyre::graphics::dx12
