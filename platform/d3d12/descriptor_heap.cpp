/*
 * Packs a heap id and a byte offset into the 64-bit descriptor handles given to callers, and
 * unpacks them again. A heap becomes usable once allocate has zeroed its storage and registered it
 * with the shared device state, which issues the id that its handles carry. CPU handles are
 * decoded by looking that id up in the state, GPU handles against one heap the caller supplies.
 * Both paths then share decode_in, which yields either a slot or the text of the problem.
 */
#include "platform/d3d12/descriptor_heap.h"

namespace win32::d3d12 {

namespace {

constexpr UINT64 offset_mask = 0xFFFFFFFFu;
constexpr UINT64 heap_id_mask = 0x3FFFFFFFu;

} // namespace

UINT descriptor_increment(D3D12_DESCRIPTOR_HEAP_TYPE type) {
    // Distinct per type, so that a slot computed with another type's size is misaligned.
    switch (type) {
    case D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV: return 32;
    case D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER: return 48;
    case D3D12_DESCRIPTOR_HEAP_TYPE_RTV: return 40;
    case D3D12_DESCRIPTOR_HEAP_TYPE_DSV: return 24;
    default: return 0;
    }
}

// Members initialise in declaration order, so m_increment must stay declared before m_reciprocal,
// which divides by it. For increment 32 the reciprocal is 134217729: offset 96 gives slot 3, while
// offset 100 also gives 3 but fails the multiply-back test, 3 x 32 = 96.
descriptor_heap::descriptor_heap(std::shared_ptr<device_state> state,
                                 const D3D12_DESCRIPTOR_HEAP_DESC& desc)
    : device_child(std::move(state)),
      m_desc(desc),
      m_increment(descriptor_increment(desc.Type)),
      m_reciprocal((UINT64{1} << 32) / m_increment + 1) {}

descriptor_heap::~descriptor_heap() { state().remove_heap(m_id); }

HRESULT descriptor_heap::allocate() {
    // Zeroed bytes read as kind `empty` with a null target, so a slot never written is
    // recognisable.
    m_descriptors.reset(static_cast<descriptor*>(std::calloc(m_desc.NumDescriptors, sizeof(descriptor))));
    if (!m_descriptors) return E_OUTOFMEMORY;
    // Id 0 means that none was issued.
    m_id = state().add_heap(*this);
    return m_id != 0 ? S_OK : E_OUTOFMEMORY;
}

D3D12_CPU_DESCRIPTOR_HANDLE descriptor_heap::GetCPUDescriptorHandleForHeapStart() {
    return {static_cast<SIZE_T>(UINT64{m_id} << 32)};
}

D3D12_GPU_DESCRIPTOR_HANDLE descriptor_heap::GetGPUDescriptorHandleForHeapStart() {
    // A zero handle lacks the tag bit, so decode_gpu_handle refuses it.
    if (!shader_visible()) return {0};
    return {gpu_handle_tag | (UINT64{m_id} << 32)};
}

namespace {

// The slot `offset` names in `heap`, or why it names none.
decoded_handle decode_in(descriptor_heap* heap, UINT64 offset, const char* kind) {
    decoded_handle decoded;
    const INT64 slot = heap->slot_of_offset(offset);
    if (slot < 0) {
        decoded.problem = kind;
        return decoded;
    }
    decoded.heap = heap;
    decoded.slot = static_cast<UINT>(slot);
    return decoded;
}

} // namespace

decoded_handle decode_cpu_handle(const device_state& state, D3D12_CPU_DESCRIPTOR_HANDLE handle) {
    const UINT64 value = handle.ptr;
    // The mask keeps bits 32 to 61 and drops the tag at bit 62, hence the separate tag test below.
    descriptor_heap* heap = state.heap(static_cast<UINT>((value >> 32) & heap_id_mask));
    if ((value & gpu_handle_tag) != 0 || heap == nullptr) {
        return {nullptr, 0, "the CPU handle names no live descriptor heap"};
    }
    return decode_in(heap, value & offset_mask, "the CPU handle lies outside its heap or between two slots");
}

decoded_handle decode_gpu_handle(descriptor_heap* heap, D3D12_GPU_DESCRIPTOR_HANDLE handle) {
    const UINT64 value = handle.ptr;
    // The null test must come first, since the last condition reads the heap's id.
    if (heap == nullptr || (value & gpu_handle_tag) == 0 || ((value >> 32) & heap_id_mask) != heap->id()) {
        return {nullptr, 0, "the GPU handle does not lie in the descriptor heap set on the list"};
    }
    return decode_in(heap, value & offset_mask, "the GPU handle lies outside its heap or between two slots");
}

} // namespace win32::d3d12
