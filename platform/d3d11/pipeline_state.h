#pragma once
// The state a context's commands set. The immediate context holds a reference to every
// object in it; a deferred context's references are held by its reference set instead.
#include <array>

#include "platform/d3d11/resources.h"
#include "platform/d3d11/shaders.h"
#include "platform/d3d11/state_objects.h"
#include "platform/d3d11/views.h"

namespace win32::d3d11 {

// A constant-buffer window in 16-byte constants; count 0 is the whole buffer (the form
// the calls without offsets bind). Plain, so that the calls' scratch copies cost nothing to
// declare; value-initialise it for the empty binding.
struct constant_binding {
    buffer* bound;
    UINT first;
    UINT count;

    bool operator==(const constant_binding&) const = default;
};

struct stage_bindings {
    std::array<constant_binding, D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT> constants{};
    std::array<shader_resource_view*, D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT> views{};
    std::array<sampler_state*, D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT> samplers{};
    // One past the highest view slot ever set, so resets need not walk all 128.
    UINT view_limit = 0;
};

struct vertex_binding {
    buffer* bound;
    UINT stride;
    UINT offset;

    bool operator==(const vertex_binding&) const = default;
};

enum class shader_stage_index : std::uint16_t { vertex = 0, pixel = 1 };

struct pipeline_state {
    std::array<stage_bindings, 2> stages{};
    vertex_shader* vertex = nullptr;
    pixel_shader* pixel = nullptr;
    input_layout* layout = nullptr;
    D3D_PRIMITIVE_TOPOLOGY topology = D3D_PRIMITIVE_TOPOLOGY_UNDEFINED;
    std::array<vertex_binding, D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT> vertex_buffers{};
    UINT vertex_buffer_limit = 0;
    buffer* index_buffer = nullptr;
    DXGI_FORMAT index_format = DXGI_FORMAT_UNKNOWN;
    UINT index_offset = 0;
    std::array<render_target_view*, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT> targets{};
    UINT target_count = 0;
    depth_stencil_view* depth_stencil = nullptr;
    blend_state* blend = nullptr;
    std::array<FLOAT, 4> blend_factor{1.0f, 1.0f, 1.0f, 1.0f};
    UINT sample_mask = 0xFFFFFFFF;
    depth_stencil_state* depth_state = nullptr;
    UINT stencil_reference = 0;
    rasterizer_state* rasterizer = nullptr;
    std::array<D3D11_VIEWPORT, D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE> viewports{};
    UINT viewport_count = 0;

    stage_bindings& stage(shader_stage_index index) {
        return stages[static_cast<std::size_t>(index)];
    }
};

// Calls visit(IUnknown*) for every object the state names (nulls included).
template <class Visit>
void for_each_object(const pipeline_state& state, Visit&& visit) {
    for (const stage_bindings& stage : state.stages) {
        for (const auto& constants : stage.constants) visit(constants.bound);
        for (UINT i = 0; i < stage.view_limit; ++i) visit(stage.views[i]);
        for (auto* sampler : stage.samplers) visit(sampler);
    }
    visit(state.vertex);
    visit(state.pixel);
    visit(state.layout);
    for (UINT i = 0; i < state.vertex_buffer_limit; ++i) visit(state.vertex_buffers[i].bound);
    visit(state.index_buffer);
    for (auto* target : state.targets) visit(target);
    visit(state.depth_stencil);
    visit(state.blend);
    visit(state.depth_state);
    visit(state.rasterizer);
}

} // namespace win32::d3d11
