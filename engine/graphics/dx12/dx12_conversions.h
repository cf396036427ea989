#pragma once
// The pure translations of the Direct3D 12 back-end: engine samplers, bind flags to
// resource states, view descriptions, texture descriptions with their flags and clear
// values.
#include <cstdint>
#include <optional>

#include "engine/graphics/resource_descs.h"
#include "engine/graphics/state_descs.h"
#include "engine/graphics/view_descs.h"
#include "engine/graphics/viewport.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

// The engine's bit 8 (filter_lower_max_lod) is no part of a Direct3D 12 filter, whose bits
// 7-8 are the reduction type: the filter keeps the low 8 bits and MaxLOD drops by one.
win32::D3D12_SAMPLER_DESC translate_sampler(const sampler_desc& desc);

// Bind flags (D3D11 numbering) to the state a resource is used in: 8 shader resource
// -> NON_PIXEL | PIXEL_SHADER_RESOURCE, 0x20 -> RENDER_TARGET, 0x28 -> both shader states,
// 0x40 -> DEPTH_WRITE, 0x80 -> UNORDERED_ACCESS, 0x88 -> both shader states, else COMMON.
// Write states stand alone, as Direct3D 12 requires.
win32::D3D12_RESOURCE_STATES state_for_binding(std::uint32_t bind_flags);

// `resource` is the viewed resource's description: view_all counts become real ones.
win32::D3D12_RENDER_TARGET_VIEW_DESC render_target_view(const render_target_view_desc& desc,
                                                        const win32::D3D12_RESOURCE_DESC& resource);
win32::D3D12_DEPTH_STENCIL_VIEW_DESC depth_stencil_view(const depth_stencil_view_desc& desc,
                                                        const win32::D3D12_RESOURCE_DESC& resource);
win32::D3D12_SHADER_RESOURCE_VIEW_DESC shader_resource_view(const shader_resource_view_desc& desc,
                                                            const win32::D3D12_RESOURCE_DESC& resource);

// A 2D texture: flags from the bind flags, DENY_SHADER_RESOURCE only for depth-stencil
// textures without the shader-resource bit (Direct3D 12 allows it with depth only).
win32::D3D12_RESOURCE_DESC texture_resource_desc(const texture_desc& desc);
// Render targets clear to (1.0, 0.953, 0.922, 0.0), depth to 1.0 with R16_TYPELESS as
// D16_UNORM; depth wins when both flags are set; none otherwise.
std::optional<win32::D3D12_CLEAR_VALUE> optimised_clear_value(const win32::D3D12_RESOURCE_DESC& desc);

// The viewport's area, each sum truncated toward zero.
win32::D3D12_RECT scissor_of(const viewport& area);
// Format 0 means 16-bit indices (R16_UINT, 57).
win32::D3D12_INDEX_BUFFER_VIEW index_buffer_view(win32::D3D12_GPU_VIRTUAL_ADDRESS address, std::uint64_t size,
                                                 std::uint32_t offset, std::uint32_t format);

} // namespace vyre::graphics::dx12
