/*
 * Turns engine descriptions into the structures that Direct3D 11 creation calls take, and native
 * texture descriptions back into engine ones. Blend and rasterizer states are converted to the
 * 11.1 structure first and the 11.0 one is copied from it, so each mapping is written once. The
 * view converters also take the resource's extent and resolve mip counts and 2D slice counts
 * through one shared helper. A resource usage splits into a native usage and CPU access flags, and
 * the way back joins the two. Nothing is kept between calls.
 */
#include "engine/graphics/dx/dx_conversions.h"

#include "engine/graphics/dx/dx_error.h"

namespace vyre::graphics::dx {
namespace {

using namespace win32;

// The engine's own flag in bit 8 must not reach the runtime, where 0x100 selects a different kind
// of filter: 0x115 becomes 0x15.
constexpr std::uint32_t d3d11_filter_bits = 0xFF;

// view_all as the count, or a count running past the resource: what is left.
UINT remaining(std::uint32_t count, std::uint32_t first, std::uint32_t total) {
    // The test keeps the unsigned subtraction from wrapping when first lies past the end; such a
    // view gets a count of 0. With 6 slices and first 2, 4 are left: view_all gives 4, a count of
    // 3 stays 3 and a count of 10 is cut to 4.
    const std::uint32_t left = first < total ? total - first : 0;
    return count == view_all || count > left ? left : count;
}

} // namespace

D3D11_SAMPLER_DESC native_sampler_desc(const sampler_desc& desc) {
    D3D11_SAMPLER_DESC native{};
    native.Filter = desc.filter & d3d11_filter_bits;
    // Address modes and the comparison are cast by value, so the engine's enumerators have to keep
    // Direct3D's numbering.
    native.AddressU = static_cast<UINT>(desc.address_u);
    native.AddressV = static_cast<UINT>(desc.address_v);
    native.AddressW = static_cast<UINT>(desc.address_w);
    native.MipLODBias = desc.mip_lod_bias;
    native.MaxAnisotropy = desc.max_anisotropy;
    native.ComparisonFunc = static_cast<UINT>(desc.comparison);
    for (int i = 0; i < 4; ++i) native.BorderColor[i] = desc.border_colour[i];
    native.MinLOD = desc.min_lod;
    // With the flag set, a maximum LOD of 8 becomes 7.
    native.MaxLOD = (desc.filter & filter_lower_max_lod) != 0 ? desc.max_lod - 1.0f : desc.max_lod;
    return native;
}

D3D11_BLEND_DESC1 native_blend_desc1(const blend_desc& desc) {
    D3D11_BLEND_DESC1 native{};
    native.AlphaToCoverageEnable = native_switch(desc.alpha_to_coverage);
    native.IndependentBlendEnable = native_switch(desc.independent_blend);
    for (std::size_t i = 0; i < 8; ++i) {
        const render_target_blend_desc& t = desc.render_targets[i];
        // Positional, so the order must match the native structure. Logic operations stay off with
        // a no-op operator, which lets native_blend_desc leave both fields out without losing
        // anything.
        native.RenderTarget[i] = {native_switch(t.blend), FALSE, t.source_blend, t.destination_blend,
                                  t.blend_operation, t.source_blend_alpha, t.destination_blend_alpha,
                                  t.blend_operation_alpha, D3D11_LOGIC_OP_NOOP, t.write_mask};
    }
    return native;
}

D3D11_BLEND_DESC native_blend_desc(const blend_desc& desc) {
    const D3D11_BLEND_DESC1 one = native_blend_desc1(desc);
    D3D11_BLEND_DESC native{one.AlphaToCoverageEnable, one.IndependentBlendEnable, {}};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& t = one.RenderTarget[i];
        native.RenderTarget[i] = {t.BlendEnable,    t.SrcBlend,      t.DestBlend,
                                  t.BlendOp,        t.SrcBlendAlpha, t.DestBlendAlpha,
                                  t.BlendOpAlpha,   t.RenderTargetWriteMask};
    }
    return native;
}

