/*
 * Checks descriptor writes and stores the accepted ones in heap slots. The three view writers each
 * hand a constant view_writer record to write_view, which finds and empties the slot, runs that
 * record's refusal function and, if it gets no reason back, aims the slot at the resource and
 * copies the description. A refusal function does two jobs: it returns null or the text of the
 * message, and on acceptance it has already filled the slot's mip, slice and dimension fields.
 * Samplers take a shorter path with no resource. The writers return nothing, so a failure shows
 * only as a message in the device's sink.
 */
#include "platform/d3d12/views.h"

#include <cstring>
#include <string>

namespace win32::d3d12 {

namespace {

// The mip count that means "from the first mip to the last"; place resolves it to a real count
// before storing it.
constexpr UINT all_remaining = 0xFFFFFFFF;

// The slot a write goes to, emptied first; null (after a message) when the handle names no
// slot of a heap of `type`.
descriptor* destination_slot(device_state& state, D3D12_CPU_DESCRIPTOR_HANDLE handle,
                             D3D12_DESCRIPTOR_HEAP_TYPE type, const char* call) {
    const decoded_handle decoded = decode_cpu_handle(state, handle);
    if (decoded.heap == nullptr) {
        state.sink().error("CREATE_VIEW_INVALID_DESCRIPTOR_HANDLE", std::string(call) + ": " + decoded.problem);
        return nullptr;
    }
    // The type is checked before the slot is touched, so a handle into the wrong kind of heap
    // leaves that heap's descriptor as it was.
    if (decoded.heap->type() != type) {
        state.sink().error("CREATE_VIEW_INVALID_DESCRIPTOR_HANDLE",
                           std::string(call) + ": the handle lies in a heap of another type");
        return nullptr;
    }
    descriptor* slot = decoded.target();
    // Emptying comes before the caller's checks of the resource and description, so a refused
    // write also destroys what the slot held before.
    std::memset(static_cast<void*>(slot), 0, sizeof *slot);
    // Counts each write that reached a slot, including those refused later. Relaxed order is
    // enough for a bare count; it does not publish the slot's contents to other threads.
    state.counters().descriptor_writes.fetch_add(1, std::memory_order_relaxed);
    return slot;
}

void refuse(device_state& state, const char* id, const char* call, const char* reason) {
    state.sink().error(id, std::string(call) + ": " + reason);
}

// Stores the plain pointer without an AddRef here, and the resource's id beside it. Setting kind
// is what stops the slot from being empty, so write_view calls this only after acceptance.
void aim(descriptor& slot, descriptor_kind kind, resource* target, DXGI_FORMAT format) {
    slot.kind = kind;
    slot.target = target;
    slot.target_id = target != nullptr ? target->id() : 0;
    slot.format = format;
}

// The view's mips and slices, checked against the resource; false when out of range.
bool place(descriptor& slot, const resource& target, UINT first_mip, UINT mips, UINT first_slice,
           UINT slices) {
    const D3D12_RESOURCE_DESC& desc = target.desc();
    // These bounds must be tested first: the subtractions below are unsigned and would wrap if the
    // first mip or slice lay past the end.
    if (first_mip >= desc.MipLevels || first_slice >= desc.DepthOrArraySize) return false;
    // With 5 mips and first_mip 2, "all remaining" becomes 3.
    if (mips == all_remaining) mips = desc.MipLevels - first_mip;
    if (mips == 0 || mips > desc.MipLevels - first_mip) return false;
    // Comparing with the remainder avoids first_slice + slices, which could overflow. It also
    // refuses 0xFFFFFFFF as a slice count, since no translation like the one for mips is made.
    if (slices == 0 || slices > desc.DepthOrArraySize - first_slice) return false;
    // The slot is written only once every check has passed, so a false result leaves these fields
    // untouched.
    slot.first_mip = first_mip;
    slot.mips = mips;
    slot.first_slice = first_slice;
    slot.slices = slices;
    return true;
}

// DXGI_FORMAT_UNKNOWN in a description means "use the resource's own format". Over a typeless
// resource that yields a typeless format, which format_fits then refuses.
DXGI_FORMAT view_format(DXGI_FORMAT given, const resource& target) {
    return given != DXGI_FORMAT_UNKNOWN ? given : target.desc().Format;
}

bool format_fits(DXGI_FORMAT format, const resource& target) {
    return !is_typeless(format) && is_view_format_of(format, target.desc().Format);
}

bool is_depth_format(DXGI_FORMAT format) {
    const dxgi_format_info* info = find_format_info(format);
    return info != nullptr && info->depth;
}

// The view dimension must agree with the sample count: the plain dimensions need a single-sampled
// resource and the MS ones a multisampled one. Each view covers exactly one mip, and the MS cases
// fix it at mip 0 because their descriptions have no mip field.
bool place_render_target(descriptor& slot, const resource& target,
                         const D3D12_RENDER_TARGET_VIEW_DESC& desc) {
    const bool multisampled = target.desc().SampleDesc.Count > 1;
    switch (desc.ViewDimension) {
    case D3D12_RTV_DIMENSION_TEXTURE2D:
        return !multisampled && place(slot, target, desc.Texture2D.MipSlice, 1, 0, 1);
    case D3D12_RTV_DIMENSION_TEXTURE2DARRAY:
        return !multisampled && place(slot, target, desc.Texture2DArray.MipSlice, 1,
                                      desc.Texture2DArray.FirstArraySlice, desc.Texture2DArray.ArraySize);
    case D3D12_RTV_DIMENSION_TEXTURE2DMS: return multisampled && place(slot, target, 0, 1, 0, 1);
    case D3D12_RTV_DIMENSION_TEXTURE2DMSARRAY:
        return multisampled && place(slot, target, 0, 1, desc.Texture2DMSArray.FirstArraySlice,
                                     desc.Texture2DMSArray.ArraySize);
    default: return false;
    }
}

// Follows the same pairing of dimension and sample count as place_render_target, over the
// depth-stencil description's own enum and members.
bool place_depth_stencil(descriptor& slot, const resource& target,
                         const D3D12_DEPTH_STENCIL_VIEW_DESC& desc) {
    const bool multisampled = target.desc().SampleDesc.Count > 1;
    switch (desc.ViewDimension) {
    case D3D12_DSV_DIMENSION_TEXTURE2D:
        return !multisampled && place(slot, target, desc.Texture2D.MipSlice, 1, 0, 1);
    case D3D12_DSV_DIMENSION_TEXTURE2DARRAY:
        return !multisampled && place(slot, target, desc.Texture2DArray.MipSlice, 1,
                                      desc.Texture2DArray.FirstArraySlice, desc.Texture2DArray.ArraySize);
    case D3D12_DSV_DIMENSION_TEXTURE2DMS: return multisampled && place(slot, target, 0, 1, 0, 1);
    case D3D12_DSV_DIMENSION_TEXTURE2DMSARRAY:
        return multisampled && place(slot, target, 0, 1, desc.Texture2DMSArray.FirstArraySlice,
                                     desc.Texture2DMSArray.ArraySize);
    default: return false;
    }
}

// ArraySize 0xFFFFFFFF is not documented for views, so only mip counts may say "the rest".
bool place_shader_resource(descriptor& slot, const resource& target,
                           const D3D12_SHADER_RESOURCE_VIEW_DESC& desc) {
    const bool multisampled = target.desc().SampleDesc.Count > 1;
    if (target.is_buffer()) {
        if (desc.ViewDimension != D3D12_SRV_DIMENSION_BUFFER || desc.Buffer.NumElements == 0) return false;
        // Buffers have no mips or array slices, so place is bypassed and both counts are set to 1.
        slot.slices = slot.mips = 1;
        return true;
    }
    switch (desc.ViewDimension) {
    case D3D12_SRV_DIMENSION_TEXTURE2D:
        return !multisampled && place(slot, target, desc.Texture2D.MostDetailedMip, desc.Texture2D.MipLevels, 0, 1);
    case D3D12_SRV_DIMENSION_TEXTURE2DARRAY:
        return !multisampled && place(slot, target, desc.Texture2DArray.MostDetailedMip,
                                      desc.Texture2DArray.MipLevels, desc.Texture2DArray.FirstArraySlice,
                                      desc.Texture2DArray.ArraySize);
    case D3D12_SRV_DIMENSION_TEXTURE2DMS: return multisampled && place(slot, target, 0, 1, 0, 1);
    case D3D12_SRV_DIMENSION_TEXTURE2DMSARRAY:
        return multisampled && place(slot, target, 0, 1, desc.Texture2DMSArray.FirstArraySlice,
                                     desc.Texture2DMSArray.ArraySize);
    case D3D12_SRV_DIMENSION_TEXTURECUBE:
        // A cube is six consecutive slices from slice 0, so place refuses a texture with fewer
        // than six.
        return !multisampled && place(slot, target, desc.TextureCube.MostDetailedMip, desc.TextureCube.MipLevels, 0, 6);
    case D3D12_SRV_DIMENSION_TEXTURECUBEARRAY:
        // The limit on NumCubes keeps the multiplication by 6 from wrapping: 715827883 * 6 would
        // come out as 2 in 32 bits and could pass the slice check. It must stay ahead of the place
        // call. For a valid case, 12 slices with First2DArrayFace 6 leave room for NumCubes 1 but
        // not 2.
        return !multisampled && desc.TextureCubeArray.NumCubes < all_remaining / 6 &&
               place(slot, target, desc.TextureCubeArray.MostDetailedMip, desc.TextureCubeArray.MipLevels,
                     desc.TextureCubeArray.First2DArrayFace, desc.TextureCubeArray.NumCubes * 6);
    default: return false;
    }
}

// Returns null to accept, otherwise a string literal that write_view puts into the message. The
// order matters: the null test guards the later dereferences, and place_render_target runs after
// the format check so that the message names the first rule broken.
const char* render_target_refusal(resource* target, const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                                  descriptor& slot) {
    if (target == nullptr) return "no resource";
    if (target->is_buffer() || (target->desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) == 0) {
        return "the resource was not created with ALLOW_RENDER_TARGET";
    }
    if (desc == nullptr) {
        // Without a description the view format would be the resource's own, and a typeless one
        // cannot say how to interpret the texels.
        if (is_typeless(target->desc().Format)) return "a typeless resource needs a view description";
        place(slot, *target, 0, 1, 0, 1);
        slot.dimension = target->desc().SampleDesc.Count > 1 ? D3D12_RTV_DIMENSION_TEXTURE2DMS
                                                             : D3D12_RTV_DIMENSION_TEXTURE2D;
        return nullptr;
    }
    if (!format_fits(view_format(desc->Format, *target), *target)) return "the view format does not fit the resource";
    if (desc->ViewDimension < D3D12_RTV_DIMENSION_TEXTURE2D || desc->ViewDimension > D3D12_RTV_DIMENSION_TEXTURE3D) {
        return "render-target views of this layer are 2D, 2D array or multisampled";
    }
    if (!place_render_target(slot, *target, *desc)) return "the view's dimension, mip or slices do not fit the resource";
    slot.dimension = desc->ViewDimension;
    return nullptr;
}

// Runs the checks in the order render_target_refusal does, and adds two: the view format must be a
// depth format, and the flags must be known.
const char* depth_stencil_refusal(resource* target, const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                                  descriptor& slot) {
    if (target == nullptr) return "no resource";
    if (target->is_buffer() || (target->desc().Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) == 0) {
        return "the resource was not created with ALLOW_DEPTH_STENCIL";
    }
    if (desc == nullptr) {
        if (is_typeless(target->desc().Format)) return "a typeless resource needs a view description";
        place(slot, *target, 0, 1, 0, 1);
        slot.dimension = target->desc().SampleDesc.Count > 1 ? D3D12_DSV_DIMENSION_TEXTURE2DMS
                                                             : D3D12_DSV_DIMENSION_TEXTURE2D;
        return nullptr;
    }
    const DXGI_FORMAT format = view_format(desc->Format, *target);
    // Both tests are needed: a typeless family can also have colour members, which fit the
    // resource but cannot serve as depth.
    if (!format_fits(format, *target) || !is_depth_format(format)) {
        return "the view format is not a depth format of the resource's family";
    }
    if (desc->ViewDimension < D3D12_DSV_DIMENSION_TEXTURE2D || desc->ViewDimension > D3D12_DSV_DIMENSION_TEXTURE2DMSARRAY) {
        return "depth-stencil views of this layer are 2D, 2D array or multisampled";
    }
    // The two low bits are the read-only depth (1) and read-only stencil (2) flags. A value of 3
    // passes and 4 is refused.
    if ((desc->Flags & ~UINT{3}) != 0) return "unknown depth-stencil view flags";
    if (!place_depth_stencil(slot, *target, *desc)) return "the view's dimension, mip or slices do not fit the resource";
    slot.dimension = desc->ViewDimension;
    // The flags are also kept on the slot itself, apart from the copy of the description that
    // write_view makes.
    slot.flags = desc->Flags;
    return nullptr;
}

// The only refusal function that admits buffers. They need a description, because a buffer has no
// texel format or element range of its own to fall back on.
const char* shader_resource_refusal(resource* target, const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                    descriptor& slot) {
    if (target == nullptr) return "no resource";
    if ((target->desc().Flags & D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE) != 0) {
        return "the resource was created with DENY_SHADER_RESOURCE";
    }
    if (desc == nullptr) {
        if (target->is_buffer()) return "a buffer needs a view description";
        if (is_typeless(target->desc().Format)) return "a typeless resource needs a view description";
        // A texture to be both depth-tested and sampled therefore needs a typeless resource format
        // and a view description that names a non-depth format.
        if (is_depth_format(target->desc().Format)) return "depth formats cannot be read by shaders";
        place(slot, *target, 0, target->desc().MipLevels, 0, 1);
        slot.dimension = target->desc().DepthOrArraySize > 1 ? D3D12_SRV_DIMENSION_TEXTURE2DARRAY
                                                             : D3D12_SRV_DIMENSION_TEXTURE2D;
        // place was asked for one slice, so an array's count is raised here: 4 mips and 6 slices
        // give a view of all 24 subresources.
        if (slot.dimension == D3D12_SRV_DIMENSION_TEXTURE2DARRAY) slot.slices = target->desc().DepthOrArraySize;
        return nullptr;
    }
    // This applies to buffers too. The default mapping is not zero, so a description that was only
    // zero-initialised is refused here.
    if (desc->Shader4ComponentMapping != D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING) {
        return "only the default component mapping is served";
    }
    // A buffer's format is not checked at all here; write_view stores it as given.
    if (!target->is_buffer()) {
        const DXGI_FORMAT format = view_format(desc->Format, *target);
        if (!format_fits(format, *target) || is_depth_format(format)) {
            return "the view format does not fit the resource or is a depth format";
        }
    }
    if (!place_shader_resource(slot, *target, *desc)) {
        return "the view's dimension, mips or slices do not fit the resource (ArraySize 0xFFFFFFFF is not a count)";
    }
    slot.dimension = desc->ViewDimension;
    return nullptr;
}

bool is_known_address(D3D12_TEXTURE_ADDRESS_MODE mode) {
    return mode >= D3D12_TEXTURE_ADDRESS_MODE_WRAP && mode <= D3D12_TEXTURE_ADDRESS_MODE_MIRROR_ONCE;
}

// Returns null to accept, like the view refusals, but needs no slot because a sampler has no
// placement to fill in.
const char* sampler_refusal(const D3D12_SAMPLER_DESC& desc) {
    if (!is_known_filter(desc.Filter)) return "unknown filter";
    const D3D12_FILTER_REDUCTION_TYPE reduction = D3D12_DECODE_FILTER_REDUCTION(desc.Filter);
    // is_known_filter accepts these reductions as valid encodings; they are refused here as a
    // capability the device lacks. Standard and comparison reductions go on to the remaining
    // checks.
    if (reduction == D3D12_FILTER_REDUCTION_TYPE_MINIMUM || reduction == D3D12_FILTER_REDUCTION_TYPE_MAXIMUM) {
        return "the device does not support MINIMUM or MAXIMUM filter reduction";
    }
    if (!is_known_address(desc.AddressU) || !is_known_address(desc.AddressV) || !is_known_address(desc.AddressW)) {
        return "address modes must be 1-5";
    }
    if (desc.MaxAnisotropy > D3D12_MAX_MAXANISOTROPY) return "MaxAnisotropy above 16";
    // Checked whatever the filter is, so a ComparisonFunc left at 0 is refused even for a sampler
    // that does not compare.
    if (desc.ComparisonFunc < D3D12_COMPARISON_FUNC_NEVER || desc.ComparisonFunc > D3D12_COMPARISON_FUNC_ALWAYS) {
        return "comparison function must be 1-8";
    }
    return nullptr;
}

} // namespace

// Bits 0 to 6 hold the min, mag, mip and anisotropy choice and bits 7 and 8 the reduction type; a
// higher bit makes the filter unknown. Masking with 0x7F lets one list serve all four reductions:
// comparison anisotropic, 0xD5, becomes 0x55 and is found, while 0x40 alone is not.
bool is_known_filter(D3D12_FILTER filter) {
    if ((filter & ~UINT{0x1FF}) != 0) return false;
    switch (filter & 0x7F) {
    case 0x00: case 0x01: case 0x04: case 0x05: case 0x10: case 0x11: case 0x14: case 0x15:
    case 0x54: case 0x55: return true;
    default: return false;
    }
}

namespace {

// How one kind of view is written: its heap, names, checks and where the copy goes.
template <class Desc>
struct view_writer {
    D3D12_DESCRIPTOR_HEAP_TYPE heap;
    descriptor_kind kind;
    const char* call;
    const char* refused;
    // Receives the emptied slot and may write placement into it; a null result means accepted.
    const char* (*refusal)(resource*, const Desc*, descriptor&);
    // Selects which member of the slot's view takes the copy, so write_view can stay the same for
    // each description type.
    Desc descriptor_view::*member;
};

// The shared path of the three view writers. A bad handle ends it silently, because
// destination_slot has already reported the problem.
template <class Desc>
void write_view(device_state& state, const view_writer<Desc>& writer, resource* target, const Desc* desc,
                D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    descriptor* slot = destination_slot(state, destination, writer.heap, writer.call);
    if (slot == nullptr) return;
    if (const char* reason = writer.refusal(target, desc, *slot)) {
        // The refusal function had write access to the slot, so clearing it again keeps a refused
        // slot empty whatever was filled in before the reason was found.
        std::memset(static_cast<void*>(slot), 0, sizeof *slot);
        return refuse(state, writer.refused, writer.call, reason);
    }
    // A buffer's view names its own format; a texture's may take the resource's.
    const DXGI_FORMAT given = desc != nullptr ? desc->Format : DXGI_FORMAT_UNKNOWN;
    // target can be dereferenced here because each refusal function rejects a null resource. This
    // is the first point at which the slot gets a kind.
    aim(*slot, writer.kind, target, target->is_buffer() ? given : view_format(given, *target));
    slot->has_desc = desc != nullptr;
    // The description is copied by value, so the caller's may go out of scope after the call.
    // Without one, has_desc stays false and the view member stays zeroed.
    if (desc != nullptr) slot->view.*writer.member = *desc;
}

} // namespace

void write_render_target_view(device_state& state, resource* target, const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                              D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    // The heap type in this record is what makes destination_slot refuse a handle from another
    // kind of heap.
    static constexpr view_writer<D3D12_RENDER_TARGET_VIEW_DESC> writer{
        D3D12_DESCRIPTOR_HEAP_TYPE_RTV, descriptor_kind::render_target, "CreateRenderTargetView",
        "CREATERENDERTARGETVIEW_INVALIDDESC", render_target_refusal, &descriptor_view::render_target};
    write_view(state, writer, target, desc, destination);
}

void write_depth_stencil_view(device_state& state, resource* target, const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                              D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    static constexpr view_writer<D3D12_DEPTH_STENCIL_VIEW_DESC> writer{
        D3D12_DESCRIPTOR_HEAP_TYPE_DSV, descriptor_kind::depth_stencil, "CreateDepthStencilView",
        "CREATEDEPTHSTENCILVIEW_INVALIDDESC", depth_stencil_refusal, &descriptor_view::depth_stencil};
    write_view(state, writer, target, desc, destination);
}

void write_shader_resource_view(device_state& state, resource* target, const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    // Shader-resource views live in the shared CBV_SRV_UAV heap, so the slot's kind, not its heap,
    // tells what it holds.
    static constexpr view_writer<D3D12_SHADER_RESOURCE_VIEW_DESC> writer{
        D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, descriptor_kind::shader_resource, "CreateShaderResourceView",
        "CREATESHADERRESOURCEVIEW_INVALIDDESC", shader_resource_refusal, &descriptor_view::shader_resource};
    write_view(state, writer, target, desc, destination);
}

void write_sampler(device_state& state, const D3D12_SAMPLER_DESC* desc,
                   D3D12_CPU_DESCRIPTOR_HANDLE destination) {
    constexpr const char* call = "CreateSampler";
    descriptor* slot = destination_slot(state, destination, D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER, call);
    if (slot == nullptr) return;
    // The null test comes first because sampler_refusal takes a reference.
    const char* reason = desc == nullptr ? "no description" : sampler_refusal(*desc);
    // No second clearing is needed, since nothing has been written since destination_slot emptied
    // the slot.
    if (reason != nullptr) return refuse(state, "CREATESAMPLER_INVALIDDESC", call, reason);
    // aim is not used: a sampler has no resource or format, so those fields keep their zeroes.
    slot->kind = descriptor_kind::sampler;
    slot->has_desc = true;
    slot->view.sampler = *desc;
}

} // namespace win32::d3d12
