/*
 * Creates a descriptor heap and hands out its slots as plain indices, which cpu() and gpu() turn
 * into handles. Fresh slots come from a counter through allocate(); acquire() first reuses slots
 * given back by release(). rewind() resets only the counter and not the free list, so a heap
 * should use either rewinding or releasing, not both.
 */
#include "engine/graphics/dx12/descriptor_heap.h"

#include "engine/graphics/dx12/dx12_error.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "descriptor_heap";

const char* heap_name(win32::D3D12_DESCRIPTOR_HEAP_TYPE type) {
    switch (type) {
    case win32::D3D12_DESCRIPTOR_HEAP_TYPE_RTV: return "RTV";
    case win32::D3D12_DESCRIPTOR_HEAP_TYPE_DSV: return "DSV";
    case win32::D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER: return "Sampler";
    default: return "CBV_SRV_UAV";
    }
}

} // namespace

win32::HRESULT descriptor_heap::create(win32::ID3D12Device* device, win32::D3D12_DESCRIPTOR_HEAP_TYPE type,
                                       std::uint32_t count, bool shader_visible) {
    m_heap.reset();
    m_desc = {type, count, shader_visible ? win32::D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE : 0u, 0};
    const win32::HRESULT result = device->CreateDescriptorHeap(&m_desc, IID_PPV_ARGS(m_heap.receive()));
    if (result != win32::S_OK) return result;
    m_cpu_start = m_heap->GetCPUDescriptorHandleForHeapStart();
    // Only shader-visible heaps have a GPU address; for others the start stays 0 and gpu() gives
    // no usable handle.
    m_gpu_start = shader_visible ? m_heap->GetGPUDescriptorHandleForHeapStart() : win32::D3D12_GPU_DESCRIPTOR_HANDLE{0};
    m_increment = device->GetDescriptorHandleIncrementSize(type);
    m_counter = 0;
    m_free.clear();
    return result;
}

win32::D3D12_CPU_DESCRIPTOR_HANDLE descriptor_heap::cpu(std::uint32_t slot) const {
    // The slot is widened before multiplying to avoid 32-bit overflow. With an increment of 32,
    // slot 3 lies 96 bytes past the start.
    return {m_cpu_start.ptr + win32::SIZE_T{slot} * m_increment};
}

win32::D3D12_GPU_DESCRIPTOR_HANDLE descriptor_heap::gpu(std::uint32_t slot) const {
    return {m_gpu_start.ptr + win32::UINT64{slot} * m_increment};
}

void descriptor_heap::full() const {
    VYRE_DX12_FAIL(std::string(heap_name(m_desc.Type)) + " descriptor heap full");
}

std::uint32_t descriptor_heap::allocate(std::uint32_t count) {
    // Subtracting avoids the overflow that m_counter + count could have. With 8 slots and 6 used,
    // a request for 3 exceeds the 2 left and throws, leaving the counter as it was.
    if (count > m_desc.NumDescriptors - m_counter) full();
    const std::uint32_t first = m_counter;
    m_counter += count;
    return first;
}

std::uint32_t descriptor_heap::acquire() {
    if (m_free.empty()) return allocate();
    const std::uint32_t slot = m_free.back();
    m_free.pop_back();
    return slot;
}

// Each slot may be released once per acquire; a duplicate entry would give it to two views.
void descriptor_heap::release(std::uint32_t slot) { m_free.push_back(slot); }

} // namespace vyre::graphics::dx12