D3D11_RASTERIZER_DESC1 native_rasterizer_desc1(const rasterizer_desc& desc) {
    D3D11_RASTERIZER_DESC1 native{};
    // Fill and cull modes are matched by name instead of cast, so a value outside the enumeration
    // fails here and not at state creation.
    switch (desc.fill_mode) {
    case fill_mode::solid: native.FillMode = D3D11_FILL_SOLID; break;
    case fill_mode::wireframe: native.FillMode = D3D11_FILL_WIREFRAME; break;
    default: VYRE_DX_FAIL("Unknown fill mode.");
    }
    switch (desc.cull_mode) {
    case cull_mode::back: native.CullMode = D3D11_CULL_BACK; break;
    case cull_mode::front: native.CullMode = D3D11_CULL_FRONT; break;
    case cull_mode::none: native.CullMode = D3D11_CULL_NONE; break;
    default: VYRE_DX_FAIL("Unknown cull mode.");
    }
    // A plain flag, unlike the switches below: 1 means counter-clockwise, whereas a scissor of 0
    // means on.
    native.FrontCounterClockwise = desc.front_counter_clockwise == 1 ? TRUE : FALSE;
    native.DepthBias = desc.depth_bias;
    native.DepthBiasClamp = desc.depth_bias_clamp;
    native.SlopeScaledDepthBias = desc.slope_scaled_depth_bias;
    native.DepthClipEnable = native_switch(desc.depth_clip);
    native.ScissorEnable = native_switch(desc.scissor);
    native.MultisampleEnable = native_switch(desc.multisample);
    native.AntialiasedLineEnable = native_switch(desc.antialiased_line);
    // 0 forces no sample count. It is the one field that native_rasterizer_desc has no place for.
    native.ForcedSampleCount = 0;
    return native;
}

D3D11_RASTERIZER_DESC native_rasterizer_desc(const rasterizer_desc& desc) {
    const D3D11_RASTERIZER_DESC1 d = native_rasterizer_desc1(desc);
    return {d.FillMode,       d.CullMode,          d.FrontCounterClockwise, d.DepthBias,
            d.DepthBiasClamp, d.SlopeScaledDepthBias, d.DepthClipEnable,    d.ScissorEnable,
            d.MultisampleEnable, d.AntialiasedLineEnable};
}

D3D11_DEPTH_STENCIL_DESC native_depth_stencil_desc(const depth_stencil_desc& desc) {
    D3D11_DEPTH_STENCIL_DESC native{};
    // Depth and stencil are inverted switches too: a depth of 0 enables the depth test.
    native.DepthEnable = native_switch(desc.depth);
    switch (desc.depth_write_mode) {
    case depth_write_mode::write: native.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL; break;
    case depth_write_mode::no_write: native.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO; break;
    default: VYRE_DX_FAIL("Unknown depth write mode.");
    }
    native.DepthFunc = static_cast<UINT>(desc.depth_function);
    native.StencilEnable = native_switch(desc.stencil);
    native.StencilReadMask = desc.stencil_read_mask;
    native.StencilWriteMask = desc.stencil_write_mask;
    // One lambda serves both faces. Operations are copied and the comparison is cast, so both rely
    // on Direct3D numbering.
    const auto face = [](const stencil_face_desc& f) {
        return D3D11_DEPTH_STENCILOP_DESC{f.fail_operation, f.depth_fail_operation,
                                          f.pass_operation, static_cast<UINT>(f.function)};
    };
    native.FrontFace = face(desc.front_face);
    native.BackFace = face(desc.back_face);
    return native;
}

D3D11_DEPTH_STENCIL_VIEW_DESC native_view_desc(const depth_stencil_view_desc& desc,
                                               view_extent extent) {
    D3D11_DEPTH_STENCIL_VIEW_DESC native{};
    native.Format = desc.format;
    native.Flags = desc.flags;
    // Only the two array cases use this count. A resource of 6 slices seen from slice 2 with
    // view_all gives a view of 4.
    const UINT slices = remaining(desc.array_size, desc.first_array_slice, extent.array_size);
    switch (desc.dimension) {
    case view_dimension::texture_2d:
        native.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
        native.Texture2D.MipSlice = desc.mip_slice;
        break;
    case view_dimension::texture_2d_array:
        native.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DARRAY;
        native.Texture2DArray = {desc.mip_slice, desc.first_array_slice, slices};
        break;
    // Multisampled textures have a single mip level, so there is no mip slice to fill in.
    case view_dimension::texture_2d_ms: native.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DMS; break;
    case view_dimension::texture_2d_ms_array:
        native.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY;
        native.Texture2DMSArray = {desc.first_array_slice, slices};
        break;
    default: break;
    }
    return native;
}

