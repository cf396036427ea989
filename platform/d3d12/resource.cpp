/*
 * Checks what a caller asks of a committed resource, then backs the resource with zeroed memory
 * and tracks its maps and pending clears. check_committed_resource runs the helpers in turn and
 * reports the first reason it gets, and it may rewrite the description on the way. The constructor
 * only computes the layout. allocate must succeed before the bytes are used, because it obtains
 * the memory and registers the object with the device state. Texture clears go through fill and
 * stay pending under m_fill_mutex until writable or read applies them.
 */
#include "platform/d3d12/resource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace win32::d3d12 {

namespace {

// States that must stand alone. is_valid_state masks with this set, so a state left out of it
// could be combined freely with others. DEPTH_READ and COPY_SOURCE are left out because they are
// read states.
constexpr D3D12_RESOURCE_STATES write_states =
    D3D12_RESOURCE_STATE_RENDER_TARGET | D3D12_RESOURCE_STATE_UNORDERED_ACCESS |
    D3D12_RESOURCE_STATE_DEPTH_WRITE | D3D12_RESOURCE_STATE_STREAM_OUT |
    D3D12_RESOURCE_STATE_COPY_DEST | D3D12_RESOURCE_STATE_RESOLVE_DEST;
// Covers bits 0 to 13, so a state with 0x4000 set is refused as unknown.
constexpr D3D12_RESOURCE_STATES known_states = 0x3FFF;
constexpr D3D12_RESOURCE_FLAGS known_flags = 0x3F;
// Single reservations stay below 1 GiB: a software device has no more to give, and the
// sanitizer builds refuse larger ones.
constexpr UINT64 largest_resource = UINT64{1} << 30;

// Reports and returns the error in one expression, so each failing check in
// check_committed_resource can leave with a single return.
HRESULT refuse(message_sink& sink, const std::string& reason) {
    sink.error("CREATERESOURCE_INVALIDARG", "CreateCommittedResource: " + reason);
    return E_INVALIDARG;
}

// Like the other helpers here, returns a string literal that nobody has to free, or null when
// there is nothing to object to.
const char* heap_refusal(const D3D12_HEAP_PROPERTIES& heap, D3D12_HEAP_FLAGS flags) {
    // The accepted types are contiguous, so a range test is enough; CUSTOM comes after READBACK
    // and is refused here too.
    if (heap.Type < D3D12_HEAP_TYPE_DEFAULT || heap.Type > D3D12_HEAP_TYPE_READBACK) {
        return "heap type must be DEFAULT, UPLOAD or READBACK";
    }
    if (heap.CPUPageProperty != D3D12_CPU_PAGE_PROPERTY_UNKNOWN ||
        heap.MemoryPoolPreference != D3D12_MEMORY_POOL_UNKNOWN) {
        return "page property and memory pool must be UNKNOWN outside CUSTOM heaps";
    }
    if (heap.CreationNodeMask > 1 || heap.VisibleNodeMask > 1) return "node masks must be 0 or 1";
    if (flags != D3D12_HEAP_FLAG_NONE) return "heap flags must be NONE";
    return nullptr;
}

// Takes the clear value only to refuse it; clear_value_refusal is never reached for a buffer.
const char* buffer_refusal(const D3D12_RESOURCE_DESC& desc, const D3D12_CLEAR_VALUE* clear) {
    if (desc.Layout != D3D12_TEXTURE_LAYOUT_ROW_MAJOR) return "buffers need the ROW_MAJOR layout";
    if (desc.Alignment != 0 && desc.Alignment != D3D12_DEFAULT_RESOURCE_PLACEMENT_ALIGNMENT) {
        return "buffer alignment must be 0 or 64 KiB";
    }
    if (desc.Width == 0) return "buffer width is 0";
    // Width alone carries a buffer's size in bytes, so every other dimension has to be exactly 1.
    // A height of 0 is refused as well.
    if (desc.Height != 1 || desc.DepthOrArraySize != 1 || desc.MipLevels != 1 ||
        desc.Format != DXGI_FORMAT_UNKNOWN || desc.SampleDesc.Count != 1 ||
        desc.SampleDesc.Quality != 0) {
        return "buffers are one row of format UNKNOWN, one mip, one sample";
    }
    if ((desc.Flags & (D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET | D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL |
                       D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE)) != 0) {
        return "buffer flags allow neither targets nor denied shader access";
    }
    if (clear != nullptr) return "buffers take no clear value";
    return nullptr;
}

// Takes the description by reference because it resolves a mip count of 0 in place. That change
// stays in the caller's description even when a later check refuses the resource.
const char* texture_refusal(D3D12_RESOURCE_DESC& desc) {
    if (desc.Dimension != D3D12_RESOURCE_DIMENSION_TEXTURE2D) return "only 2D textures are served";
    // With one sample both permitted alignments are 64 KiB. With 4 samples the larger one is 4
    // MiB, and 64 KiB still passes. A count of 0 takes the single-sample branch and is refused
    // further down.
    const UINT64 alignment = desc.SampleDesc.Count > 1 ? D3D12_DEFAULT_MSAA_RESOURCE_PLACEMENT_ALIGNMENT
                                                       : D3D12_DEFAULT_RESOURCE_PLACEMENT_ALIGNMENT;
    if (desc.Alignment != 0 && desc.Alignment != D3D12_DEFAULT_RESOURCE_PLACEMENT_ALIGNMENT &&
        desc.Alignment != alignment) {
        return "texture alignment must be 0 or 64 KiB (4 MiB with multisampling)";
    }
    if (desc.Layout != D3D12_TEXTURE_LAYOUT_UNKNOWN) return "textures need the UNKNOWN layout";
    if (desc.Width == 0 || desc.Width > 16384 || desc.Height == 0 || desc.Height > 16384 ||
        desc.DepthOrArraySize == 0 || desc.DepthOrArraySize > 2048) {
        return "texture size outside 1-16384 or array size outside 1-2048";
    }
    // The lookup must precede the compression and depth checks, which dereference info.
    const dxgi_format_info* info = find_format_info(desc.Format);
    if (info == nullptr) return "unknown texture format";
    // Only the top level is tested: 20x12 passes and 18x12 does not, while smaller mips may fall
    // below a whole block.
    if (info->block_compressed && (desc.Width % 4 != 0 || desc.Height % 4 != 0)) {
        return "block-compressed sizes must be multiples of 4";
    }
    const UINT16 full = full_mip_count(desc.Width, desc.Height);
    // Later steps, including the subresource layout in the constructor, count mips from this
    // field, so 0 must not survive this point.
    if (desc.MipLevels == 0) desc.MipLevels = full;
    if (desc.MipLevels > full) return "more mip levels than the full chain";
    if (desc.SampleDesc.Count == 0 || desc.SampleDesc.Count > 32) return "sample count outside 1-32";
    if ((desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) != 0 &&
        (desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) != 0) {
        return "ALLOW_RENDER_TARGET and ALLOW_DEPTH_STENCIL together";
    }
    if ((desc.Flags & D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE) != 0 &&
        (desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) == 0) {
        return "DENY_SHADER_RESOURCE needs ALLOW_DEPTH_STENCIL";
    }
    if ((desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) != 0 && !info->depth &&
        info->typeless != desc.Format) {
        return "ALLOW_DEPTH_STENCIL needs a depth format or its typeless family";
    }
    return nullptr;
}

// Expects a description texture_refusal has accepted. The clear format must be typed, belong to
// the resource's family and agree with its target kind.
const char* clear_value_refusal(const D3D12_RESOURCE_DESC& desc, const D3D12_CLEAR_VALUE& clear) {
    constexpr D3D12_RESOURCE_FLAGS targets =
        D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET | D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL;
    if ((desc.Flags & targets) == 0) return "a clear value needs a render-target or depth-stencil resource";
    if (is_typeless(clear.Format) || !is_view_format_of(clear.Format, desc.Format)) {
        return "the clear value's format is not a typed format of the resource's family";
    }
    const dxgi_format_info* info = find_format_info(clear.Format);
    // Family membership is not enough. An R32_TYPELESS depth resource can be cleared as D32_FLOAT,
    // whereas R32_FLOAT is in the same family but is no depth format and is refused.
    const bool depth_resource = (desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) != 0;
    if (info == nullptr || info->depth != depth_resource) {
        return "the clear value's format does not match the resource's target kind";
    }
    return nullptr;
}

const char* heap_state_refusal(const D3D12_HEAP_PROPERTIES& heap, const D3D12_RESOURCE_DESC& desc,
                               D3D12_RESOURCE_STATES initial) {
    // DEFAULT heaps put no limit on kind or initial state here; state_refusal still judges the
    // state against the resource flags.
    if (heap.Type == D3D12_HEAP_TYPE_DEFAULT) return nullptr;
    // Map relies on this rule: whatever passes its heap test is a buffer, with subresource 0 as
    // its whole content.
    if (desc.Dimension != D3D12_RESOURCE_DIMENSION_BUFFER) return "UPLOAD and READBACK heaps hold buffers only";
    if (heap.Type == D3D12_HEAP_TYPE_UPLOAD && initial != D3D12_RESOURCE_STATE_GENERIC_READ) {
        return "UPLOAD resources start in GENERIC_READ";
    }
    if (heap.Type == D3D12_HEAP_TYPE_READBACK && initial != D3D12_RESOURCE_STATE_COPY_DEST) {
        return "READBACK resources start in COPY_DEST";
    }
    return nullptr;
}

} // namespace

