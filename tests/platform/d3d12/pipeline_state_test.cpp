/*
 * Checks which graphics pipeline descriptions the device accepts and which it refuses. Apart from
 * the first, the tests take a description from pipeline_desc, change some fields and pass it to
 * create, which hands back the plain HRESULT. A refusal is expected to leave a message besides
 * E_INVALIDARG, so result code and messages are checked together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using pipeline_states = layer_test;

// Multiplying the id by 0.0 refers to SV_VertexID without moving the vertex. The system generates
// that value, so an input layout only has to supply Position.
constexpr const char* vertex_with_b1 = R"text(
cbuffer Light : register(b1) { float4x4 light; };
float4 VS(float3 position : Position, uint id : SV_VertexID) : SV_Position
{
    return mul(float4(position, 1.0), light) + float(id) * 0.0;
}
)text";

// SampleCmpLevelZero takes a comparison sampler. Together with vertex_with_b1 this uses b1, t1 and
// s1, and nothing at register 0.
constexpr const char* comparison_pixel = R"text(
Texture2D<float> Shadow : register(t1);
SamplerComparisonState Compare : register(s1);
float4 PS(float4 position : SV_Position) : SV_Target0
{
    return Shadow.SampleCmpLevelZero(Compare, position.xy, 0.5).xxxx;
}
)text";

// Returns the HRESULT rather than asserting on it, so a test can expect a refusal.
HRESULT create(ID3D12Device* device, const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc,
               com_ptr<ID3D12PipelineState>& made) {
    return device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(made.receive()));
}

TEST_F(pipeline_states, the_textured_program_fits_the_engine_root_signature) {
    const com_ptr<ID3D12RootSignature> root = engine_root_signature();
    EXPECT_TRUE(pipeline(root.get(), textured_program(), 1, 55));
    EXPECT_TRUE(pipeline(root.get(), textured_program(), 1, 0));
}

TEST_F(pipeline_states, semantic_names_are_copied_and_compared_without_case) {
    const com_ptr<ID3D12RootSignature> root = engine_root_signature();
    const compiled_program program = compile_program(vertex_with_b1, nullptr);
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = pipeline_desc(root.get(), program);
    // Upper case here against Position in the shader. The element's SemanticName points into this
    // string's storage, and the later assignment is also eight characters long, so it can
    // overwrite that storage in place.
    std::string name = "POSITION";
    const D3D12_INPUT_ELEMENT_DESC element{name.c_str(), 0, 6, 0, 0, 0, 0};
    desc.InputLayout = {&element, 1};
    // Without a pixel shader no target is written. Count and first format go to 0 together,
    // because a format past NumRenderTargets is refused.
    desc.NumRenderTargets = 0;
    desc.RTVFormats[0] = 0;
    desc.DSVFormat = 55;
    com_ptr<ID3D12PipelineState> made;
    ASSERT_EQ(create(device.get(), desc, made), S_OK);
    // The layout the pipeline was made from dies right after the call.
    name = "XXXXXXXX";
}

TEST_F(pipeline_states, descriptions_the_runtime_refuses) {
    const com_ptr<ID3D12RootSignature> root = engine_root_signature();
    const com_ptr<ID3D12RootSignature> vertex_only = engine_root_signature(D3D12_SHADER_VISIBILITY_VERTEX);
    const compiled_program textured = textured_program();
    const compiled_program comparison = compile_program(vertex_with_b1, comparison_pixel);
    const D3D12_INPUT_ELEMENT_DESC texcoord{"TEXCOORD", 0, 16, 0, 0, 0, 0};
    const D3D12_INPUT_ELEMENT_DESC position3{"POSITION", 0, 6, 0, 0, 0, 0};

    // program is a reference, so the compiled programs above must outlive the table. The first
    // case changes nothing and must pass, which ties a later refusal to its own change.
    const struct {
        const char* what;
        std::function<void(D3D12_GRAPHICS_PIPELINE_STATE_DESC&)> change;
        const compiled_program& program;
        HRESULT expected;
    } cases[] = {
        {"as made", [](auto&) {}, textured, S_OK},
        {"a vertex input the layout lacks", [&](auto& d) { d.InputLayout = {&texcoord, 1}; }, textured, E_INVALIDARG},
        {"b0 of the pixel shader in vertex-only constants", [&](auto& d) { d.pRootSignature = vertex_only.get(); },
         textured, E_INVALIDARG},
        {"the stages swapped", [&](auto& d) { std::swap(d.VS, d.PS); }, textured, E_INVALIDARG},
        {"a render target format past NumRenderTargets", [](auto& d) { d.RTVFormats[1] = 28; }, textured, E_INVALIDARG},
        {"no render target format", [](auto& d) { d.RTVFormats[0] = 0; }, textured, E_INVALIDARG},
        {"a colour depth format", [](auto& d) { d.DSVFormat = 28; }, textured, E_INVALIDARG},
        {"two samples", [](auto& d) { d.SampleDesc.Count = 2; }, textured, E_INVALIDARG},
        {"no topology type", [](auto& d) { d.PrimitiveTopologyType = 0; }, textured, E_INVALIDARG},
        {"no root signature", [](auto& d) { d.pRootSignature = nullptr; }, textured, E_INVALIDARG},
        {"b1, t1 and a comparison s1, SV_VertexID from no element",
         [&](auto& d) { d.InputLayout = {&position3, 1}; }, comparison, S_OK},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so one change does not carry over into the next.
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = pipeline_desc(root.get(), c.program);
        c.change(desc);
        com_ptr<ID3D12PipelineState> made;
        EXPECT_EQ(create(device.get(), desc, made), c.expected) << c.what;
        // Acceptance must be silent and refusal must not be. The last case expects S_OK right
        // after nine refusals, so reading the messages also has to clear them.
        EXPECT_EQ(take_messages().empty(), c.expected == S_OK) << c.what;
    }
}

TEST_F(pipeline_states, an_input_layout_needs_the_root_signature_flag) {
    const D3D12_ROOT_PARAMETER none[1] = {};
    D3D12_ROOT_PARAMETER constants = none[0];
    constants.ParameterType = D3D12_ROOT_PARAMETER_TYPE_CBV;
    // Register 1 in space 0, the b1 that vertex_with_b1 reads.
    constants.Descriptor = {1, 0};
    // The final 0 is the flags field, so the flag that permits an input layout is absent.
    const D3D12_ROOT_SIGNATURE_DESC desc{1, &constants, 0, nullptr, 0};
    com_ptr<ID3DBlob> blob;
    ASSERT_EQ(D3D12SerializeRootSignature(&desc, 1, blob.receive(), nullptr), S_OK);
    com_ptr<ID3D12RootSignature> root;
    ASSERT_EQ(device->CreateRootSignature(1, blob->GetBufferPointer(), blob->GetBufferSize(), IID_PPV_ARGS(root.receive())), S_OK);
    const compiled_program program = compile_program(vertex_with_b1, nullptr);
    D3D12_GRAPHICS_PIPELINE_STATE_DESC pso = pipeline_desc(root.get(), program);
    com_ptr<ID3D12PipelineState> made;
    EXPECT_EQ(create(device.get(), pso, made), E_INVALIDARG);
    EXPECT_TRUE(took("CREATEGRAPHICSPIPELINESTATE_INVALID"));
}

} // namespace
} // namespace win32::testing