D3D11_RENDER_TARGET_VIEW_DESC native_view_desc(const render_target_view_desc& desc,
                                               view_extent extent) {
    D3D11_RENDER_TARGET_VIEW_DESC native{};
    native.Format = desc.format;
    const UINT slices = remaining(desc.array_size, desc.first_array_slice, extent.array_size);
    switch (desc.dimension) {
    case view_dimension::texture_2d:
        native.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
        native.Texture2D.MipSlice = desc.mip_slice;
        break;
    case view_dimension::texture_2d_array:
        native.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
        native.Texture2DArray = {desc.mip_slice, desc.first_array_slice, slices};
        break;
    case view_dimension::texture_2d_ms: native.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DMS; break;
    case view_dimension::texture_2d_ms_array:
        native.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY;
        native.Texture2DMSArray = {desc.first_array_slice, slices};
        break;
    case view_dimension::texture_3d:
        native.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
        // The slice fields mean depth slices of the volume here. view_extent carries no depth to
        // resolve them against, so the count goes through unchanged.
        native.Texture3D = {desc.mip_slice, desc.first_array_slice, desc.array_size};
        break;
    default: break;
    }
    return native;
}

D3D11_SHADER_RESOURCE_VIEW_DESC native_view_desc(const shader_resource_view_desc& desc,
                                                 view_extent extent) {
    D3D11_SHADER_RESOURCE_VIEW_DESC native{};
    native.Format = desc.format;
    // Counted from the most detailed mip of the view: 9 levels seen from level 3 with view_all
    // leave 6.
    const UINT mips = remaining(desc.mip_levels, desc.most_detailed_mip, extent.mip_levels);
    const UINT slices = remaining(desc.array_size, desc.first_array_slice, extent.array_size);
    switch (desc.dimension) {
    case view_dimension::texture_2d:
        native.ViewDimension = D3D_SRV_DIMENSION_TEXTURE2D;
        native.Texture2D = {desc.most_detailed_mip, mips};
        break;
    case view_dimension::texture_2d_array:
        native.ViewDimension = D3D_SRV_DIMENSION_TEXTURE2DARRAY;
        native.Texture2DArray = {desc.most_detailed_mip, mips, desc.first_array_slice, slices};
        break;
    case view_dimension::texture_2d_ms: native.ViewDimension = D3D_SRV_DIMENSION_TEXTURE2DMS; break;
    case view_dimension::texture_2d_ms_array:
        native.ViewDimension = D3D_SRV_DIMENSION_TEXTURE2DMSARRAY;
        native.Texture2DMSArray = {desc.first_array_slice, slices};
        break;
    case view_dimension::texture_3d:
        native.ViewDimension = D3D_SRV_DIMENSION_TEXTURE3D;
        native.Texture3D = {desc.most_detailed_mip, mips};
        break;
    case view_dimension::texture_cube:
        native.ViewDimension = D3D_SRV_DIMENSION_TEXTURECUBE;
        // A cube view takes in its six faces by itself and so has no slice range.
        native.TextureCube = {desc.most_detailed_mip, mips};
        break;
    case view_dimension::texture_cube_array:
        native.ViewDimension = D3D_SRV_DIMENSION_TEXTURECUBEARRAY;
        native.TextureCubeArray = {desc.most_detailed_mip, mips, desc.first_array_slice,
                                   desc.array_size};
        break;
    case view_dimension::buffer:
        native.ViewDimension = D3D_SRV_DIMENSION_BUFFER;
        native.Buffer = {desc.first_element, desc.element_count};
        break;
    case view_dimension::raw_buffer:
        native.ViewDimension = D3D_SRV_DIMENSION_BUFFEREX;
        // A raw view addresses the buffer in 32-bit words, so first_element 4 starts at byte 16.
        native.BufferEx = {desc.first_element, desc.element_count, D3D11_BUFFEREX_SRV_FLAG_RAW};
        break;
    default: break;
    }
    return native;
}