bool is_valid_state(D3D12_RESOURCE_STATES state) {
    if ((state & ~known_states) != 0) return false;
    // Zero or several read bits give writes == 0 and pass, COMMON included. COPY_DEST (0x400) with
    // COPY_SOURCE (0x800) gives writes 0x400 but state 0xC00, so the equality fails. COPY_DEST
    // with RENDER_TARGET (0x404) equals its write bits, but 0x404 & 0x403 leaves 0x400, so the
    // single-bit test fails.
    const D3D12_RESOURCE_STATES writes = state & write_states;
    return writes == 0 || (state == writes && (writes & (writes - 1)) == 0);
}

// Matches each state bit with the creation flag it depends on. Validity comes first, so the later
// tests see either one write state or a set of read states.
const char* state_refusal(const D3D12_RESOURCE_DESC& desc, D3D12_RESOURCE_STATES state) {
    if (!is_valid_state(state)) return "the state combines a write state with others or has unknown bits";
    if ((state & D3D12_RESOURCE_STATE_RENDER_TARGET) != 0 &&
        (desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) == 0) {
        return "RENDER_TARGET needs ALLOW_RENDER_TARGET";
    }
    if ((state & (D3D12_RESOURCE_STATE_DEPTH_WRITE | D3D12_RESOURCE_STATE_DEPTH_READ)) != 0 &&
        (desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) == 0) {
        return "DEPTH_WRITE and DEPTH_READ need ALLOW_DEPTH_STENCIL";
    }
    if ((state & D3D12_RESOURCE_STATE_UNORDERED_ACCESS) != 0 &&
        (desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS) == 0) {
        return "UNORDERED_ACCESS needs ALLOW_UNORDERED_ACCESS";
    }
    constexpr D3D12_RESOURCE_STATES shader_states =
        D3D12_RESOURCE_STATE_NON_PIXEL_SHADER_RESOURCE | D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE;
    // One shader bit is enough to refuse, so a combined read state such as GENERIC_READ also fails
    // on a resource that denies shader access.
    if ((state & shader_states) != 0 && (desc.Flags & D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE) != 0) {
        return "shader-resource states on a resource that denies shader access";
    }
    return nullptr;
}

