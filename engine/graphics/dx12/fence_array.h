#pragma once
// One fence per frame in flight on the device's queue: the presenter signals the current
// one after each frame and waits for it before the frame that reuses it.
#include <cstdint>
#include <vector>

#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

class fence_array {
public:
    struct pair {
        win32::com_ptr<win32::ID3D12Fence> fence;
        // 32-bit, as the presenter signals them; fresh fences start at 1000, reached.
        std::uint32_t value = 1000;
    };

    // Keeps the queue and makes `count` fences; the current index stays.
    void initialize(win32::ID3D12Device* device, win32::ID3D12CommandQueue* queue, unsigned count);

    pair& current() { return m_pairs[m_current]; }
    void advance() { m_current = (m_current + 1) % static_cast<std::uint32_t>(m_pairs.size()); }
    std::uint32_t current_index() const { return m_current; }
    std::size_t size() const { return m_pairs.size(); }
    win32::ID3D12CommandQueue* queue() const { return m_queue.get(); }

private:
    win32::com_ptr<win32::ID3D12CommandQueue> m_queue;
    std::uint32_t m_current = 0;
    std::vector<pair> m_pairs;
};

} // namespace vyre::graphics::dx12
