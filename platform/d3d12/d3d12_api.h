#pragma once
// Direct3D 12 on a software device: committed resources with real memory and GPU virtual
// addresses, descriptor heaps, root signatures, pipeline states, command allocators and
// lists, one in-order timeline per queue whose fences complete observably. Nothing is
// rasterised: copies move bytes, draws are validated and counted. Void methods report
// through the device's message sink (d3d12_info_queue.h); command lists with a recording
// error fail their Close with E_INVALIDARG, as the runtime does.
#include "platform/com.h"
#include "platform/d3d12/d3d12_descs.h"
#include "platform/d3dcommon.h"
#include "platform/handles.h"

namespace win32 {

struct ID3D12Device;

struct ID3D12Object : IUnknown {
    WIN32_COM_INTERFACE(ID3D12Object, IUnknown)
    virtual HRESULT SetName(LPCWSTR name) = 0;
};

struct ID3D12DeviceChild : ID3D12Object {
    WIN32_COM_INTERFACE(ID3D12DeviceChild, ID3D12Object)
    virtual HRESULT GetDevice(REFIID riid, void** device) = 0;
};

struct ID3D12Pageable : ID3D12DeviceChild {
    WIN32_COM_INTERFACE(ID3D12Pageable, ID3D12DeviceChild)
};

struct ID3D12Resource : ID3D12Pageable {
    WIN32_COM_INTERFACE(ID3D12Resource, ID3D12Pageable)
    // UPLOAD and READBACK heaps only, subresource 0; nests, always the same pointer.
    virtual HRESULT Map(UINT subresource, const D3D12_RANGE* read_range, void** data) = 0;
    virtual void Unmap(UINT subresource, const D3D12_RANGE* written_range) = 0;
    virtual D3D12_RESOURCE_DESC GetDesc() = 0;
    // 0 for textures.
    virtual D3D12_GPU_VIRTUAL_ADDRESS GetGPUVirtualAddress() = 0;
};

struct ID3D12CommandAllocator : ID3D12Pageable {
    WIN32_COM_INTERFACE(ID3D12CommandAllocator, ID3D12Pageable)
    // E_FAIL while a list recorded from it is open or pending on a queue.
    virtual HRESULT Reset() = 0;
};

struct ID3D12Fence : ID3D12Pageable {
    WIN32_COM_INTERFACE(ID3D12Fence, ID3D12Pageable)
    virtual UINT64 GetCompletedValue() = 0;
    // Sets `event` once the completed value reaches `value` (at once when it has); a null
    // event blocks until then. E_FAIL, after a "wait can never complete" message, when no
    // queued Signal can reach the value.
    virtual HRESULT SetEventOnCompletion(UINT64 value, HANDLE event) = 0;
    // Sets the completed value from the CPU.
    virtual HRESULT Signal(UINT64 value) = 0;
};

struct ID3D12PipelineState : ID3D12Pageable {
    WIN32_COM_INTERFACE(ID3D12PipelineState, ID3D12Pageable)
    virtual HRESULT GetCachedBlob(ID3DBlob** blob) = 0;
};

struct ID3D12DescriptorHeap : ID3D12Pageable {
    WIN32_COM_INTERFACE(ID3D12DescriptorHeap, ID3D12Pageable)
    virtual D3D12_DESCRIPTOR_HEAP_DESC GetDesc() = 0;
    virtual D3D12_CPU_DESCRIPTOR_HANDLE GetCPUDescriptorHandleForHeapStart() = 0;
    // 0 for heaps that are not shader visible.
    virtual D3D12_GPU_DESCRIPTOR_HANDLE GetGPUDescriptorHandleForHeapStart() = 0;
};

struct ID3D12RootSignature : ID3D12DeviceChild {
    WIN32_COM_INTERFACE(ID3D12RootSignature, ID3D12DeviceChild)
};

struct ID3D12CommandList : ID3D12DeviceChild {
    WIN32_COM_INTERFACE(ID3D12CommandList, ID3D12DeviceChild)
    virtual D3D12_COMMAND_LIST_TYPE GetType() = 0;
};

struct ID3D12GraphicsCommandList : ID3D12CommandList {
    WIN32_COM_INTERFACE(ID3D12GraphicsCommandList, ID3D12CommandList)
    // E_FAIL when already closed, E_INVALIDARG when a recorded call was in error.
    virtual HRESULT Close() = 0;
    virtual HRESULT Reset(ID3D12CommandAllocator* allocator, ID3D12PipelineState* initial) = 0;
    virtual void ClearState(ID3D12PipelineState* pipeline_state) = 0;
    virtual void DrawInstanced(UINT vertex_count, UINT instance_count, UINT start_vertex,
                               UINT start_instance) = 0;
    virtual void DrawIndexedInstanced(UINT index_count, UINT instance_count, UINT start_index,
                                      INT base_vertex, UINT start_instance) = 0;
    virtual void CopyBufferRegion(ID3D12Resource* destination, UINT64 destination_offset,
                                  ID3D12Resource* source, UINT64 source_offset,
                                  UINT64 byte_count) = 0;
    virtual void CopyTextureRegion(const D3D12_TEXTURE_COPY_LOCATION* destination, UINT x,
                                   UINT y, UINT z, const D3D12_TEXTURE_COPY_LOCATION* source,
                                   const D3D12_BOX* source_box) = 0;
    virtual void IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY topology) = 0;
    virtual void RSSetViewports(UINT count, const D3D12_VIEWPORT* viewports) = 0;
    virtual void RSSetScissorRects(UINT count, const D3D12_RECT* rects) = 0;
    virtual void OMSetBlendFactor(const FLOAT factor[4]) = 0;
    virtual void OMSetStencilRef(UINT reference) = 0;
    virtual void SetPipelineState(ID3D12PipelineState* pipeline_state) = 0;
    virtual void ResourceBarrier(UINT count, const D3D12_RESOURCE_BARRIER* barriers) = 0;
    virtual void SetDescriptorHeaps(UINT count, ID3D12DescriptorHeap* const* heaps) = 0;
    virtual void SetGraphicsRootSignature(ID3D12RootSignature* root_signature) = 0;
    virtual void SetGraphicsRootDescriptorTable(UINT index,
                                                D3D12_GPU_DESCRIPTOR_HANDLE base) = 0;
    virtual void SetGraphicsRootConstantBufferView(UINT index,
                                                   D3D12_GPU_VIRTUAL_ADDRESS address) = 0;
    virtual void IASetIndexBuffer(const D3D12_INDEX_BUFFER_VIEW* view) = 0;
    virtual void IASetVertexBuffers(UINT start_slot, UINT count,
                                    const D3D12_VERTEX_BUFFER_VIEW* views) = 0;
    virtual void OMSetRenderTargets(UINT count, const D3D12_CPU_DESCRIPTOR_HANDLE* render_targets,
                                    BOOL single_handle_range,
                                    const D3D12_CPU_DESCRIPTOR_HANDLE* depth_stencil) = 0;
    virtual void ClearDepthStencilView(D3D12_CPU_DESCRIPTOR_HANDLE view, D3D12_CLEAR_FLAGS flags,
                                       FLOAT depth, UINT8 stencil, UINT rect_count,
                                       const D3D12_RECT* rects) = 0;
    virtual void ClearRenderTargetView(D3D12_CPU_DESCRIPTOR_HANDLE view, const FLOAT colour[4],
                                       UINT rect_count, const D3D12_RECT* rects) = 0;
};

