#pragma once
// What the engine's resource and view handles point at on Direct3D 12.
#include <cstdint>

#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

// A buffer or texture. `current_usage` is the state the recorded work leaves the resource
// in: every transition writes it when it is recorded. Only the main thread records
// transitions, in the order the lists run (see transition_resource).
struct dx12_resource {
    win32::com_ptr<win32::ID3D12Resource> data;
    win32::D3D12_GPU_VIRTUAL_ADDRESS gpu_address = 0;
    win32::D3D12_RESOURCE_STATES current_usage = win32::D3D12_RESOURCE_STATE_COMMON;
    win32::D3D12_HEAP_TYPE heap_type = win32::D3D12_HEAP_TYPE_DEFAULT;
    std::uint64_t size = 0;  // buffers only
    // Unique over the device's life: what the descriptor-table cache knows the resource by,
    // since a later resource may be made at a freed one's address.
    std::uint64_t serial = 0;
};

// What a shader-resource view is for the descriptor-table cache: 64 bytes compared
// bytewise, so every padding byte is zeroed before the fields are filled.
struct shader_resource_record {
    const dx12_resource* resource;
    std::uint64_t serial;
    bool has_desc;
    win32::D3D12_SHADER_RESOURCE_VIEW_DESC desc;
};
static_assert(sizeof(shader_resource_record) == 64);

enum class view_kind { render_target, depth_stencil, shader_resource };

struct dx12_view {
    view_kind kind = view_kind::shader_resource;
    dx12_resource* resource = nullptr;
    // Render-target and depth-stencil views: their slot in the device's heap.
    win32::D3D12_CPU_DESCRIPTOR_HANDLE handle{};
    std::uint32_t slot = 0;
    // Shader-resource views: written into the shader-visible heap at binding.
    shader_resource_record record{};
};

// A sampler is its engine description translated to Direct3D 12's; its descriptor is
// written when a binding table first uses it.
struct dx12_sampler {
    win32::D3D12_SAMPLER_DESC desc{};
};

} // namespace vyre::graphics::dx12
