#pragma once
// What the Direct3D 11 back-end's native handles point at, beyond bare COM pointers:
// shaders with their bytecode, shading programs with their stages' reflections, and the
// pipeline state objects.
#include <array>
#include <cstddef>
#include <memory>

#include "engine/graphics/shader_bytecode.h"
#include "engine/graphics/shader_reflection.h"
#include "engine/graphics/state_descs.h"
#include "engine/graphics/state_objects.h"
#include "platform/d3d11/d3d11_api.h"

namespace vyre::graphics::dx {

// typed_native_shader<0> and <1> point at one of these.
struct dx_shader {
    win32::com_ptr<win32::ID3D11DeviceChild> native;
    shader_bytecode bytecode;
};

// A program's stage: the shader (held by its typed_shader, not here) and its reflection.
struct dx_program_stage {
    win32::ID3D11DeviceChild* shader = nullptr;
    std::unique_ptr<shader_reflection> reflection;
};

// Six stage slots; this back-end fills the vertex and the pixel slot.
inline constexpr std::size_t vertex_stage_slot = 1;
inline constexpr std::size_t pixel_stage_slot = 5;

struct dx_program {
    std::array<dx_program_stage, 6> stages;
};

inline dx_program* program_of(native_shading_program program) {
    return static_cast<dx_program*>(program.pointer);
}

// State objects: the engine description, the native object and the native description.
struct dx_blend_state final : blend_state {
    blend_desc desc;
    win32::com_ptr<win32::ID3D11BlendState> native;
    win32::D3D11_BLEND_DESC1 native_desc{};
};

struct dx_rasterizer_state final : rasterizer_state {
    rasterizer_desc desc;
    win32::com_ptr<win32::ID3D11RasterizerState> native;
    win32::D3D11_RASTERIZER_DESC1 native_desc{};
};

struct dx_depth_stencil_state final : depth_stencil_state {
    depth_stencil_desc desc;
    win32::com_ptr<win32::ID3D11DepthStencilState> native;
    win32::D3D11_DEPTH_STENCIL_DESC native_desc{};
};

// The native pointers the engine's handles carry: resources as ID3D11Resource, views as
// ID3D11View, so that the handles' implicit conversions keep them valid.
inline win32::ID3D11Resource* resource_of(native_resource handle) {
    return static_cast<win32::ID3D11Resource*>(handle.pointer);
}
inline win32::ID3D11Buffer* buffer_of(native_buffer handle) {
    return static_cast<win32::ID3D11Buffer*>(resource_of(handle));
}
inline win32::ID3D11Texture2D* texture_of(native_texture handle) {
    return static_cast<win32::ID3D11Texture2D*>(resource_of(handle));
}
inline win32::ID3D11View* view_of(native_view handle) {
    return static_cast<win32::ID3D11View*>(handle.pointer);
}
inline win32::ID3D11RenderTargetView* render_target_of(native_render_target_view handle) {
    return static_cast<win32::ID3D11RenderTargetView*>(view_of(handle));
}
inline win32::ID3D11DepthStencilView* depth_stencil_of(native_depth_stencil_view handle) {
    return static_cast<win32::ID3D11DepthStencilView*>(view_of(handle));
}
inline win32::ID3D11ShaderResourceView* shader_resource_of(native_shader_resource_view handle) {
    return static_cast<win32::ID3D11ShaderResourceView*>(view_of(handle));
}
inline win32::ID3D11SamplerState* sampler_of(native_sampler handle) {
    return static_cast<win32::ID3D11SamplerState*>(handle.pointer);
}

// The handles made from native pointers, upcast to the handle's base interface first.
inline native_buffer buffer_handle(win32::ID3D11Buffer* buffer) {
    return {static_cast<win32::ID3D11Resource*>(buffer)};
}
inline native_texture texture_handle(win32::ID3D11Texture2D* texture) {
    return {static_cast<win32::ID3D11Resource*>(texture)};
}

} // namespace vyre::graphics::dx
