#pragma once
// The records a command list appends, one plain struct per call kind. Objects are named by
// pointer (the allocator keeps a reference to each); descriptors a call reads at record
// time, as the runtime does, are copied into the record.
#include <cstdint>

#include "platform/d3d12/command_allocator.h"
#include "platform/d3d12/d3d12_descs.h"

namespace win32::d3d12 {

class descriptor_heap;
class pipeline_state;
class resource;
class root_signature;

enum class command : std::uint16_t {
    clear_state,
    set_heaps,
    barrier,
    copy_buffer,
    copy_texture,
    clear_render_target,
    clear_depth_stencil,
    set_render_targets,
    viewport,
    scissor,
    topology,
    blend_factor,
    stencil_reference,
    set_pipeline_state,
    vertex_buffer,
    index_buffer,
    set_root_signature,
    root_constant_buffer,
    root_table,
    draw,
};

// A render-target or depth-stencil view as a call read it from its descriptor.
struct bound_view {
    resource* target = nullptr;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    UINT first_mip = 0;
    UINT first_slice = 0;
    UINT slices = 0;
    UINT flags = 0;
};

struct set_heaps_record {
    descriptor_heap* resources = nullptr;
    descriptor_heap* samplers = nullptr;
};

struct barrier_record {
    resource* target;
    D3D12_RESOURCE_STATES before;
    D3D12_RESOURCE_STATES after;
};

struct copy_buffer_record {
    resource* destination;
    resource* source;
    UINT64 destination_offset;
    UINT64 source_offset;
    UINT64 bytes;
};

struct copy_texture_record {
    resource* destination;
    resource* source;
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT footprint;
    UINT subresource;
};

struct clear_render_target_record {
    bound_view view;
    float colour[4];
};

struct clear_depth_stencil_record {
    bound_view view;
    D3D12_CLEAR_FLAGS flags;
    float depth;
    UINT8 stencil;
};

struct set_render_targets_record {
    UINT count;
    bool has_depth_stencil;
    bound_view depth_stencil;
    bound_view render_targets[D3D12_SIMULTANEOUS_RENDER_TARGET_COUNT];
};

struct vertex_buffer_record {
    UINT slot;
    D3D12_VERTEX_BUFFER_VIEW view;
};

struct index_buffer_record {
    bool set;
    D3D12_INDEX_BUFFER_VIEW view;
};

struct root_argument_record {
    UINT index;
    UINT64 value;  // a GPU address, or a table's slot
    descriptor_heap* heap;  // tables only
};

struct draw_record {
    UINT count;
    UINT start;
    INT base_vertex;
    bool indexed;
};

} // namespace win32::d3d12
