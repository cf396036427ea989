/*
 * Declares the device and the info queue embedded in it, which together form one COM object with
 * one reference count. The device holds the shared state that it passes to the objects it creates,
 * and the info queue reaches the message sink through its owner's copy of that state. The two
 * classes refer to each other, so the info queue's methods are defined where the device is a
 * complete type.
 */
#pragma once
// The software Direct3D 12 device: it creates queues, allocators, lists, fences, heaps,
// committed resources, root signatures and pipeline states, writes descriptors, and
// answers for its info queue. Creation methods may be called from any thread.
#include <memory>

#include "platform/d3d12/d3d12_api.h"
#include "platform/d3d12/d3d12_info_queue.h"
#include "platform/d3d12/device_state.h"

namespace win32::d3d12 {

// Declared ahead because info_queue needs only a reference to the device, whereas device holds an
// info_queue by value and so needs its full definition.
class device;

// The info queue is a view of the device, not an object of its own: it counts on the
// device's references.
class info_queue final : public ID3D12InfoQueue {
public:
    // Runs while the device is still being constructed, so it may bind the reference but must not
    // call through it.
    explicit info_queue(device& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT RegisterMessageCallback(D3D12_MESSAGE_CALLBACK callback, void* context, DWORD* cookie) override;
    HRESULT UnregisterMessageCallback(DWORD cookie) override;
    UINT64 GetNumStoredMessages() override;
    void ClearStoredMessages() override;

private:
    // Not counted: the queue is a member of this device and cannot outlive it, and a counted
    // reference would keep the device alive forever.
    device& m_owner;
};

class device final : public com_object<ID3D12Device> {
public:
    explicit device(std::shared_ptr<device_state> state);
    ~device() override;

    // The name is accepted and dropped.
    HRESULT SetName(LPCWSTR) override { return S_OK; }
    // One node, which is why the creation calls refuse node masks above 1.
    UINT GetNodeCount() override { return 1; }
    HRESULT CreateCommandQueue(const D3D12_COMMAND_QUEUE_DESC* desc, REFIID riid, void** queue) override;
    HRESULT CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE type, REFIID riid, void** allocator) override;
    HRESULT CreateGraphicsPipelineState(const D3D12_GRAPHICS_PIPELINE_STATE_DESC* desc, REFIID riid,
                                        void** pipeline_state) override;
    HRESULT CreateCommandList(UINT node_mask, D3D12_COMMAND_LIST_TYPE type, ID3D12CommandAllocator* allocator,
                              ID3D12PipelineState* initial, REFIID riid, void** list) override;
    HRESULT CreateDescriptorHeap(const D3D12_DESCRIPTOR_HEAP_DESC* desc, REFIID riid, void** heap) override;
    UINT GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE type) override;
    HRESULT CreateRootSignature(UINT node_mask, const void* blob, SIZE_T size, REFIID riid,
                                void** root_signature) override;
    void CreateShaderResourceView(ID3D12Resource* resource, const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                  D3D12_CPU_DESCRIPTOR_HANDLE destination) override;
    void CreateRenderTargetView(ID3D12Resource* resource, const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                                D3D12_CPU_DESCRIPTOR_HANDLE destination) override;
    void CreateDepthStencilView(ID3D12Resource* resource, const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                                D3D12_CPU_DESCRIPTOR_HANDLE destination) override;
    void CreateSampler(const D3D12_SAMPLER_DESC* desc, D3D12_CPU_DESCRIPTOR_HANDLE destination) override;
    HRESULT CreateCommittedResource(const D3D12_HEAP_PROPERTIES* heap, D3D12_HEAP_FLAGS heap_flags,
                                    const D3D12_RESOURCE_DESC* desc, D3D12_RESOURCE_STATES initial_state,
                                    const D3D12_CLEAR_VALUE* clear_value, REFIID riid, void** resource) override;
    HRESULT CreateFence(UINT64 initial_value, D3D12_FENCE_FLAGS flags, REFIID riid, void** fence) override;
    void GetCopyableFootprints(const D3D12_RESOURCE_DESC* desc, UINT first_subresource, UINT count,
                               UINT64 base_offset, D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts,
                               UINT* row_counts, UINT64* row_sizes, UINT64* total_bytes) override;

    // Returns a reference to the member; a caller that needs the state beyond the device's life
    // must copy the shared_ptr.
    const std::shared_ptr<device_state>& shared_state() const { return m_state; }
    // The resource a swap chain presents from: a 2D render-target texture in COMMON.
    HRESULT create_back_buffer(UINT width, UINT height, DXGI_FORMAT format, ID3D12Resource** buffer);

private:
    void* query_extra(REFIID riid) override;

    std::shared_ptr<device_state> m_state;
    info_queue m_info_queue{*this};
    // Atomic because lists may be created on several threads at once. Lists are numbered 1, 2, 3
    // and so on, each device counting on its own.
    std::atomic<UINT64> m_next_list{1};
};

device* as_device(ID3D12Device* native);

} // namespace win32::d3d12