// Both staging kinds share one native usage, and native_cpu_access_flags tells them apart. A value
// outside the enumeration falls through to the failure after the switch.
D3D11_USAGE native_usage(resource_usage usage) {
    switch (usage) {
    case resource_usage::default_usage: return D3D11_USAGE_DEFAULT;
    case resource_usage::immutable: return D3D11_USAGE_IMMUTABLE;
    case resource_usage::dynamic: return D3D11_USAGE_DYNAMIC;
    case resource_usage::staging_read:
    case resource_usage::staging_read_write: return D3D11_USAGE_STAGING;
    }
    VYRE_DX_FAIL("Invalid resource usage");
}

// Has to agree with native_usage for the same value, since the runtime refuses mismatched pairs
// such as a dynamic resource without write access.
UINT native_cpu_access_flags(resource_usage usage) {
    switch (usage) {
    case resource_usage::default_usage:
    case resource_usage::immutable: return 0;
    case resource_usage::dynamic: return D3D11_CPU_ACCESS_WRITE;
    case resource_usage::staging_read: return D3D11_CPU_ACCESS_READ;
    case resource_usage::staging_read_write: return D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    }
    VYRE_DX_FAIL("Invalid resource usage");
}

resource_usage native_to_resource_usage(D3D11_USAGE usage, UINT cpu_access) {
    // Read is tested first because staging_read_write carries both bits; testing write first would
    // send it to the dynamic branch and throw. A staging resource with write access alone does
    // throw, as the engine has no usage for it.
    if ((cpu_access & D3D11_CPU_ACCESS_READ) != 0) {
        if (usage != D3D11_USAGE_STAGING) {
            throw_dx_error("Invalid resource usage", __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__,
                           "usage == D3D11_USAGE_STAGING");
        }
        return (cpu_access & D3D11_CPU_ACCESS_WRITE) != 0 ? resource_usage::staging_read_write
                                                          : resource_usage::staging_read;
    }
    if ((cpu_access & D3D11_CPU_ACCESS_WRITE) != 0) {
        if (usage != D3D11_USAGE_DYNAMIC) {
            throw_dx_error("Invalid resource usage", __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__,
                           "usage == D3D11_USAGE_DYNAMIC");
        }
        return resource_usage::dynamic;
    }
    // Without CPU access, whatever is not immutable is reported as default.
    return usage == D3D11_USAGE_IMMUTABLE ? resource_usage::immutable : resource_usage::default_usage;
}

D3D11_BUFFER_DESC native_buffer_desc(const buffer_desc& desc) {
    // Positional in the native field order. The engine usage is converted twice, once to the usage
    // and once to the access flags.
    return {desc.byte_size,     native_usage(desc.usage),         desc.bind_flags,
            native_cpu_access_flags(desc.usage), desc.misc_flags, desc.structure_stride};
}

// The engine's depth has no field in a 2D description and is left out; dx_device::create_texture
// turns away depths above 1 before it comes here.
D3D11_TEXTURE2D_DESC native_texture_desc(const texture_desc& desc) {
    return {desc.width,
            desc.height,
            desc.mip_levels,
            desc.array_size,
            desc.format,
            {desc.sample_count, desc.sample_quality},
            native_usage(desc.usage),
            desc.bind_flags,
            native_cpu_access_flags(desc.usage),
            desc.misc_flags};
}

texture_desc engine_texture_desc(const D3D11_TEXTURE2D_DESC& desc) {
    texture_desc engine;
    engine.width = desc.Width;
    engine.height = desc.Height;
    engine.depth = 0;
    engine.mip_levels = desc.MipLevels;
    engine.array_size = desc.ArraySize;
    engine.format = desc.Format;
    engine.sample_count = desc.SampleDesc.Count;
    engine.sample_quality = 0;
    // Throws dx_error for pairs of usage and access that the engine cannot express.
    engine.usage = native_to_resource_usage(desc.Usage, desc.CPUAccessFlags);
    engine.bind_flags = desc.BindFlags;
    engine.misc_flags = desc.MiscFlags;
    return engine;
}

} // namespace vyre::graphics::dx
