#pragma once
// One of the device's descriptor heaps and how its slots are handed out: a running counter
// that only a rewind sets back (the shader-visible heaps), or a free list that views give
// their slot back to (render-target and depth-stencil heaps, which hold views that outlive
// a stage). Running out throws dx12_error naming the heap.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

class descriptor_heap {
public:
    // E_* from CreateDescriptorHeap; the caller throws.
    win32::HRESULT create(win32::ID3D12Device* device, win32::D3D12_DESCRIPTOR_HEAP_TYPE type,
                          std::uint32_t count, bool shader_visible = false);

    win32::ID3D12DescriptorHeap* native() const { return m_heap.get(); }
    std::uint32_t size() const { return m_desc.NumDescriptors; }
    std::uint32_t increment() const { return m_increment; }
    std::uint32_t used() const { return m_counter; }
    win32::D3D12_CPU_DESCRIPTOR_HANDLE cpu(std::uint32_t slot) const;
    win32::D3D12_GPU_DESCRIPTOR_HANDLE gpu(std::uint32_t slot) const;
    win32::D3D12_GPU_DESCRIPTOR_HANDLE gpu_start() const { return m_gpu_start; }

    // The first of `count` consecutive fresh slots.
    std::uint32_t allocate(std::uint32_t count = 1);
    // A freed slot, or a fresh one.
    std::uint32_t acquire();
    void release(std::uint32_t slot);
    void rewind() { m_counter = 0; }

private:
    [[noreturn]] void full() const;

    win32::com_ptr<win32::ID3D12DescriptorHeap> m_heap;
    win32::D3D12_DESCRIPTOR_HEAP_DESC m_desc{};
    win32::D3D12_CPU_DESCRIPTOR_HANDLE m_cpu_start{};
    win32::D3D12_GPU_DESCRIPTOR_HANDLE m_gpu_start{};
    std::uint32_t m_increment = 0;
    std::uint32_t m_counter = 0;
    std::vector<std::uint32_t> m_free;
};

} // namespace vyre::graphics::dx12