HRESULT check_committed_resource(message_sink& sink, const D3D12_HEAP_PROPERTIES* heap,
                                 D3D12_HEAP_FLAGS heap_flags, D3D12_RESOURCE_DESC& desc,
                                 D3D12_RESOURCE_STATES initial,
                                 const D3D12_CLEAR_VALUE* clear_value) {
    // Must come first, since the heap checks dereference the pointer.
    if (heap == nullptr) return refuse(sink, "no heap properties");
    if (const char* reason = heap_refusal(*heap, heap_flags)) return refuse(sink, reason);
    if ((desc.Flags & ~known_flags) != 0) return refuse(sink, "unknown resource flags");
    // The dimension picks one checker, and every dimension other than BUFFER goes to
    // texture_refusal, which turns away all but 2D.
    const char* reason = desc.Dimension == D3D12_RESOURCE_DIMENSION_BUFFER
                             ? buffer_refusal(desc, clear_value)
                             : texture_refusal(desc);
    if (reason == nullptr && clear_value != nullptr && desc.Dimension != D3D12_RESOURCE_DIMENSION_BUFFER) {
        reason = clear_value_refusal(desc, *clear_value);
    }
    // Each step runs only while no reason has been found, so the message names the first failure
    // and later checks can rely on the earlier ones.
    if (reason == nullptr) reason = heap_state_refusal(*heap, desc, initial);
    if (reason == nullptr) reason = state_refusal(desc, initial);
    if (reason != nullptr) return refuse(sink, reason);
    return S_OK;
}

// The parameter state hides the inherited method and has been moved into the base by the time m_id
// is set, hence the explicit this->state().
resource::resource(std::shared_ptr<device_state> state, const D3D12_HEAP_PROPERTIES& heap,
                   const D3D12_RESOURCE_DESC& desc, D3D12_RESOURCE_STATES initial)
    : device_child(std::move(state)),
      m_heap(heap),
      m_desc(desc),
      m_id(this->state().next_resource_id()),
      m_state(initial) {
    const UINT count = subresource_count(desc);
    UINT64 offset = 0;
    // Each offset is the sum of the sizes before it: subresources of 64, 16 and 4 bytes start at
    // 0, 64 and 80, and m_bytes becomes 84.
    for (UINT i = 0; i < count; ++i) {
        m_extents.push_back(extent_of(desc, i));
        m_offsets.push_back(offset);
        offset += m_extents.back().bytes();
    }
    m_bytes = offset;
    // Buffers get no fill slots, so fill and materialise, which index m_fills, must not be called
    // on them.
    if (!is_buffer()) m_fills.resize(count);
}

