/*
 * Implements the device's creation calls and the info queue that forwards to it. A typical
 * creation call checks its arguments, builds the object around the shared device_state, runs any
 * second step that can fail, and passes the result to hand_out, which settles the reference count.
 * Some refusals also put a message in the state's sink, the same sink that the info queue counts
 * and registers callbacks on. Descriptor writes and footprint queries are passed on to helpers.
 */
#include "platform/d3d12/device.h"

#include <string>

#include "platform/d3d12/command_allocator.h"
#include "platform/d3d12/command_list.h"
#include "platform/d3d12/command_queue.h"
#include "platform/d3d12/descriptor_heap.h"
#include "platform/d3d12/fence.h"
#include "platform/d3d12/pipeline_state.h"
#include "platform/d3d12/resource.h"
#include "platform/d3d12/root_signature.h"
#include "platform/d3d12/views.h"

namespace win32::d3d12 {

namespace {

// Hands the new object out under the asked interface and drops the creator's reference.
// A null out-pointer only checks the arguments: S_FALSE, as the runtime answers.
template <class Object>
HRESULT hand_out(Object* made, REFIID riid, void** out) {
    // The object is still held by the creator's reference here, so this Release destroys it and
    // nothing is leaked by a call that only checks arguments.
    if (out == nullptr) {
        made->Release();
        return S_FALSE;
    }
    // A successful QueryInterface takes the caller's own reference before the creator's is
    // dropped; in the other order the object would die in between. If the interface is unknown,
    // the Release that follows frees the object and the failure code is returned.
    const HRESULT result = made->QueryInterface(riid, out);
    made->Release();
    return result;
}

constexpr UINT max_visible_samplers = 2048;
// At 32 bytes a view, the largest offset stays under 32,000,000, below the 2^26 (67,108,864) up to
// which slot_of_offset is exact.
constexpr UINT max_visible_resources = 1000000;

} // namespace

// All three IUnknown calls go to the device, so a pointer to the info queue keeps the whole device
// alive, and querying it reaches the device's interfaces.
HRESULT info_queue::QueryInterface(REFIID riid, void** object) { return m_owner.QueryInterface(riid, object); }
ULONG info_queue::AddRef() { return m_owner.AddRef(); }
ULONG info_queue::Release() { return m_owner.Release(); }

HRESULT info_queue::RegisterMessageCallback(D3D12_MESSAGE_CALLBACK callback, void* context, DWORD* cookie) {
    // A null cookie is refused because the caller would have no way to unregister the callback
    // later.
    if (callback == nullptr || cookie == nullptr) return E_INVALIDARG;
    *cookie = m_owner.shared_state()->sink().add_callback(callback, context);
    return S_OK;
}

HRESULT info_queue::UnregisterMessageCallback(DWORD cookie) {
    // A cookie the sink does not find, such as one already removed, gives E_INVALIDARG.
    return m_owner.shared_state()->sink().remove_callback(cookie) ? S_OK : E_INVALIDARG;
}

UINT64 info_queue::GetNumStoredMessages() { return m_owner.shared_state()->sink().count(); }
void info_queue::ClearStoredMessages() { m_owner.shared_state()->sink().clear(); }

// The parameter has been moved from by the time the body runs, so the body must go through
// m_state.
device::device(std::shared_ptr<device_state> state) : m_state(std::move(state)) {
    m_state->set_device(this);
}

// Objects created here are given the shared state as well, so it can outlive the device; clearing
// the pointer stops it from referring to a destroyed one.
device::~device() { m_state->set_device(nullptr); }

void* device::query_extra(REFIID riid) {
    // The info queue is a member with its own address, so the cast must yield that member's
    // interface pointer and not the device's.
    if (riid == ID3D12InfoQueue::iid) return static_cast<ID3D12InfoQueue*>(&m_info_queue);
    return nullptr;
}

HRESULT device::CreateCommandQueue(const D3D12_COMMAND_QUEUE_DESC* desc, REFIID riid, void** queue) {
    // The null test must stay first because the rest read through desc. Node masks 0 and 1 both
    // mean the single node that GetNodeCount reports.
    if (desc == nullptr || desc->Type != D3D12_COMMAND_LIST_TYPE_DIRECT || desc->Flags != 0 || desc->NodeMask > 1) {
        m_state->sink().error("CREATECOMMANDQUEUE_INVALIDDESC",
                              "CreateCommandQueue: the layer serves DIRECT queues of node 0 or 1 without flags");
        return E_INVALIDARG;
    }
    return hand_out(new command_queue(m_state, *desc), riid, queue);
}

HRESULT device::CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE type, REFIID riid, void** allocator) {
    if (type != D3D12_COMMAND_LIST_TYPE_DIRECT) return E_INVALIDARG;
    return hand_out(new command_allocator(m_state), riid, allocator);
}

