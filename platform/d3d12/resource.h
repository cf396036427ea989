#pragma once
// A committed resource: real memory (calloc, so untouched pages cost nothing), a fresh GPU
// virtual address range for buffers, and the state the timeline has left it in. Texture
// subresources are stored tightly packed, one after another; a clear is kept as a pending
// uniform fill until the subresource's bytes are next read or written.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/d3d12/device_child.h"
#include "platform/d3d12/footprints.h"
#include "platform/d3d12/texel_encoding.h"

namespace win32::d3d12 {

struct free_deleter {
    void operator()(void* memory) const { std::free(memory); }
};

class resource final : public device_child<ID3D12Resource> {
public:
    // Memory and registration follow; `desc` has its mip count resolved.
    resource(std::shared_ptr<device_state> state, const D3D12_HEAP_PROPERTIES& heap,
             const D3D12_RESOURCE_DESC& desc, D3D12_RESOURCE_STATES initial);
    ~resource() override;

    // E_OUTOFMEMORY when the memory cannot be had.
    HRESULT allocate();

    HRESULT Map(UINT subresource, const D3D12_RANGE* read_range, void** data) override;
    void Unmap(UINT subresource, const D3D12_RANGE* written_range) override;
    D3D12_RESOURCE_DESC GetDesc() override { return m_desc; }
    D3D12_GPU_VIRTUAL_ADDRESS GetGPUVirtualAddress() override { return m_address; }

    const D3D12_RESOURCE_DESC& desc() const { return m_desc; }
    D3D12_HEAP_TYPE heap_type() const { return m_heap.Type; }
    bool is_buffer() const { return m_desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER; }
    UINT64 id() const { return m_id; }
    D3D12_GPU_VIRTUAL_ADDRESS address() const { return m_address; }
    UINT64 byte_size() const { return m_bytes; }
    UINT subresources() const { return static_cast<UINT>(m_offsets.size()); }
    const subresource_extent& extent(UINT subresource) const { return m_extents[subresource]; }

    // The state the executed work has left the resource in, and whether it got there by
    // implicit promotion (so that it decays back to COMMON at the end of the batch).
    D3D12_RESOURCE_STATES current_state() const { return m_state.load(std::memory_order_acquire); }
    bool promoted() const { return m_promoted.load(std::memory_order_acquire); }
    void set_state(D3D12_RESOURCE_STATES state, bool promoted) {
        m_state.store(state, std::memory_order_release);
        m_promoted.store(promoted, std::memory_order_release);
    }

    // Buffer bytes (no fills apply to buffers).
    std::byte* buffer_bytes() { return m_memory.get(); }
    // A subresource's tight bytes, with any pending fill applied first.
    std::span<std::byte> writable(UINT subresource);
    std::vector<std::byte> read(UINT subresource);
    void fill(UINT subresource, const texel& value);

private:
    void materialise(UINT subresource);

    D3D12_HEAP_PROPERTIES m_heap;
    D3D12_RESOURCE_DESC m_desc;
    UINT64 m_id;
    D3D12_GPU_VIRTUAL_ADDRESS m_address = 0;
    UINT64 m_bytes = 0;
    std::vector<UINT64> m_offsets;
    std::vector<subresource_extent> m_extents;
    std::unique_ptr<std::byte, free_deleter> m_memory;
    std::atomic<D3D12_RESOURCE_STATES> m_state;
    std::atomic<bool> m_promoted{false};
    std::atomic<int> m_maps{0};
    bool m_registered = false;

    std::mutex m_fill_mutex;
    std::vector<texel> m_fills;  // size 0: nothing pending for that subresource
};

// Null unless `r` is one of the layer's resources.
resource* as_resource(ID3D12Resource* r);

// Whether `state` is a state a resource may be in: known bits only, and a write state
// alone.
bool is_valid_state(D3D12_RESOURCE_STATES state);
// Empty when the resource's flags and kind allow the state; else why not.
const char* state_refusal(const D3D12_RESOURCE_DESC& desc, D3D12_RESOURCE_STATES state);

// E_INVALIDARG, after a message naming the reason, for what CreateCommittedResource
// refuses; `desc` gets its mip count resolved.
HRESULT check_committed_resource(message_sink& sink, const D3D12_HEAP_PROPERTIES* heap,
                                 D3D12_HEAP_FLAGS heap_flags, D3D12_RESOURCE_DESC& desc,
                                 D3D12_RESOURCE_STATES initial,
                                 const D3D12_CLEAR_VALUE* clear_value);

} // namespace win32::d3d12
