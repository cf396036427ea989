/*
 * Builds a shading program from a request: first the root signature, then a pipeline state that
 * refers to it. create_program runs the sequence, and pipeline_description only fills a structure
 * whose pointers lead into the layout, the shaders and the root signature, so these must stay
 * alive until the native call returns. A failed native call throws, and the com_ptr and unique_ptr
 * locals release what was already made.
 */
#include "engine/graphics/dx12/dx12_pipeline.h"

#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_input_layout.h"

namespace vyre::graphics::dx12 {

namespace {

using namespace win32;

// Failures here are reported under dx12_device, and the quoted texts name m_native where the code
// uses device.
constexpr char error_file[] = "dx12_device";

// A root descriptor takes a GPU address directly, so constant buffers need no slot in a descriptor
// heap; the 0 is the register space.
D3D12_ROOT_PARAMETER root_constant_buffer(UINT shader_register, D3D12_SHADER_VISIBILITY visibility) {
    D3D12_ROOT_PARAMETER parameter{};
    parameter.ParameterType = D3D12_ROOT_PARAMETER_TYPE_CBV;
    parameter.Descriptor = {shader_register, 0};
    parameter.ShaderVisibility = visibility;
    return parameter;
}

// The parameter keeps the range's address, not a copy, so the range must outlive serialization;
// passing a temporary would leave the pointer dangling.
D3D12_ROOT_PARAMETER table_of(const D3D12_DESCRIPTOR_RANGE& range) {
    D3D12_ROOT_PARAMETER parameter{};
    parameter.ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
    parameter.DescriptorTable = {1, &range};
    parameter.ShaderVisibility = D3D12_SHADER_VISIBILITY_PIXEL;
    return parameter;
}

// No shader or no bytes gives a null, zero-length stage, which is how a program goes without a
// pixel shader.
D3D12_SHADER_BYTECODE bytecode_of(const shader_bytecode* shader) {
    if (shader == nullptr || shader->bytes().empty()) return {nullptr, 0};
    return {shader->bytes().data(), shader->bytes().size()};
}

// Only colour is blended; the alpha factors ONE and ZERO store the source's alpha unchanged. A
// source of 0.8 with alpha 0.25 over 0.4 gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5.
D3D12_BLEND_DESC blend_state(bool alpha_blend) {
    D3D12_BLEND_DESC blend{};
    for (D3D12_RENDER_TARGET_BLEND_DESC& target : blend.RenderTarget) {
        target = {alpha_blend ? TRUE : FALSE, FALSE,
                  alpha_blend ? D3D12_BLEND_SRC_ALPHA : D3D12_BLEND_ONE,
                  alpha_blend ? D3D12_BLEND_INV_SRC_ALPHA : D3D12_BLEND_ZERO,
                  D3D12_BLEND_OP_ADD, D3D12_BLEND_ONE, D3D12_BLEND_ZERO, D3D12_BLEND_OP_ADD,
                  D3D12_LOGIC_OP_NOOP, D3D12_COLOR_WRITE_ENABLE_ALL};
    }
    return blend;
}

} // namespace

com_ptr<ID3D12RootSignature> create_root_signature(ID3D12Device* device, bool colour_target) {
    const D3D12_SHADER_VISIBILITY constants = colour_target ? D3D12_SHADER_VISIBILITY_ALL : D3D12_SHADER_VISIBILITY_VERTEX;
    // Two tables are needed because Direct3D 12 does not allow samplers in one table with
    // shader-resource views.
    const D3D12_DESCRIPTOR_RANGE textures{D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 3, 0, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
    const D3D12_DESCRIPTOR_RANGE samplers{D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER, 3, 0, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
    // The positions must match the root_parameter indices, which is why register 2 comes second
    // and register 1 last; moving an entry here means changing those constants too.
    const D3D12_ROOT_PARAMETER parameters[] = {root_constant_buffer(0, constants), root_constant_buffer(2, constants),
                                               table_of(textures), table_of(samplers), root_constant_buffer(1, constants)};
    const D3D12_ROOT_SIGNATURE_DESC root_signature{5, parameters, 0, nullptr, 0x1D};
    com_ptr<ID3DBlob> serialized_signature;
    VYRE_DX12_CHECK(D3D12SerializeRootSignature(&root_signature, D3D_ROOT_SIGNATURE_VERSION_1,
                                                serialized_signature.receive(), nullptr),
                    "D3D12SerializeRootSignature(&root_signature, D3D_ROOT_SIGNATURE_VERSION_1, "
                    "serialized_signature.receive(), NULL)");
    com_ptr<ID3D12RootSignature> rs;
    VYRE_DX12_CHECK(device->CreateRootSignature(0x1, serialized_signature->GetBufferPointer(),
                                                serialized_signature->GetBufferSize(), __uuidof(ID3D12RootSignature),
                                                reinterpret_cast<void**>(rs.receive())),
                    "m_native->CreateRootSignature(0x1, serialized_signature->GetBufferPointer(), "
                    "serialized_signature->GetBufferSize(), __uuidof(ID3D12RootSignature), "
                    "reinterpret_cast<void**>(rs.receive()))");
    return rs;
}

D3D12_GRAPHICS_PIPELINE_STATE_DESC pipeline_description(const program_request& request, ID3D12RootSignature* root_signature,
                                                        const D3D12_INPUT_LAYOUT_DESC& layout) {
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc{};
    desc.pRootSignature = root_signature;
    desc.VS = bytecode_of(request.vertex_shader);
    desc.PS = bytecode_of(request.pixel_shader);
    desc.BlendState = blend_state(request.alpha_blend);
    desc.SampleMask = 0xFFFFFFFF;
    desc.RasterizerState = {D3D12_FILL_MODE_SOLID, D3D12_CULL_MODE_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, 0,
                            D3D12_CONSERVATIVE_RASTERIZATION_MODE_OFF};
    const D3D12_DEPTH_STENCILOP_DESC keep{D3D12_STENCIL_OP_KEEP, D3D12_STENCIL_OP_KEEP, D3D12_STENCIL_OP_KEEP,
                                          D3D12_COMPARISON_FUNC_ALWAYS};
    // LESS rejects a fragment at equal depth. Without a depth buffer the test is off, and with it
    // depth writes, whatever the write mask says.
    desc.DepthStencilState = {request.depth_buffer ? TRUE : FALSE, D3D12_DEPTH_WRITE_MASK_ALL, D3D12_COMPARISON_FUNC_LESS,
                              FALSE, 0xFF, 0xFF, keep, keep};
    desc.InputLayout = layout;
    desc.IBStripCutValue = D3D12_INDEX_BUFFER_STRIP_CUT_VALUE_DISABLED;
    desc.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
    desc.NumRenderTargets = request.colour_target ? 1 : 0;
    if (request.colour_target) desc.RTVFormats[0] = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.DSVFormat = request.depth_buffer ? DXGI_FORMAT_D16_UNORM : DXGI_FORMAT_UNKNOWN;
    desc.SampleDesc = {1, 0};
    return desc;
}

std::unique_ptr<dx12_program> create_program(ID3D12Device* device, const program_request& request) {
    // request.layout must not be null; the local lives until the pipeline state is made, as
    // pso_desc points into its elements.
    const dx12_input_layout layout(*request.layout);
    auto program = std::make_unique<dx12_program>();
    program->root_signature = create_root_signature(device, request.colour_target);
    program->colour_target = request.colour_target;
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC pso_desc =
        pipeline_description(request, program->root_signature.get(), layout.native());
    VYRE_DX12_CHECK(device->CreateGraphicsPipelineState(&pso_desc, IID_PPV_ARGS(program->pipeline_state.receive())),
                    "m_native->CreateGraphicsPipelineState(&pso_desc, IID_PPV_ARGS(pso->data.receive()))");
    return program;
}

} // namespace vyre::graphics::dx12
