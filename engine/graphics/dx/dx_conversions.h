#pragma once
// The engine's descriptions in Direct3D 11 terms: samplers, states, views, usages, buffers
// and textures. Pure functions; engine values without a native counterpart throw dx_error.
#include <cstdint>

#include "engine/graphics/resource_descs.h"
#include "engine/graphics/state_descs.h"
#include "engine/graphics/view_descs.h"
#include "platform/d3d11/d3d11_api.h"

namespace vyre::graphics::dx {

// Description switches: 0 is on.
inline win32::BOOL native_switch(std::uint32_t value) { return value == 0 ? win32::TRUE : win32::FALSE; }

// The filter's low byte is the native filter; the engine's bit 8 lowers the maximum LOD by
// one level.
win32::D3D11_SAMPLER_DESC native_sampler_desc(const sampler_desc& desc);
win32::D3D11_BLEND_DESC1 native_blend_desc1(const blend_desc& desc);
win32::D3D11_BLEND_DESC native_blend_desc(const blend_desc& desc);
win32::D3D11_RASTERIZER_DESC1 native_rasterizer_desc1(const rasterizer_desc& desc);
win32::D3D11_RASTERIZER_DESC native_rasterizer_desc(const rasterizer_desc& desc);
win32::D3D11_DEPTH_STENCIL_DESC native_depth_stencil_desc(const depth_stencil_desc& desc);

// The mips and slices of the resource a view is made of, for resolving view_all.
struct view_extent {
    std::uint32_t mip_levels = 1;
    std::uint32_t array_size = 1;
};

// An engine dimension with no native counterpart for the view kind leaves the native
// dimension 0, which the runtime refuses.
win32::D3D11_DEPTH_STENCIL_VIEW_DESC native_view_desc(const depth_stencil_view_desc& desc,
                                                      view_extent extent);
win32::D3D11_RENDER_TARGET_VIEW_DESC native_view_desc(const render_target_view_desc& desc,
                                                      view_extent extent);
win32::D3D11_SHADER_RESOURCE_VIEW_DESC native_view_desc(const shader_resource_view_desc& desc,
                                                        view_extent extent);

win32::D3D11_USAGE native_usage(resource_usage usage);
win32::UINT native_cpu_access_flags(resource_usage usage);
// The reverse, for wrapping native textures (swap-chain buffers).
resource_usage native_to_resource_usage(win32::D3D11_USAGE usage, win32::UINT cpu_access);

win32::D3D11_BUFFER_DESC native_buffer_desc(const buffer_desc& desc);
win32::D3D11_TEXTURE2D_DESC native_texture_desc(const texture_desc& desc);
// A native texture's description in the engine's terms: depth 0, quality 0.
texture_desc engine_texture_desc(const win32::D3D11_TEXTURE2D_DESC& desc);

} // namespace vyre::graphics::dx
