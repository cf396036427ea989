/*
 * Compiles one HLSL source as a vertex or a pixel shader and checks what D3DReflect says about the
 * bytecode. The fixture's reflect method compiles an entry point, stores the blob and returns the
 * reflection interface, from which the tests read buffer layouts, resource bindings and
 * signatures. Expected values follow from the declarations in the source, so changing a
 * declaration there means recalculating them. The last tests cover failed lookups and refused
 * input, where the stored blob is passed to D3DReflect again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/d3dcompiler/test_api.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// Packing across registers, a structure array, registers left to the compiler, a
// comparison sampler and resources the entry point never touches.
constexpr const char* text = R"text(
struct Light { float3 Direction; float Bias; float3 Colour; float4x4 Matrix; };
cbuffer Lights : register(b1) { Light lights[2]; float Scale; };
cbuffer Unused : register(b3) { float4 Nothing; };
cbuffer Camera { float4x4 ViewClip; float3 FogColour; float FogStart; float2 Range; float3x3 Normal; };
Texture2D Colour : register(t2);
Texture2DArray<float> Shadows;
Texture2D Spare : register(t5);
SamplerState Linear : register(s3);
SamplerComparisonState Compare;

struct Output { float4 Position : SV_Position; float2 Uv[2] : TexCoord; uint Id : Ident5; };

Output VS(float3 position : SV_Position, float3 normal : Normal, uint vertex : SV_VertexID,
          uint instance : SV_InstanceID)
{
    Output o;
    o.Position = mul(ViewClip, float4(position + normal * lights[1].Bias * Scale, 1.0));
    o.Uv[0] = Range;
    o.Uv[1] = mul(Normal, FogColour).xy * FogStart;
    o.Id = vertex + instance;
    return o;
}

float4 PS(Output input) : SV_Target1
{
    float shadow = Shadows.SampleCmpLevelZero(Compare, float3(input.Uv[0], 0), 0.5);
    return Colour.Sample(Linear, input.Uv[1]) * shadow * lights[0].Colour.x;
}
)text";

class reflection : public ::testing::Test {
protected:
    // Runs both stages, compilation and reflection, and records failures of either without ending
    // the test. The error blob is read only if present, since a clean compilation gives none. Each
    // call replaces m_code, so the blob belongs to the latest entry point.
    com_ptr<ID3D11ShaderReflection> reflect(const char* entry, const char* target) {
        com_ptr<ID3DBlob> code;
        com_ptr<ID3DBlob> errors;
        const std::string source(text);
        EXPECT_EQ(D3DCompile2(source.data(), source.size(), "no filename", nullptr, nullptr,
                              entry, target, 0x8808, 0, 0, nullptr, 0, code.receive(),
                              errors.receive()),
                  S_OK)
            << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        m_code = code;
        com_ptr<ID3D11ShaderReflection> result;
        EXPECT_EQ(D3DReflect(code->GetBufferPointer(), code->GetBufferSize(),
                             IID_ID3D11ShaderReflection,
                             reinterpret_cast<void**>(result.receive())),
                  S_OK);
        return result;
    }

    // Turns each binding into one line of name, type, register, flags and dimension, so that a
    // whole list can be compared, order included. "Shadows 2 0 0 5" is a texture (type 2) at
    // register 0 with no flags and the dimension of a 2D array.
    static std::vector<std::string> resource_list(ID3D11ShaderReflection& reflection) {
        D3D11_SHADER_DESC desc{};
        EXPECT_EQ(reflection.GetDesc(&desc), S_OK);
        std::vector<std::string> names;
        for (UINT i = 0; i < desc.BoundResources; ++i) {
            D3D11_SHADER_INPUT_BIND_DESC bind{};
            EXPECT_EQ(reflection.GetResourceBindingDesc(i, &bind), S_OK);
            names.push_back(std::string(bind.Name) + " " + std::to_string(bind.Type) + " " +
                            std::to_string(bind.BindPoint) + " " + std::to_string(bind.uFlags) +
                            " " + std::to_string(bind.Dimension));
        }
        return names;
    }

    // Kept for tests that need the raw bytes as well as the interface.
    com_ptr<ID3DBlob> m_code;
};

TEST_F(reflection, constant_buffers_follow_hlsl_packing) {
    const auto vertex = reflect("VS", "vs_5_0");
    ID3D11ShaderReflectionConstantBuffer* lights = vertex->GetConstantBufferByName("Lights");
    D3D11_SHADER_BUFFER_DESC desc{};
    ASSERT_EQ(lights->GetDesc(&desc), S_OK);
    // One Light is 12 + 4 + 12, then a matrix on a fresh register: 32 + 64 = 96 bytes;
    // two of them are 96 + 96 and Scale follows on the next register.
    EXPECT_EQ(desc.Variables, 2u);
    // Scale occupies bytes 192 to 196, and the buffer size is rounded up to whole 16-byte
    // registers: 208.
    EXPECT_EQ(desc.Size, 208u);
    D3D11_SHADER_VARIABLE_DESC variable{};
    ASSERT_EQ(lights->GetVariableByIndex(0)->GetDesc(&variable), S_OK);
    EXPECT_STREQ(variable.Name, "lights");
    EXPECT_EQ(variable.StartOffset, 0u);
    EXPECT_EQ(variable.Size, 192u);
    D3D11_SHADER_TYPE_DESC type{};
    ASSERT_EQ(lights->GetVariableByIndex(0)->GetType()->GetDesc(&type), S_OK);
    EXPECT_EQ(type.Class, D3D_SVC_STRUCT);
    // An array of structures is one variable of class struct with an element count, not one
    // variable per element.
    EXPECT_EQ(type.Elements, 2u);
    ASSERT_EQ(lights->GetVariableByName("Scale")->GetDesc(&variable), S_OK);
    EXPECT_EQ(variable.StartOffset, 192u);

    struct expected {
        const char* name;
        UINT offset;
        UINT size;
    };
    // FogColour ends at 76, so the 4-byte FogStart fills its register to 80. Range ends at 88, but
    // a matrix starts on a fresh register, which puts Normal at 96. Its three float3 vectors take
    // 16 + 16 + 12 = 44 bytes, as the last is not padded, and the end at 140 rounds up to a buffer
    // size of 144.
    const expected camera[] = {{"ViewClip", 0, 64}, {"FogColour", 64, 12}, {"FogStart", 76, 4},
                               {"Range", 80, 8},    {"Normal", 96, 44}};
    ID3D11ShaderReflectionConstantBuffer* buffer = vertex->GetConstantBufferByName("Camera");
    ASSERT_EQ(buffer->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Size, 144u);
    // Looking variables up by index also checks that they are kept in declaration order.
    for (UINT i = 0; i < std::size(camera); ++i) {
        ASSERT_EQ(buffer->GetVariableByIndex(i)->GetDesc(&variable), S_OK);
        EXPECT_STREQ(variable.Name, camera[i].name);
        EXPECT_EQ(variable.StartOffset, camera[i].offset) << camera[i].name;
        EXPECT_EQ(variable.Size, camera[i].size) << camera[i].name;
    }
}

TEST_F(reflection, lists_used_resources_samplers_first_with_free_registers_filled) {
    // The order is samplers, then textures, then constant buffers, and by register within a class:
    // Compare at 0 precedes Linear at 3, and Shadows at 0 precedes Colour at 2. Compare differs
    // from Linear in its flags too, where 2 marks a comparison sampler.
    const auto pixel = reflect("PS", "ps_5_0");
    // Shadows and Compare had no register: each takes the lowest free one of its class.
    // Camera takes b0; Unused and Spare are not listed.
    EXPECT_EQ(resource_list(*pixel),
              (std::vector<std::string>{"Compare 3 0 2 0", "Linear 3 3 0 0", "Shadows 2 0 0 5",
                                        "Colour 2 2 0 4", "Lights 0 1 0 0"}));
    // The vertex entry reads no textures or samplers, so only buffers remain. Lights stays at
    // register 1 for both entry points because the source fixes it.
    const auto vertex = reflect("VS", "vs_5_0");
    EXPECT_EQ(resource_list(*vertex),
              (std::vector<std::string>{"Camera 0 0 0 0", "Lights 0 1 0 0"}));
}

// Semantic names come back in upper case with a trailing number moved into the index: Ident5
// becomes IDENT with index 5, and SV_Target1 becomes SV_TARGET with index 1.
TEST_F(reflection, signatures_carry_split_semantics_and_system_values) {
    const auto vertex = reflect("VS", "vs_5_0");
    struct expected {
        const char* semantic;
        UINT index;
        D3D_NAME system_value;
        D3D_REGISTER_COMPONENT_TYPE component;
        BYTE mask;
    };
    // SV_Position on a vertex input is an ordinary attribute, so it has no system value, unlike
    // the generated vertex and instance numbers. Component type 3 is float and 1 is unsigned
    // integer. The mask has one bit per component, so a float3 gives 0x7 and a scalar 0x1.
    const expected inputs[] = {{"SV_POSITION", 0, D3D_NAME_UNDEFINED, 3, 0x7},
                               {"NORMAL", 0, D3D_NAME_UNDEFINED, 3, 0x7},
                               {"SV_VERTEXID", 0, D3D_NAME_VERTEX_ID, 1, 0x1},
                               {"SV_INSTANCEID", 0, D3D_NAME_INSTANCE_ID, 1, 0x1}};
    D3D11_SHADER_DESC desc{};
    ASSERT_EQ(vertex->GetDesc(&desc), S_OK);
    // Matching the count first means the loop below visits each parameter and does not index past
    // the end.
    ASSERT_EQ(desc.InputParameters, std::size(inputs));
    for (UINT i = 0; i < std::size(inputs); ++i) {
        D3D11_SIGNATURE_PARAMETER_DESC parameter{};
        ASSERT_EQ(vertex->GetInputParameterDesc(i, &parameter), S_OK);
        EXPECT_STREQ(parameter.SemanticName, inputs[i].semantic);
        EXPECT_EQ(parameter.SemanticIndex, inputs[i].index);
        EXPECT_EQ(parameter.SystemValueType, inputs[i].system_value) << inputs[i].semantic;
        EXPECT_EQ(parameter.ComponentType, inputs[i].component) << inputs[i].semantic;
        EXPECT_EQ(parameter.Mask, inputs[i].mask) << inputs[i].semantic;
    }
    // Here SV_Position does carry a system value, because the vertex stage produces it. The array
    // Uv[2] expands into two parameters, TEXCOORD 0 and TEXCOORD 1.
    const expected outputs[] = {{"SV_POSITION", 0, D3D_NAME_POSITION, 3, 0xF},
                                {"TEXCOORD", 0, D3D_NAME_UNDEFINED, 3, 0x3},
                                {"TEXCOORD", 1, D3D_NAME_UNDEFINED, 3, 0x3},
                                {"IDENT", 5, D3D_NAME_UNDEFINED, 1, 0x1}};
    ASSERT_EQ(desc.OutputParameters, std::size(outputs));
    for (UINT i = 0; i < std::size(outputs); ++i) {
        D3D11_SIGNATURE_PARAMETER_DESC parameter{};
        ASSERT_EQ(vertex->GetOutputParameterDesc(i, &parameter), S_OK);
        EXPECT_STREQ(parameter.SemanticName, outputs[i].semantic);
        EXPECT_EQ(parameter.SemanticIndex, outputs[i].index) << outputs[i].semantic;
        EXPECT_EQ(parameter.SystemValueType, outputs[i].system_value) << outputs[i].semantic;
    }
    const auto pixel = reflect("PS", "ps_5_0");
    D3D11_SIGNATURE_PARAMETER_DESC target{};
    ASSERT_EQ(pixel->GetOutputParameterDesc(0, &target), S_OK);
    EXPECT_STREQ(target.SemanticName, "SV_TARGET");
    EXPECT_EQ(target.SemanticIndex, 1u);
    EXPECT_EQ(target.SystemValueType, D3D_NAME_TARGET);
    // The first member of Output is the position, which has a system meaning when it enters the
    // pixel stage, though not when it enters the vertex stage.
    ASSERT_EQ(pixel->GetInputParameterDesc(0, &target), S_OK);
    EXPECT_EQ(target.SystemValueType, D3D_NAME_POSITION);
}

TEST_F(reflection, lookups_past_the_end_give_stand_ins_that_fail) {
    const auto pixel = reflect("PS", "ps_5_0");
    D3D11_SHADER_BUFFER_DESC buffer{};
    // Buffer and variable lookups return an object even when nothing matches, so calls can be
    // chained without null checks. The failure surfaces at GetDesc.
    ASSERT_NE(pixel->GetConstantBufferByIndex(7), nullptr);
    EXPECT_EQ(pixel->GetConstantBufferByIndex(7)->GetDesc(&buffer), E_FAIL);
    EXPECT_EQ(pixel->GetConstantBufferByName("Nope")->GetDesc(&buffer), E_FAIL);
    D3D11_SHADER_VARIABLE_DESC variable{};
    // Index 0 is a real buffer here, so it is the variable lookup that misses.
    EXPECT_EQ(pixel->GetConstantBufferByIndex(0)->GetVariableByIndex(9)->GetDesc(&variable),
              E_FAIL);
    D3D11_SHADER_INPUT_BIND_DESC bind{};
    // Binding lookups return a result code themselves and need no placeholder object, so a bad
    // index is reported immediately.
    EXPECT_EQ(pixel->GetResourceBindingDesc(99, &bind), E_INVALIDARG);
    EXPECT_EQ(pixel->GetResourceBindingDescByName("Colour", &bind), S_OK);
    EXPECT_EQ(bind.BindPoint, 2u);
}

TEST_F(reflection, refuses_foreign_bytes_and_other_interfaces) {
    // Called only to fill m_code; the interface it returns is dropped. It comes before the counter
    // is read, so its own D3DReflect call is left out of the total.
    reflect("PS", "ps_5_0");
    void* object = nullptr;
    const unsigned before = d3dcompiler_test::reflect_calls();
    // One missing byte is enough for refusal, and the output pointer must still be null
    // afterwards.
    EXPECT_EQ(D3DReflect(m_code->GetBufferPointer(), m_code->GetBufferSize() - 1,
                         IID_ID3D11ShaderReflection, &object),
              E_INVALIDARG);
    EXPECT_EQ(object, nullptr);
    const char foreign[] = "DXBC....";
    EXPECT_EQ(D3DReflect(foreign, sizeof foreign, IID_ID3D11ShaderReflection, &object),
              E_INVALIDARG);
    // The bytes are valid this time, so the result depends on the requested interface alone.
    EXPECT_EQ(D3DReflect(m_code->GetBufferPointer(), m_code->GetBufferSize(), __uuidof(ID3DBlob),
                         &object),
              E_NOINTERFACE);
    faults::fail_next("D3DReflect", static_cast<DWORD>(E_FAIL));
    EXPECT_EQ(D3DReflect(m_code->GetBufferPointer(), m_code->GetBufferSize(),
                         IID_ID3D11ShaderReflection, &object),
              E_FAIL);
    // Refused calls count as well, including the one with the injected failure: truncated,
    // foreign, wrong interface and injected make four.
    EXPECT_EQ(d3dcompiler_test::reflect_calls() - before, 4u);
}

} // namespace
} // namespace win32
