#pragma once
// A graphics command list: it records calls into its allocator's chunks, checking their
// arguments as the runtime does. A call in error is reported and marks the list, whose
// Close then fails with E_INVALIDARG; execution-time checks belong to the queue's replay.
// One thread records into a list at a time; nothing here takes a lock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d12/command_allocator.h"
#include "platform/d3d12/command_records.h"
#include "platform/d3d12/descriptor_heap.h"
#include "platform/d3d12/root_signature.h"

namespace win32::d3d12 {

class command_list final : public device_child<ID3D12GraphicsCommandList> {
public:
    command_list(std::shared_ptr<device_state> state, UINT64 id);
    // The list is open afterwards; E_INVALIDARG when the allocator already has an open list.
    HRESULT open(ID3D12CommandAllocator* allocator);

    D3D12_COMMAND_LIST_TYPE GetType() override { return D3D12_COMMAND_LIST_TYPE_DIRECT; }
    HRESULT Close() override;
    HRESULT Reset(ID3D12CommandAllocator* allocator, ID3D12PipelineState* initial) override;
    void ClearState(ID3D12PipelineState* pipeline_state) override;
    void DrawInstanced(UINT vertex_count, UINT instance_count, UINT start_vertex,
                       UINT start_instance) override;
    void DrawIndexedInstanced(UINT index_count, UINT instance_count, UINT start_index,
                              INT base_vertex, UINT start_instance) override;
    void CopyBufferRegion(ID3D12Resource* destination, UINT64 destination_offset,
                          ID3D12Resource* source, UINT64 source_offset, UINT64 byte_count) override;
    void CopyTextureRegion(const D3D12_TEXTURE_COPY_LOCATION* destination, UINT x, UINT y, UINT z,
                           const D3D12_TEXTURE_COPY_LOCATION* source,
                           const D3D12_BOX* source_box) override;
    void IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY topology) override;
    void RSSetViewports(UINT count, const D3D12_VIEWPORT* viewports) override;
    void RSSetScissorRects(UINT count, const D3D12_RECT* rects) override;
    void OMSetBlendFactor(const FLOAT factor[4]) override;
    void OMSetStencilRef(UINT reference) override;
    void SetPipelineState(ID3D12PipelineState* pipeline_state) override;
    void ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) override;
    void SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) override;
    void SetGraphicsRootSignature(ID3D12RootSignature* root_signature) override;
    void SetGraphicsRootDescriptorTable(UINT index, D3D12_GPU_DESCRIPTOR_HANDLE base) override;
    void SetGraphicsRootConstantBufferView(UINT index, D3D12_GPU_VIRTUAL_ADDRESS address) override;
    void IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW* view) override;
    void IASetVertexBuffers(UINT start_slot, UINT count, const D3D12_VERTEX_BUFFER_VIEW* views) override;
    void OMSetRenderTargets(UINT count, const D3D12_CPU_DESCRIPTOR_HANDLE* render_targets,
                            BOOL single_handle_range,
                            const D3D12_CPU_DESCRIPTOR_HANDLE* depth_stencil) override;
    void ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view, D3D12_CLEAR_FLAGS flags, FLOAT depth,
                               UINT8 stencil, UINT rect_count, const D3D12_RECT* rects) override;
    void ClearRenderTargetView(D3D12_CPU_DESCRIPTOR_HANDLE view, const FLOAT colour[4],
                               UINT rect_count, const D3D12_RECT* rects) override;

    UINT64 id() const { return m_id; }
    bool is_closed() const { return m_closed; }
    bool is_marked() const { return m_marked; }
    command_allocator* allocator() const { return m_allocator.get(); }
    // The commands of the last recording (valid while its allocator is not reset).
    const recording* commands() const { return m_recording; }
    std::vector<std::string> take_call_log() { return std::move(m_call_log); }

private:
    template <class Record>
    Record* append(command code) {
        return reinterpret_cast<Record*>(m_allocator->append(*m_recording, code, sizeof(Record)));
    }
    // False after a message when the list is closed.
    bool recording_open(const char* call) { return !m_closed || report_closed(call); }
    bool report_closed(const char* call);
    void mark(const char* id, const std::string& text);
    void log_call(const char* call, INT64 index = -1) {
        if (state().call_log()) write_call_log(call, index);
    }
    void write_call_log(const char* call, INT64 index);
    void reset_bindings();
    bool read_view(D3D12_CPU_DESCRIPTOR_HANDLE handle, descriptor_kind kind, const char* call,
                   bound_view& view);
    // Whether root parameter `index` of the list's root signature is of `type`; marks the
    // list otherwise.
    bool root_parameter_is(UINT index, D3D12_ROOT_PARAMETER_TYPE type, const char* call);
    bool check_barrier(const D3D12_RESOURCE_BARRIER& barrier);

    UINT64 m_id;
    com_ptr<command_allocator> m_allocator;
    recording* m_recording = nullptr;
    bool m_closed = true;
    bool m_marked = false;
    // What record-time checks need: the root signature and heaps the list has set.
    root_signature* m_root = nullptr;
    // The root signature's parameter types, copied when it is set: checked on every call.
    std::array<std::uint8_t, max_root_parameters> m_root_types{};
    UINT m_root_count = 0;
    descriptor_heap* m_resource_heap = nullptr;
    descriptor_heap* m_sampler_heap = nullptr;
    std::vector<std::string> m_call_log;
};

command_list* as_command_list(ID3D12CommandList* list);

} // namespace win32::d3d12