resource::~resource() {
    // A resource whose allocate failed was never added to the device state and must not be removed
    // from it.
    if (m_registered) state().remove_resource(*this);
}

// Registers last, so a failure on either E_OUTOFMEMORY path leaves no trace in the device state.
// Textures keep the address 0.
HRESULT resource::allocate() {
    if (m_bytes > largest_resource) return E_OUTOFMEMORY;
    // Asks for at least one byte, since calloc may return null for a size of 0 and that would look
    // like exhaustion.
    m_memory.reset(static_cast<std::byte*>(std::calloc(1, std::max<UINT64>(m_bytes, 1))));
    if (!m_memory) return E_OUTOFMEMORY;
    if (is_buffer()) m_address = state().allocate_address(m_bytes);
    state().add_resource(*this);
    m_registered = true;
    return S_OK;
}

// Ignores the read range and returns the start of the memory, so repeated maps give the same
// pointer. A null data still counts as a map and needs its own Unmap.
HRESULT resource::Map(UINT subresource, const D3D12_RANGE*, void** data) {
    if (m_heap.Type == D3D12_HEAP_TYPE_DEFAULT) {
        state().sink().error("MAP_INVALID_HEAP", "Map: resources on DEFAULT heaps cannot be mapped");
        return E_INVALIDARG;
    }
    if (subresource != 0) {
        state().sink().error("MAP_INVALIDSUBRESOURCE", "Map: buffers have subresource 0 only");
        return E_INVALIDARG;
    }
    m_maps.fetch_add(1, std::memory_order_relaxed);
    if (data != nullptr) *data = m_memory.get();
    return S_OK;
}

void resource::Unmap(UINT subresource, const D3D12_RANGE*) {
    // An Unmap without a matching Map is reported and leaves the counter alone rather than taking
    // it below zero.
    if (subresource != 0 || m_maps.load(std::memory_order_relaxed) == 0) {
        state().sink().error("UNMAP_NOTMAPPED", "Unmap: the subresource is not mapped");
        return;
    }
    m_maps.fetch_sub(1, std::memory_order_relaxed);
}

// The caller must hold m_fill_mutex. Writes the pending texel over the whole subresource, then
// marks it as applied.
void resource::materialise(UINT subresource) {
    texel& pending = m_fills[subresource];
    if (pending.size == 0) return;
    std::byte* at = m_memory.get() + m_offsets[subresource];
    const UINT64 bytes = m_extents[subresource].bytes();
    // The bound includes the texel's size so the last copy ends inside the subresource: 64 bytes
    // with a 4-byte texel take 16 copies, the last at offset 60.
    for (UINT64 i = 0; i + pending.size <= bytes; i += pending.size) {
        std::memcpy(at + i, pending.bytes.data(), pending.size);
    }
    // Without this reset, the next access would repeat the clear over bytes written since.
    pending.size = 0;
}

// Buffers return early with all their bytes, whatever the index. For textures the lock covers
// applying the fill, not the caller's later use of the span.
std::span<std::byte> resource::writable(UINT subresource) {
    if (is_buffer()) return {m_memory.get(), m_bytes};
    std::lock_guard lock(m_fill_mutex);
    materialise(subresource);
    return {m_memory.get() + m_offsets[subresource], m_extents[subresource].bytes()};
}

// Goes through writable so a pending clear shows up in the copy; it therefore cannot be const.
std::vector<std::byte> resource::read(UINT subresource) {
    const std::span<std::byte> bytes = writable(subresource);
    return {bytes.begin(), bytes.end()};
}

// Covers the whole subresource, so it simply replaces an earlier pending fill, and older bytes
// need no attention.
void resource::fill(UINT subresource, const texel& value) {
    std::lock_guard lock(m_fill_mutex);
    // A format the layer does not encode clears to zero bytes.
    m_fills[subresource] = value;
    // Size 0 means nothing is pending, so this clear cannot be deferred and the bytes are zeroed
    // at once.
    if (value.size == 0) {
        std::memset(m_memory.get() + m_offsets[subresource], 0, m_extents[subresource].bytes());
    }
}

resource* as_resource(ID3D12Resource* r) { return static_cast<resource*>(r); }

} // namespace win32::d3d12
