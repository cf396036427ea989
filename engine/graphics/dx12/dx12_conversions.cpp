/*
 * Translates the engine's sampler, view, texture, viewport and index-buffer descriptions into
 * Direct3D 12 structures. The view functions share one pattern: resolved() turns an open-ended
 * count into a number using the resource's own description, then the dimension selects which union
 * member is filled. An unhandled dimension becomes UNKNOWN instead of raising an error. The
 * functions keep no state and create no device objects, so they can be called in any order.
 */
#include "engine/graphics/dx12/dx12_conversions.h"

#include <cmath>
#include <cstring>

namespace vyre::graphics::dx12 {

namespace {

using namespace win32;

// view_all means everything from first onwards: 10 mips from mip 3 give 7, and a first at or past
// the total gives 0. An explicit count passes through without being clamped to the total.
std::uint32_t resolved(std::uint32_t count, std::uint32_t total, std::uint32_t first) {
    return count == view_all ? (first < total ? total - first : 0) : count;
}

std::uint32_t mips_of(const D3D12_RESOURCE_DESC& resource) { return resource.MipLevels; }
// For a 3D texture this field holds the depth, so the slices counted are depth slices.
std::uint32_t slices_of(const D3D12_RESOURCE_DESC& resource) { return resource.DepthOrArraySize; }

} // namespace

D3D12_SAMPLER_DESC translate_sampler(const sampler_desc& desc) {
    // Only the size is checked here. The copy also relies on the fields having the same order and
    // types, so a change to sampler_desc must keep the native layout.
    static_assert(sizeof(sampler_desc) == sizeof(D3D12_SAMPLER_DESC));
    D3D12_SAMPLER_DESC native;
    std::memcpy(&native, &desc, sizeof native);
    // Only the low byte of the filter reaches Direct3D. The engine's flag is therefore tested on
    // desc.filter, which still has all its bits; with it set, a max_lod of 5 becomes 4.
    native.Filter = desc.filter & 0xFF;
    if ((desc.filter & filter_lower_max_lod) != 0) native.MaxLOD = desc.max_lod - 1.0f;
    return native;
}

D3D12_RESOURCE_STATES state_for_binding(std::uint32_t bind_flags) {
    constexpr D3D12_RESOURCE_STATES shader_states =
        D3D12_RESOURCE_STATE_NON_PIXEL_SHADER_RESOURCE | D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE;
    // The whole value is matched, not single bits, so a combination must be listed to get a state
    // of its own. 0x28, which is 0x08 with 0x20, starts readable by shaders and not as a render
    // target; an unlisted mix such as 0x48 falls to COMMON.
    switch (bind_flags) {
    case 0x08: return shader_states;
    case 0x20: return D3D12_RESOURCE_STATE_RENDER_TARGET;
    case 0x28: return shader_states;
    case 0x40: return D3D12_RESOURCE_STATE_DEPTH_WRITE;
    case 0x80: return D3D12_RESOURCE_STATE_UNORDERED_ACCESS;
    case 0x88: return shader_states;
    default: return D3D12_RESOURCE_STATE_COMMON;
    }
}

D3D12_RENDER_TARGET_VIEW_DESC render_target_view(const render_target_view_desc& desc, const D3D12_RESOURCE_DESC& resource) {
    D3D12_RENDER_TARGET_VIEW_DESC native{};
    native.Format = desc.format;
    const std::uint32_t slices = resolved(desc.array_size, slices_of(resource), desc.first_array_slice);
    switch (desc.dimension) {
    case view_dimension::texture_2d:
        native.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE2D;
        // The trailing 0 is the plane slice, here and in the array case.
        native.Texture2D = {desc.mip_slice, 0};
        break;
    case view_dimension::texture_2d_array:
        native.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE2DARRAY;
        native.Texture2DArray = {desc.mip_slice, desc.first_array_slice, slices, 0};
        break;
    // Multisampled textures have a single mip and this view covers one slice, so there is nothing
    // more to fill in.
    case view_dimension::texture_2d_ms: native.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE2DMS; break;
    case view_dimension::texture_2d_ms_array:
        native.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE2DMSARRAY;
        native.Texture2DMSArray = {desc.first_array_slice, slices};
        break;
    case view_dimension::texture_3d:
        native.ViewDimension = D3D12_RTV_DIMENSION_TEXTURE3D;
        // Here the array fields select depth slices: at mip 0 of a texture 32 deep, a first slice
        // of 8 with view_all gives 24.
        native.Texture3D = {desc.mip_slice, desc.first_array_slice, slices};
        break;
    default: native.ViewDimension = D3D12_RTV_DIMENSION_UNKNOWN; break;
    }
    return native;
}

D3D12_DEPTH_STENCIL_VIEW_DESC depth_stencil_view(const depth_stencil_view_desc& desc, const D3D12_RESOURCE_DESC& resource) {
    D3D12_DEPTH_STENCIL_VIEW_DESC native{};
    native.Format = desc.format;
    // Flags go through unchanged, so read-only depth or stencil has to be requested in the
    // engine's description with the native bits.
    native.Flags = desc.flags;
    const std::uint32_t slices = resolved(desc.array_size, slices_of(resource), desc.first_array_slice);
    switch (desc.dimension) {
    case view_dimension::texture_2d:
        native.ViewDimension = D3D12_DSV_DIMENSION_TEXTURE2D;
        native.Texture2D = {desc.mip_slice};
        break;
    case view_dimension::texture_2d_array:
        native.ViewDimension = D3D12_DSV_DIMENSION_TEXTURE2DARRAY;
        native.Texture2DArray = {desc.mip_slice, desc.first_array_slice, slices};
        break;
    case view_dimension::texture_2d_ms: native.ViewDimension = D3D12_DSV_DIMENSION_TEXTURE2DMS; break;
    case view_dimension::texture_2d_ms_array:
        native.ViewDimension = D3D12_DSV_DIMENSION_TEXTURE2DMSARRAY;
        native.Texture2DMSArray = {desc.first_array_slice, slices};
        break;
    // There is no depth view of a 3D texture in Direct3D 12, so texture_3d ends up here as well.
    default: native.ViewDimension = D3D12_DSV_DIMENSION_UNKNOWN; break;
    }
    return native;
}

D3D12_SHADER_RESOURCE_VIEW_DESC shader_resource_view(const shader_resource_view_desc& desc,
                                                     const D3D12_RESOURCE_DESC& resource) {
    D3D12_SHADER_RESOURCE_VIEW_DESC native;
    // Compared bytewise by the descriptor-table cache: the padding must be zero too.
    std::memset(&native, 0, sizeof native);
    native.Format = desc.format;
    // Passes the four components through in order. The zero left by the memset is not this
    // mapping, so the field must be set for every view.
    native.Shader4ComponentMapping = D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING;
    // The mip count is relative to the most detailed mip: of 10 mips, starting at 2 with view_all
    // leaves 8.
    const std::uint32_t mips = resolved(desc.mip_levels, mips_of(resource), desc.most_detailed_mip);
    const std::uint32_t slices = resolved(desc.array_size, slices_of(resource), desc.first_array_slice);
    switch (desc.dimension) {
    case view_dimension::texture_2d:
        native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2D;
        native.Texture2D = {desc.most_detailed_mip, mips, 0, 0.0f};
        break;
    case view_dimension::texture_2d_array:
        native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2DARRAY;
        native.Texture2DArray = {desc.most_detailed_mip, mips, desc.first_array_slice, slices, 0, 0.0f};
        break;
    case view_dimension::texture_2d_ms: native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2DMS; break;
    case view_dimension::texture_2d_ms_array:
        native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2DMSARRAY;
        native.Texture2DMSArray = {desc.first_array_slice, slices};
        break;
    case view_dimension::texture_3d:
        native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE3D;
        native.Texture3D = {desc.most_detailed_mip, mips, 0.0f};
        break;
    case view_dimension::texture_cube:
        native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURECUBE;
        native.TextureCube = {desc.most_detailed_mip, mips, 0.0f};
        break;
    case view_dimension::texture_cube_array:
        native.ViewDimension = D3D12_SRV_DIMENSION_TEXTURECUBEARRAY;
        // Direct3D wants the first face but the number of cubes. With 24 slices, a first slice of
        // 6 and view_all, 18 faces remain and give 3 cubes. An explicit array_size is taken as a
        // cube count already and is not divided.
        native.TextureCubeArray = {desc.most_detailed_mip, mips, desc.first_array_slice,
                                   desc.array_size == view_all ? slices / 6 : desc.array_size, 0.0f};
        break;
    case view_dimension::buffer:
    case view_dimension::raw_buffer: native.ViewDimension = D3D12_SRV_DIMENSION_BUFFER; break;
    default: native.ViewDimension = D3D12_SRV_DIMENSION_UNKNOWN; break;
    }
    return native;
}

D3D12_RESOURCE_DESC texture_resource_desc(const texture_desc& desc) {
    D3D12_RESOURCE_FLAGS flags = D3D12_RESOURCE_FLAG_NONE;
    if ((desc.bind_flags & bind_flags::render_target) != 0) flags |= D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET;
    if ((desc.bind_flags & bind_flags::depth_stencil) != 0) flags |= D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL;
    if ((desc.bind_flags & bind_flags::unordered_access) != 0) flags |= D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS;
    // Direct3D 12 accepts the deny flag only together with the depth-stencil flag, so a texture
    // that merely lacks the shader-resource bit doesn't get it.
    if ((desc.bind_flags & bind_flags::depth_stencil) != 0 && (desc.bind_flags & bind_flags::shader_resource) == 0) {
        flags |= D3D12_RESOURCE_FLAG_DENY_SHADER_RESOURCE;
    }
    // A sample count of 0 is treated as 1, both for this alignment and for the description below.
    // Array size and mip count are narrowed to 16 bits, so they must fit.
    const bool single_sample = desc.sample_count <= 1;
    return {D3D12_RESOURCE_DIMENSION_TEXTURE2D,
            single_sample ? D3D12_DEFAULT_RESOURCE_PLACEMENT_ALIGNMENT : D3D12_DEFAULT_MSAA_RESOURCE_PLACEMENT_ALIGNMENT,
            desc.width, desc.height, static_cast<UINT16>(desc.array_size), static_cast<UINT16>(desc.mip_levels),
            desc.format, {desc.sample_count == 0 ? 1u : desc.sample_count, desc.sample_quality},
            D3D12_TEXTURE_LAYOUT_UNKNOWN, flags};
}

std::optional<D3D12_CLEAR_VALUE> optimised_clear_value(const D3D12_RESOURCE_DESC& desc) {
    D3D12_CLEAR_VALUE value{};
    // Depth is tested first, so it decides when both flags are set. Direct3D refuses a typeless
    // format in a clear value, hence D16_UNORM for R16_TYPELESS; other formats are passed on as
    // they are.
    if ((desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL) != 0) {
        value.Format = desc.Format == DXGI_FORMAT_R16_TYPELESS ? DXGI_FORMAT_D16_UNORM : desc.Format;
        value.DepthStencil = {1.0f, 0};
        return value;
    }
    if ((desc.Flags & D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET) != 0) {
        // Clearing to a different colour still works but may be slower, so the usual clear colour
        // of render targets should agree with these values.
        value.Format = desc.Format;
        value.Color[0] = 1.0f;
        value.Color[1] = 0.953f;
        value.Color[2] = 0.922f;
        value.Color[3] = 0.0f;
        return value;
    }
    // Direct3D 12 rejects a clear value for a resource that is neither a render target nor a depth
    // buffer, so callers must pass none in this case.
    return std::nullopt;
}

D3D12_RECT scissor_of(const viewport& area) {
    // The far edges are summed before truncation: x 0.5 and width 10.5 end at 11, where truncating
    // each part first would give 10. Truncation goes towards zero, so -0.5 becomes 0.
    return {static_cast<LONG>(std::trunc(area.x)), static_cast<LONG>(std::trunc(area.y)),
            static_cast<LONG>(std::trunc(area.x + area.width)), static_cast<LONG>(std::trunc(area.y + area.height))};
}

D3D12_INDEX_BUFFER_VIEW index_buffer_view(D3D12_GPU_VIRTUAL_ADDRESS address, std::uint64_t size, std::uint32_t offset,
                                          std::uint32_t format) {
    // size is that of the whole buffer, and the view covers what follows the offset: 1000 bytes
    // with an offset of 200 leave 800. The offset must not exceed the size, as the subtraction is
    // unsigned. A format of 0 means 16-bit indices.
    return {address + offset, static_cast<UINT>(size - offset), format != 0 ? format : DXGI_FORMAT_R16_UINT};
}

} // namespace vyre::graphics::dx12
