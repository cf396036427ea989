#pragma once
// Descriptor writes: the device's Create*View and CreateSampler. Each checks what the
// runtime checks, reports through the sink and then copies the view into the slot; a
// refused write leaves the slot empty, so later use of it is reported too.
#include "platform/d3d12/descriptor_heap.h"

namespace win32::d3d12 {

void write_render_target_view(device_state& state, resource* target,
                              const D3D12_RENDER_TARGET_VIEW_DESC* desc,
                              D3D12_CPU_DESCRIPTOR_HANDLE destination);
void write_depth_stencil_view(device_state& state, resource* target,
                              const D3D12_DEPTH_STENCIL_VIEW_DESC* desc,
                              D3D12_CPU_DESCRIPTOR_HANDLE destination);
void write_shader_resource_view(device_state& state, resource* target,
                                const D3D12_SHADER_RESOURCE_VIEW_DESC* desc,
                                D3D12_CPU_DESCRIPTOR_HANDLE destination);
void write_sampler(device_state& state, const D3D12_SAMPLER_DESC* desc,
                   D3D12_CPU_DESCRIPTOR_HANDLE destination);

// Whether a sampler filter is one the runtime knows (its reduction bits aside).
bool is_known_filter(D3D12_FILTER filter);

} // namespace win32::d3d12
