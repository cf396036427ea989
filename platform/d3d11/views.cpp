/*
 * Creates render target, depth-stencil and shader resource views after checking them against the
 * resource they look at. Each create function gathers the resource's properties with facts_of,
 * checks the bind flag, and takes the caller's description or fills in a default for the whole
 * resource. The matching *_range function then settles the format and turns the description into a
 * view_range of mips and slices, with nullopt meaning refusal. Only finish makes the view, so
 * everything has been validated by the time a null out-pointer is answered with S_FALSE.
 */
#include "platform/d3d11/views.h"

#include <optional>

#include "platform/d3dcommon.h"
#include "platform/dxgi/dxgi_format.h"

namespace win32::d3d11 {
namespace {

// The properties of a buffer or texture that the view checks need, in one shape for both. For a
// buffer the format stays unknown and mips and slices stay 1; for a texture byte_width and stride
// stay 0.
struct resource_facts {
    bool is_buffer = false;
    UINT bind_flags = 0;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    UINT mips = 1;
    UINT slices = 1;
    UINT byte_width = 0;
    UINT misc_flags = 0;
    UINT stride = 0;
};

// Asks through the public interface. Whatever is not a buffer is cast to a 2D texture, so a
// resource of another dimension must not get here.
resource_facts facts_of(ID3D11Resource* resource) {
    D3D11_RESOURCE_DIMENSION dimension = 0;
    resource->GetType(&dimension);
    resource_facts facts;
    if (dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
        D3D11_BUFFER_DESC desc{};
        static_cast<ID3D11Buffer*>(resource)->GetDesc(&desc);
        facts.is_buffer = true;
        facts.bind_flags = desc.BindFlags;
        facts.byte_width = desc.ByteWidth;
        facts.misc_flags = desc.MiscFlags;
        facts.stride = desc.StructureByteStride;
        return facts;
    }
    D3D11_TEXTURE2D_DESC desc{};
    static_cast<ID3D11Texture2D*>(resource)->GetDesc(&desc);
    facts.bind_flags = desc.BindFlags;
    facts.format = desc.Format;
    // Relies on the texture reporting its real mip count; a 0 here would make span_of refuse every
    // view.
    facts.mips = desc.MipLevels;
    facts.slices = desc.ArraySize;
    facts.misc_flags = desc.MiscFlags;
    return facts;
}

// "All remaining" (-1) resolved; nullopt when the range leaves the resource.
std::optional<std::pair<UINT, UINT>> span_of(UINT first, UINT count, UINT total) {
    // With first below total, total - first cannot wrap in the lines that follow.
    if (first >= total) return std::nullopt;
    // With 10 mips, first 3 and count -1 become {3, 7}; a count of 8 exceeds the 7 left and is
    // refused.
    if (count == 0xFFFFFFFF) count = total - first;
    // Comparing with the remainder, not testing first + count, keeps a huge count from wrapping
    // round into range.
    if (count == 0 || count > total - first) return std::nullopt;
    return std::pair{first, count};
}

// Resolves mips and slices independently; both must fit. The last value handed to view_range is
// the resource's full mip count, not the view's.
std::optional<view_range> range_of(const resource_facts& facts, UINT first_mip, UINT mips,
                                   UINT first_slice, UINT slices) {
    const auto mip_span = span_of(first_mip, mips, facts.mips);
    const auto slice_span = span_of(first_slice, slices, facts.slices);
    if (!mip_span || !slice_span) return std::nullopt;
    return view_range{mip_span->first, mip_span->second, slice_span->first, slice_span->second,
                      facts.mips};
}

// The format a view of `facts` takes from `requested` (unknown: the resource's own), or
// nullopt when the view may not use it. `depth` says which kind of format the view needs.
std::optional<DXGI_FORMAT> view_format(const resource_facts& facts, DXGI_FORMAT requested,
                                       bool depth) {
    const DXGI_FORMAT format = requested == DXGI_FORMAT_UNKNOWN ? facts.format : requested;
    const dxgi_format_info* info = find_format_info(format);
    // A typeless format does not say how to interpret the bits, so a typeless texture can be
    // viewed only when the description names a concrete format.
    if (info == nullptr || is_typeless(format) || info->depth != depth) return std::nullopt;
    if (!is_view_format_of(format, facts.format)) return std::nullopt;
    return format;
}

// View is named by the caller and the other types are deduced. `desc` must already be the resolved
// description, since it goes to the view unchanged.
template <class View, class Interface, class Desc>
HRESULT finish(std::shared_ptr<device_state> state, ID3D11Resource* resource, const Desc& desc,
               const view_range& range, Interface** result) {
    if (result == nullptr) return S_FALSE;
    *result = new View(std::move(state), resource, desc, range);
    return S_OK;
}

std::optional<view_range> render_target_range(const resource_facts& facts,
                                              D3D11_RENDER_TARGET_VIEW_DESC& desc) {
    const auto format = view_format(facts, desc.Format, false);
    if (!format || facts.is_buffer) return std::nullopt;
    // Written back so that the view is built with the real format even if the caller left it
    // unknown.
    desc.Format = *format;
    switch (desc.ViewDimension) {
    case D3D11_RTV_DIMENSION_TEXTURE2D:
        // The non-array dimension is accepted only for a texture with a single slice; a slice of
        // an array needs the array dimension.
        return facts.slices == 1 ? range_of(facts, desc.Texture2D.MipSlice, 1, 0, 1) : std::nullopt;
    case D3D11_RTV_DIMENSION_TEXTURE2DARRAY:
        // A target covers exactly one mip but may span slices: FirstArraySlice 2 with ArraySize -1
        // on 6 slices gives slices 2 to 5. The resolved count is in the range; the description
        // keeps -1.
        return range_of(facts, desc.Texture2DArray.MipSlice, 1, desc.Texture2DArray.FirstArraySlice,
                        desc.Texture2DArray.ArraySize);
    default: return std::nullopt;
    }
}

std::optional<view_range> depth_stencil_range(const resource_facts& facts,
                                              D3D11_DEPTH_STENCIL_VIEW_DESC& desc) {
    const auto format = view_format(facts, desc.Format, true);
    // The two flag bits mark depth and stencil as read-only, so 3 is the highest combination.
    if (!format || facts.is_buffer || desc.Flags > 3) return std::nullopt;
    desc.Format = *format;
    switch (desc.ViewDimension) {
    case D3D11_DSV_DIMENSION_TEXTURE2D:
        return facts.slices == 1 ? range_of(facts, desc.Texture2D.MipSlice, 1, 0, 1) : std::nullopt;
    case D3D11_DSV_DIMENSION_TEXTURE2DARRAY:
        return range_of(facts, desc.Texture2DArray.MipSlice, 1, desc.Texture2DArray.FirstArraySlice,
                        desc.Texture2DArray.ArraySize);
    default: return std::nullopt;
    }
}

// Bytes of one buffer element the view reads.
UINT element_bytes(const resource_facts& facts, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc) {
    // The stride takes precedence over raw flag and format: elements of a structured buffer are
    // whole structures.
    if ((facts.misc_flags & D3D11_RESOURCE_MISC_BUFFER_STRUCTURED) != 0) return facts.stride;
    if (desc.ViewDimension == D3D_SRV_DIMENSION_BUFFEREX &&
        (desc.BufferEx.Flags & D3D11_BUFFEREX_SRV_FLAG_RAW) != 0) {
        // Raw views address the buffer in 32-bit words whatever the format says.
        return 4;
    }
    const dxgi_format_info* info = find_format_info(desc.Format);
    // 0 stands for a format that cannot describe a buffer element, and buffer_view_range refuses
    // it.
    return info != nullptr && !info->block_compressed && !is_typeless(desc.Format) ? info->bytes
                                                                                   : 0;
}

std::optional<view_range> buffer_view_range(const resource_facts& facts,
                                            const D3D11_SHADER_RESOURCE_VIEW_DESC& desc) {
    const UINT first = desc.ViewDimension == D3D_SRV_DIMENSION_BUFFER ? desc.Buffer.FirstElement
                                                                       : desc.BufferEx.FirstElement;
    const UINT count = desc.ViewDimension == D3D_SRV_DIMENSION_BUFFER ? desc.Buffer.NumElements
                                                                       : desc.BufferEx.NumElements;
    const UINT64 size = element_bytes(facts, desc);
    // The sum is widened to 64 bits so that first + count cannot wrap. On a 256-byte buffer with
    // 16-byte elements, first 4 and count 12 end at exactly 256 and pass; count 13 ends at 272 and
    // is refused.
    if (size == 0 || count == 0 || (UINT64{first} + count) * size > facts.byte_width) {
        return std::nullopt;
    }
    // A buffer has no mips or slices to select, so the default range only signals success; the
    // elements stay in the description.
    return view_range{};
}

std::optional<view_range> shader_resource_range(const resource_facts& facts,
                                                D3D11_SHADER_RESOURCE_VIEW_DESC& desc) {
    const bool buffer_dimension = desc.ViewDimension == D3D_SRV_DIMENSION_BUFFER ||
                                  desc.ViewDimension == D3D_SRV_DIMENSION_BUFFEREX;
    // Refuses a mismatch both ways: a buffer with a texture dimension and a texture with a buffer
    // dimension.
    if (facts.is_buffer != buffer_dimension) return std::nullopt;
    // Leaves before view_format, which would compare the request with the buffer's unknown format.
    if (facts.is_buffer) return buffer_view_range(facts, desc);
    // Depth formats are refused here even if the texture has the shader resource bind flag.
    const auto format = view_format(facts, desc.Format, false);
    if (!format) return std::nullopt;
    desc.Format = *format;
    const bool cube = (facts.misc_flags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0;
    switch (desc.ViewDimension) {
    case D3D_SRV_DIMENSION_TEXTURE2D:
        return facts.slices == 1 ? range_of(facts, desc.Texture2D.MostDetailedMip,
                                            desc.Texture2D.MipLevels, 0, 1)
                                 : std::nullopt;
    case D3D_SRV_DIMENSION_TEXTURE2DARRAY: {
        const auto& a = desc.Texture2DArray;
        return range_of(facts, a.MostDetailedMip, a.MipLevels, a.FirstArraySlice, a.ArraySize);
    }
    // Takes the first six slices as faces, even if the texture holds more; it must have been
    // created with the cube flag.
    case D3D_SRV_DIMENSION_TEXTURECUBE:
        return cube ? range_of(facts, desc.TextureCube.MostDetailedMip, desc.TextureCube.MipLevels,
                               0, 6)
                    : std::nullopt;
    case D3D_SRV_DIMENSION_TEXTURECUBEARRAY: {
        const auto& a = desc.TextureCubeArray;
        // Bounding NumCubes before the multiplication below prevents wrapping: 715827883 * 6 would
        // come out as 2 in 32 bits.
        if (!cube || a.NumCubes == 0 || a.NumCubes > facts.slices / 6) return std::nullopt;
        // The start is a face, not a cube number. With 12 slices, face 6 and one cube give slices
        // 6 to 11, while face 8 leaves only 4 slices and is refused.
        return range_of(facts, a.MostDetailedMip, a.MipLevels, a.First2DArrayFace, a.NumCubes * 6);
    }
    default: return std::nullopt;
    }
}

} // namespace

HRESULT create_render_target_view(std::shared_ptr<device_state> state, ID3D11Resource* resource,
                                  const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                  ID3D11RenderTargetView** result) {
    // Cleared before any check so that a refused call never leaves a stale pointer with the
    // caller.
    if (result != nullptr) *result = nullptr;
    if (resource == nullptr) return E_INVALIDARG;
    const resource_facts facts = facts_of(resource);
    // The bind flag was fixed when the resource was created; no view description can make up for
    // its absence.
    if ((facts.bind_flags & D3D11_BIND_RENDER_TARGET) == 0) return E_INVALIDARG;
    D3D11_RENDER_TARGET_VIEW_DESC resolved{};
    if (desc != nullptr) {
        resolved = *desc;
    } else {
        resolved.ViewDimension = facts.slices == 1 ? D3D11_RTV_DIMENSION_TEXTURE2D
                                                   : D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
        // The zeroed description already selects mip 0 and slice 0, so only the slice count is
        // missing. With one slice the 2D dimension is used and this member is not read.
        resolved.Texture2DArray.ArraySize = facts.slices;
        if (is_typeless(facts.format)) return E_INVALIDARG;
    }
    // Works on the local copy, so the format written back does not reach the caller's description.
    const auto range = render_target_range(facts, resolved);
    if (!range) return E_INVALIDARG;
    return finish<render_target_view>(std::move(state), resource, resolved, *range, result);
}

HRESULT create_depth_stencil_view(std::shared_ptr<device_state> state, ID3D11Resource* resource,
                                  const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                  ID3D11DepthStencilView** result) {
    if (result != nullptr) *result = nullptr;
    if (resource == nullptr) return E_INVALIDARG;
    const resource_facts facts = facts_of(resource);
    // Stops a colour texture before its format is looked at; depth_stencil_range then also demands
    // a depth format.
    if ((facts.bind_flags & D3D11_BIND_DEPTH_STENCIL) == 0) return E_INVALIDARG;
    D3D11_DEPTH_STENCIL_VIEW_DESC resolved{};
    if (desc != nullptr) {
        resolved = *desc;
    } else {
        resolved.ViewDimension = facts.slices == 1 ? D3D11_DSV_DIMENSION_TEXTURE2D
                                                   : D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
        // As for render targets, the default covers every slice of mip 0 only.
        resolved.Texture2DArray.ArraySize = facts.slices;
        if (is_typeless(facts.format)) return E_INVALIDARG;
    }
    const auto range = depth_stencil_range(facts, resolved);
    if (!range) return E_INVALIDARG;
    return finish<depth_stencil_view>(std::move(state), resource, resolved, *range, result);
}

HRESULT create_shader_resource_view(std::shared_ptr<device_state> state, ID3D11Resource* resource,
                                    const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                    ID3D11ShaderResourceView** result) {
    if (result != nullptr) *result = nullptr;
    if (resource == nullptr) return E_INVALIDARG;
    const resource_facts facts = facts_of(resource);
    if ((facts.bind_flags & D3D11_BIND_SHADER_RESOURCE) == 0) return E_INVALIDARG;
    D3D11_SHADER_RESOURCE_VIEW_DESC resolved{};
    if (desc != nullptr) {
        resolved = *desc;
    } else {
        // A buffer has no format of its own to view it with.
        if (facts.is_buffer || is_typeless(facts.format)) return E_INVALIDARG;
        resolved.ViewDimension = facts.slices == 1 ? D3D_SRV_DIMENSION_TEXTURE2D
                                                   : D3D_SRV_DIMENSION_TEXTURE2DARRAY;
        // All mips and slices. With one slice the dimension is 2D and the same union bytes are
        // read as Texture2D, whose first two members are also the first mip and the mip count.
        resolved.Texture2DArray = {0, facts.mips, 0, facts.slices};
    }
    // Also applies to the default description, so a texture with a depth format gets no default
    // shader view.
    const auto range = shader_resource_range(facts, resolved);
    if (!range) return E_INVALIDARG;
    return finish<shader_resource_view>(std::move(state), resource, resolved, *range, result);
}

// An unchecked downcast: the view must have been made by create_render_target_view. Null stays
// null, so callers have to test before they dereference.
render_target_view* as_render_target(ID3D11RenderTargetView* view) {
    return static_cast<render_target_view*>(view);
}

depth_stencil_view* as_depth_stencil(ID3D11DepthStencilView* view) {
    return static_cast<depth_stencil_view*>(view);
}

// Carries the same precondition for views from create_shader_resource_view; a foreign
// implementation of the interface would give undefined behaviour.
shader_resource_view* as_shader_resource(ID3D11ShaderResourceView* view) {
    return static_cast<shader_resource_view*>(view);
}

} // namespace win32::d3d11
