#pragma once
// Shading programs on Direct3D 12: every program has the same root signature, fixed by
// register (b0 and b2 root constant buffers, t0-t2 and s0-s2 tables for the pixel shader, b1
// a root constant buffer), and one pipeline state with the program's fixed-function state.
#include <memory>

#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/shader_bytecode.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

// The root parameters, by index.
namespace root_parameter {
inline constexpr win32::UINT b0 = 0;
inline constexpr win32::UINT b2 = 1;
inline constexpr win32::UINT textures = 2;
inline constexpr win32::UINT samplers = 3;
inline constexpr win32::UINT b1 = 4;
} // namespace root_parameter

struct dx12_program {
    win32::com_ptr<win32::ID3D12PipelineState> pipeline_state;
    win32::com_ptr<win32::ID3D12RootSignature> root_signature;
    bool colour_target = false;
};

struct program_request {
    const shader_bytecode* vertex_shader = nullptr;
    const shader_bytecode* pixel_shader = nullptr;  // may be null
    const input_layout_desc* layout = nullptr;
    bool colour_target = false;
    bool depth_buffer = false;
    bool alpha_blend = false;
};

// Constant buffers are visible to all stages with a colour target, to the vertex shader
// only without one (depth passes).
win32::com_ptr<win32::ID3D12RootSignature> create_root_signature(win32::ID3D12Device* device, bool colour_target);
win32::D3D12_GRAPHICS_PIPELINE_STATE_DESC pipeline_description(const program_request& request,
                                                               win32::ID3D12RootSignature* root_signature,
                                                               const win32::D3D12_INPUT_LAYOUT_DESC& layout);
std::unique_ptr<dx12_program> create_program(win32::ID3D12Device* device, const program_request& request);

} // namespace vyre::graphics::dx12