HRESULT device::CreateCommandList(UINT node_mask, D3D12_COMMAND_LIST_TYPE type, ID3D12CommandAllocator* allocator,
                                  ID3D12PipelineState* initial, REFIID riid, void** list) {
    if (type != D3D12_COMMAND_LIST_TYPE_DIRECT || node_mask > 1 || allocator == nullptr) return E_INVALIDARG;
    // adopt takes over the creator's reference without adding one, so the early return below
    // releases the list. Relaxed order is enough for the counter, as only the uniqueness of each
    // number matters; a list that fails to open still uses one up.
    com_ptr<command_list> made = com_ptr<command_list>::adopt(
        new command_list(m_state, m_next_list.fetch_add(1, std::memory_order_relaxed)));
    const HRESULT opened = made->open(allocator);
    if (opened != S_OK) return opened;
    // The list has to be open before a pipeline state can be set on it. Without an initial state
    // this step is simply skipped.
    if (initial != nullptr) made->SetPipelineState(initial);
    // detach gives up ownership, because hand_out does the Release itself; passing a pointer still
    // owned by `made` would release it twice.
    return hand_out(made.detach(), riid, list);
}

HRESULT device::CreateFence(UINT64 initial_value, D3D12_FENCE_FLAGS flags, REFIID riid, void** made) {
    if (flags != D3D12_FENCE_FLAG_NONE) return E_INVALIDARG;
    return hand_out(new fence(m_state, initial_value), riid, made);
}

HRESULT device::CreateDescriptorHeap(const D3D12_DESCRIPTOR_HEAP_DESC* desc, REFIID riid, void** heap) {
    // Refusing types from NUM_TYPES up also protects the descriptor_heap constructor, which
    // divides by an increment that is 0 for unknown types.
    if (desc == nullptr || desc->Type >= D3D12_DESCRIPTOR_HEAP_TYPE_NUM_TYPES || desc->NumDescriptors == 0 ||
        desc->NodeMask > 1 || (desc->Flags & ~D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE) != 0) {
        m_state->sink().error("CREATEDESCRIPTORHEAP_INVALIDDESC", "CreateDescriptorHeap: unknown type, flags or node, or no descriptors");
        return E_INVALIDARG;
    }
    const bool visible = (desc->Flags & D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE) != 0;
    // The sampler limit binds only visible heaps: 4096 samplers pass in a heap that is not shader
    // visible and fail in one that is.
    const bool too_many = (desc->Type == D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER && visible && desc->NumDescriptors > max_visible_samplers) ||
                          (desc->Type == D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV && desc->NumDescriptors > max_visible_resources);
    // The comparison relies on RTV and DSV being the last two heap types in the enumeration.
    if ((visible && desc->Type >= D3D12_DESCRIPTOR_HEAP_TYPE_RTV) || too_many) {
        m_state->sink().error("CREATEDESCRIPTORHEAP_INVALIDDESC",
                              "CreateDescriptorHeap: RTV and DSV heaps are never shader visible; visible heaps hold at "
                              "most 2048 samplers or 1,000,000 views");
        return E_INVALIDARG;
    }
    com_ptr<descriptor_heap> made = com_ptr<descriptor_heap>::adopt(new descriptor_heap(m_state, *desc));
    // Storage and id are obtained outside the constructor so that failure can be returned as an
    // HRESULT; `made` then destroys the half-built heap.
    const HRESULT allocated = made->allocate();
    if (allocated != S_OK) return allocated;
    return hand_out(made.detach(), riid, heap);
}

UINT device::GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE type) { return descriptor_increment(type); }

HRESULT device::CreateRootSignature(UINT node_mask, const void* blob, SIZE_T size, REFIID riid, void** made) {
    root_layout layout;
    // The layout is used only after parsing succeeds, and is then moved into the root signature,
    // which keeps no need of the caller's blob here.
    if (node_mask > 1 || !parse_root_signature(blob, size, layout)) {
        m_state->sink().error("CREATEROOTSIGNATURE_INVALIDBLOB", "CreateRootSignature: the blob is not a serialised root signature");
        return E_INVALIDARG;
    }
    return hand_out(new root_signature(m_state, std::move(layout)), riid, made);
}

