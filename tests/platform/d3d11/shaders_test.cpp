/*
 * Feeds compiled vertex shader bytecode to shader and input layout creation and checks what is
 * accepted. One test gives the bytecode to the wrong stage and then cuts it short; the other
 * varies one element at a time against the shader's inputs. Refusals must leave the message list
 * empty, while a mismatch of component type is accepted and reported.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

// The layout has to feed Position and TexCoord1, which is semantic TexCoord with index 1.
// SV_VertexID is generated by the pipeline and needs no element.
constexpr const char* vertex_text = R"text(
float4 VS(float3 position : Position, float2 uv : TexCoord1, uint id : SV_VertexID) : SV_Position
{
    return float4(position + float3(uv, id), 1.0);
}
)text";

class shaders : public d3d11_layer_test {};

TEST_F(shaders, bytecode_must_be_a_whole_container_of_the_stage) {
    const com_ptr<ID3DBlob> code = compile(vertex_text, "VS", "vs_5_0");
    com_ptr<ID3D11VertexShader> vertex;
    com_ptr<ID3D11PixelShader> pixel;
    EXPECT_EQ(m_device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr,
                                           vertex.receive()),
              S_OK);
    EXPECT_EQ(m_device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr,
                                          pixel.receive()),
              E_INVALIDARG);
    // Two bytes less than the container's own length must be refused.
    EXPECT_EQ(m_device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize() - 2,
                                           nullptr, vertex.receive()),
              E_INVALIDARG);
    // The pointer held a shader since the first call, so this shows that a refused creation leaves
    // it empty.
    EXPECT_FALSE(vertex);
}

TEST_F(shaders, input_layouts_need_every_fed_input_by_semantic_without_case) {
    const com_ptr<ID3DBlob> code = compile(vertex_text, "VS", "vs_5_0");
    // Returns the result alone; the layout itself is released on return, so accepted ones do not
    // count as alive in TearDown.
    const auto layout = [&](std::vector<D3D11_INPUT_ELEMENT_DESC> elements) {
        com_ptr<ID3D11InputLayout> created;
        return m_device->CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()),
                                           code->GetBufferPointer(), code->GetBufferSize(),
                                           created.receive());
    };
    const D3D11_INPUT_ELEMENT_DESC position{"POSITION", 0, 6, 0, 0, 0, 0};
    // The lower-case name must still match TexCoord, and the appended offset places it at byte 12,
    // behind the position.
    const D3D11_INPUT_ELEMENT_DESC uv{"texcoord", 1, 16, 0, D3D11_APPEND_ALIGNED_ELEMENT, 0, 0};
    // No shader input is called COLOR; an element that feeds nothing is allowed, while an input
    // without an element is not.
    const D3D11_INPUT_ELEMENT_DESC extra{"COLOR", 0, 28, 1, 0, 0, 0};
    EXPECT_EQ(layout({position, uv}), S_OK);
    EXPECT_EQ(layout({position, uv, extra}), S_OK);
    EXPECT_EQ(layout({position}), E_INVALIDARG) << "TexCoord1 is fed by nothing";
    D3D11_INPUT_ELEMENT_DESC wrong_index = uv;
    wrong_index.SemanticIndex = 0;
    EXPECT_EQ(layout({position, wrong_index}), E_INVALIDARG);
    D3D11_INPUT_ELEMENT_DESC far_slot = uv;
    // Input slots run from 0 to 31, so 32 is the first one out of range.
    far_slot.InputSlot = 32;
    EXPECT_EQ(layout({position, far_slot}), E_INVALIDARG);
    D3D11_INPUT_ELEMENT_DESC typeless = uv;
    typeless.Format = 15;
    EXPECT_EQ(layout({position, typeless}), E_INVALIDARG);
    EXPECT_TRUE(take_messages().empty());

    // An integer format for a float input: taken, and only the debug tier says so.
    D3D11_INPUT_ELEMENT_DESC integer = uv;
    integer.Format = 17;
    EXPECT_EQ(layout({position, integer}), S_OK);
    EXPECT_EQ(take_messages(), std::vector<std::string>{"CREATEINPUTLAYOUT_TYPE_MISMATCH"});
}

} // namespace
} // namespace win32