struct ID3D12CommandQueue : ID3D12Pageable {
    WIN32_COM_INTERFACE(ID3D12CommandQueue, ID3D12Pageable)
    virtual void ExecuteCommandLists(UINT count, ID3D12CommandList* const* lists) = 0;
    virtual HRESULT Signal(ID3D12Fence* fence, UINT64 value) = 0;
    virtual D3D12_COMMAND_QUEUE_DESC GetDesc() = 0;
};

struct ID3D12Device : ID3D12Object {
    WIN32_COM_INTERFACE(ID3D12Device, ID3D12Object)
    virtual UINT GetNodeCount() = 0;
    virtual HRESULT CreateCommandQueue(const D3D12_COMMAND_QUEUE_DESC* desc, REFIID riid,
                                       void** queue) = 0;
    virtual HRESULT CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE type, REFIID riid,
                                           void** allocator) = 0;
    virtual HRESULT CreateGraphicsPipelineState(const D3D12_GRAPHICS_PIPELINE_STATE_DESC* desc,
                                                REFIID riid, void** pipeline_state) = 0;
    // The list is created open, recording into `allocator`.
    virtual HRESULT CreateCommandList(UINT node_mask, D3D12_COMMAND_LIST_TYPE type,
                                      ID3D12CommandAllocator* allocator,
                                      ID3D12PipelineState* initial, REFIID riid,
                                      void** list) = 0;
    virtual HRESULT CreateDescriptorHeap(const D3D12_DESCRIPTOR_HEAP_DESC* desc, REFIID riid,
                                         void** heap) = 0;
    virtual UINT GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE type) = 0;
    virtual HRESULT CreateRootSignature(UINT node_mask, const void* blob, SIZE_T size,
                                        REFIID riid, void** root_signature) = 0;
    virtual void CreateShaderResourceView(ID3D12Resource* resource,
                                          const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                          D3D12_CPU_DESCRIPTOR_HANDLE destination) = 0;
    virtual void CreateRenderTargetView(ID3D12Resource* resource,
                                        const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                                        D3D12_CPU_DESCRIPTOR_HANDLE destination) = 0;
    virtual void CreateDepthStencilView(ID3D12Resource* resource,
                                        const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                                        D3D12_CPU_DESCRIPTOR_HANDLE destination) = 0;
    virtual void CreateSampler(const D3D12_SAMPLER_DESC* desc,
                               D3D12_CPU_DESCRIPTOR_HANDLE destination) = 0;
    virtual HRESULT CreateCommittedResource(const D3D12_HEAP_PROPERTIES* heap,
                                            D3D12_HEAP_FLAGS heap_flags,
                                            const D3D12_RESOURCE_DESC* desc,
                                            D3D12_RESOURCE_STATES initial_state,
                                            const D3D12_CLEAR_VALUE* clear_value, REFIID riid,
                                            void** resource) = 0;
    virtual HRESULT CreateFence(UINT64 initial_value, D3D12_FENCE_FLAGS flags, REFIID riid,
                                void** fence) = 0;
    virtual void GetCopyableFootprints(const D3D12_RESOURCE_DESC* desc, UINT first_subresource,
                                       UINT count, UINT64 base_offset,
                                       D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts,
                                       UINT* row_counts, UINT64* row_sizes,
                                       UINT64* total_bytes) = 0;
};

struct ID3D12Debug : IUnknown {
    WIN32_COM_INTERFACE(ID3D12Debug, IUnknown)
    // Devices created afterwards validate at the full level.
    virtual void EnableDebugLayer() = 0;
};

// Fail knobs: win32::faults::fail_next("D3D12GetDebugInterface" | "D3D12CreateDevice"
// | "D3D12SerializeRootSignature", code).
HRESULT D3D12GetDebugInterface(REFIID riid, void** debug);
// A null adapter is the default adapter. DXGI_ERROR_UNSUPPORTED above the runtime's
// highest feature level (d3d12_test::runtime_options).
HRESULT D3D12CreateDevice(IUnknown* adapter, D3D_FEATURE_LEVEL minimum_level, REFIID riid,
                          void** device);
// A blob of the layer's own form, which CreateRootSignature reads back. E_INVALIDARG, with
// the reason in `errors` when given, for a description the runtime refuses.
HRESULT D3D12SerializeRootSignature(const D3D12_ROOT_SIGNATURE_DESC* desc,
                                    D3D_ROOT_SIGNATURE_VERSION version, ID3DBlob** blob,
                                    ID3DBlob** errors);

} // namespace win32
