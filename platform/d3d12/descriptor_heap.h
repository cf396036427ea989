#pragma once
// Descriptor heaps and the descriptors they hold. Handles are encoded, not host pointers:
// a CPU handle is (heap id << 32) | (slot x increment), a GPU handle the same under a tag
// bit, so every handle decodes in O(1) to a heap and a bounds-checked slot, and a handle
// made with another heap type's increment lands misaligned and is reported.
#include <memory>

#include "platform/d3d12/device_child.h"
#include "platform/d3d12/resource.h"

namespace win32::d3d12 {

enum class descriptor_kind : UINT { empty, render_target, depth_stencil, shader_resource, sampler };

union descriptor_view {
    D3D12_RENDER_TARGET_VIEW_DESC render_target;
    D3D12_DEPTH_STENCIL_VIEW_DESC depth_stencil;
    D3D12_SHADER_RESOURCE_VIEW_DESC shader_resource;
    D3D12_SAMPLER_DESC sampler;
};

// What a descriptor write copied: the view as given (or the default view when none was),
// with its resolved ranges, and the resource by pointer and id (the id tells whether the
// resource still lives; descriptors hold no reference, as on hardware).
struct descriptor {
    descriptor_kind kind = descriptor_kind::empty;
    bool has_desc = false;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    UINT dimension = 0;
    UINT flags = 0;
    UINT first_mip = 0;
    UINT mips = 0;
    UINT first_slice = 0;
    UINT slices = 0;
    resource* target = nullptr;
    UINT64 target_id = 0;
    descriptor_view view;
};

inline constexpr UINT64 gpu_handle_tag = UINT64{1} << 62;

UINT descriptor_increment(D3D12_DESCRIPTOR_HEAP_TYPE type);

class descriptor_heap final : public device_child<ID3D12DescriptorHeap> {
public:
    descriptor_heap(std::shared_ptr<device_state> state, const D3D12_DESCRIPTOR_HEAP_DESC& desc);
    ~descriptor_heap() override;
    // E_OUTOFMEMORY when the storage or a heap id cannot be had.
    HRESULT allocate();

    D3D12_DESCRIPTOR_HEAP_DESC GetDesc() override { return m_desc; }
    D3D12_CPU_DESCRIPTOR_HANDLE GetCPUDescriptorHandleForHeapStart() override;
    D3D12_GPU_DESCRIPTOR_HANDLE GetGPUDescriptorHandleForHeapStart() override;

    UINT id() const { return m_id; }
    D3D12_DESCRIPTOR_HEAP_TYPE type() const { return m_desc.Type; }
    bool shader_visible() const { return (m_desc.Flags & D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE) != 0; }
    UINT size() const { return m_desc.NumDescriptors; }
    UINT increment() const { return m_increment; }
    descriptor& at(UINT slot) { return m_descriptors.get()[slot]; }

    // The slot a handle's offset names, or -1 (misaligned or past the end).
    // Inline, without a division: every handle a list is given is decoded here.
    INT64 slot_of_offset(UINT64 offset) const {
        // Exact for offsets below 2^26 and increments up to 64; larger offsets lie past the
        // end of any heap.
        if (offset >= (UINT64{1} << 26)) return -1;
        const UINT64 slot = (offset * m_reciprocal) >> 32;
        if (slot * m_increment != offset || slot >= m_desc.NumDescriptors) return -1;
        return static_cast<INT64>(slot);
    }

private:
    D3D12_DESCRIPTOR_HEAP_DESC m_desc;
    UINT m_increment;
    UINT64 m_reciprocal;
    UINT m_id = 0;
    std::unique_ptr<descriptor, free_deleter> m_descriptors;
};

// A decoded handle: the heap and slot, or why the handle names none.
struct decoded_handle {
    descriptor_heap* heap = nullptr;
    UINT slot = 0;
    const char* problem = nullptr;
    descriptor* target() const { return heap != nullptr ? &heap->at(slot) : nullptr; }
};

decoded_handle decode_cpu_handle(const device_state& state, D3D12_CPU_DESCRIPTOR_HANDLE handle);
// Only within `heap` (the heap a list has set); the handle must be of that heap.
decoded_handle decode_gpu_handle(descriptor_heap* heap, D3D12_GPU_DESCRIPTOR_HANDLE handle);

} // namespace win32::d3d12