HRESULT device::CreateGraphicsPipelineState(const D3D12_GRAPHICS_PIPELINE_STATE_DESC* desc, REFIID riid,
                                            void** made) {
    if (desc == nullptr) return E_INVALIDARG;
    pipeline_layout layout;
    // An empty reason means success; otherwise the text completes the message, so the caller
    // learns which part of the description was refused.
    const std::string reason = build_pipeline_layout(*desc, layout);
    if (!reason.empty()) {
        m_state->sink().error("CREATEGRAPHICSPIPELINESTATE_INVALID", "CreateGraphicsPipelineState: " + reason);
        return E_INVALIDARG;
    }
    return hand_out(new pipeline_state(m_state, std::move(layout)), riid, made);
}

// This call and the three descriptor writers after it return nothing, so the caller gets no
// failure code from them.
void device::CreateShaderResourceView(ID3D12Resource* target, const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                      D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    write_shader_resource_view(*m_state, as_resource(target), desc, destination);
}

void device::CreateRenderTargetView(ID3D12Resource* target, const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                                    D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    write_render_target_view(*m_state, as_resource(target), desc, destination);
}

void device::CreateDepthStencilView(ID3D12Resource* target, const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                                    D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    write_depth_stencil_view(*m_state, as_resource(target), desc, destination);
}

void device::CreateSampler(const D3D12_SAMPLER_DESC* desc, D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    write_sampler(*m_state, desc, destination);
}

HRESULT device::CreateCommittedResource(const D3D12_HEAP_PROPERTIES* heap, D3D12_HEAP_FLAGS heap_flags,
                                        const D3D12_RESOURCE_DESC* desc, D3D12_RESOURCE_STATES initial_state,
                                        const D3D12_CLEAR_VALUE* clear_value, REFIID riid, void** made) {
    if (desc == nullptr) return E_INVALIDARG;
    // The check and the resource both work on this copy, leaving the caller's description
    // untouched.
    D3D12_RESOURCE_DESC resolved = *desc;
    const HRESULT checked = check_committed_resource(m_state->sink(), heap, heap_flags, resolved, initial_state, clear_value);
    if (checked != S_OK) return checked;
    // *heap is read only after the check, which receives it as a pointer, has returned S_OK.
    com_ptr<resource> created = com_ptr<resource>::adopt(new resource(m_state, *heap, resolved, initial_state));
    const HRESULT allocated = created->allocate();
    if (allocated != S_OK) return allocated;
    return hand_out(created.detach(), riid, made);
}

// Goes through CreateCommittedResource, so back buffers meet the same checks as an application's
// resources. They have one array slice, one mip and one sample, and no optimised clear value. On
// success the caller owns the reference returned.
HRESULT device::create_back_buffer(UINT width, UINT height, DXGI_FORMAT format, ID3D12Resource** buffer) {
    const D3D12_HEAP_PROPERTIES heap{D3D12_HEAP_TYPE_DEFAULT, 0, 0, 1, 1};
    const D3D12_RESOURCE_DESC desc{D3D12_RESOURCE_DIMENSION_TEXTURE2D, 0, width, height, 1, 1, format, {1, 0},
                                   D3D12_TEXTURE_LAYOUT_UNKNOWN, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET};
    return CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_COMMON, nullptr,
                                   ID3D12Resource::iid, reinterpret_cast<void**>(buffer));
}

void device::GetCopyableFootprints(const D3D12_RESOURCE_DESC* desc, UINT first_subresource, UINT count,
                                   UINT64 base_offset, D3D12_PLACED_SUBRESOURCE_FOOTPRINT* layouts, UINT* row_counts,
                                   UINT64* row_sizes, UINT64* total_bytes) {
    // Without a description the output arrays are left as they were.
    if (desc == nullptr) return;
    copyable_footprints(*desc, first_subresource, count, base_offset, layouts, row_counts, row_sizes, total_bytes);
}

// The cast is unchecked: the pointer must come from this layer's own device class. Null stays
// null.
device* as_device(ID3D12Device* native) { return static_cast<device*>(native); }

} // namespace win32::d3d12
