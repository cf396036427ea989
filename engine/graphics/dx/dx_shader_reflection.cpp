/*
 * Turns the Direct3D 11 reflection of a compiled shader into the engine's own record.
 * build_shader_reflection reads the shader description for its counts, passes each bound resource
 * to add_binding, which sorts it by kind, and then adds the input signature. Constant buffers take
 * one step more: their variables are looked up by the binding's name. All helpers share one symbol
 * table, and a failed native call raises an error before build(), so no half-filled record is
 * returned.
 */
#include "engine/graphics/dx/dx_shader_reflection.h"

#include "engine/core/symbol_table.h"
#include "engine/graphics/dx/dx_error.h"

namespace vyre::graphics::dx {
namespace {

using namespace win32;

struct reflection_info {
    D3D11_SHADER_DESC desc{};
};

std::shared_ptr<const constant_buffer_reflection> constant_buffer_of(ID3D11ShaderReflection& native,
                                                                     const char* name,
                                                                     symbol_table& symbols) {
    ID3D11ShaderReflectionConstantBuffer* buffer = native.GetConstantBufferByName(name);
    D3D11_SHADER_BUFFER_DESC buffer_desc{};
    VYRE_DX_CHECK(buffer->GetDesc(&buffer_desc));
    constant_buffer_reflection_builder builder(symbols);
    builder.set_name(buffer_desc.Name);
    builder.reserve(buffer_desc.Variables);
    // Offsets and sizes are in bytes from the start of the buffer, as the compiler packed them: a
    // float3 at 0 followed by a float gives 0/12 and 12/4.
    for (UINT j = 0; j < buffer_desc.Variables; ++j) {
        D3D11_SHADER_VARIABLE_DESC variable{};
        VYRE_DX_CHECK(buffer->GetVariableByIndex(j)->GetDesc(&variable));
        builder.add_variable(variable.Name, variable.StartOffset, variable.Size);
    }
    return builder.build();
}

void add_binding(ID3D11ShaderReflection& native, const D3D11_SHADER_INPUT_BIND_DESC& bind,
                 symbol_table& symbols, shader_reflection_builder& builder) {
    // BindPoint is the first register and BindCount the array length, so a four-element texture
    // array at t2 is recorded as 2 and 4.
    switch (bind.Type) {
    case D3D_SIT_CBUFFER:
        builder.add_constant_buffer(bind.Name, bind.BindPoint, bind.BindCount,
                                    constant_buffer_of(native, bind.Name, symbols));
        return;
    // A tbuffer occupies a t register like a texture, so it is filed as a shader resource and its
    // variables are not read.
    case D3D_SIT_TBUFFER:
    case D3D_SIT_TEXTURE:
    case D3D_SIT_STRUCTURED:
    case D3D_SIT_BYTEADDRESS:
        builder.add_shader_resource(bind.Name, bind.BindPoint, bind.BindCount);
        return;
    case D3D_SIT_SAMPLER: builder.add_sampler(bind.Name, bind.BindPoint, bind.BindCount); return;
    case D3D_SIT_UAV_RWTYPED:
    case D3D_SIT_UAV_RWSTRUCTURED:
    case D3D_SIT_UAV_RWBYTEADDRESS:
    case D3D_SIT_UAV_APPEND_STRUCTURED:
    case D3D_SIT_UAV_CONSUME_STRUCTURED:
    case D3D_SIT_UAV_RWSTRUCTURED_WITH_COUNTER:
        builder.add_unordered_access_view(bind.Name, bind.BindPoint, bind.BindCount);
        return;
    default:
        VYRE_DX_FAIL("vyre::graphics::dx::dx_shader_reflection: Unsupported shader input_bind type.");
    }
}

input_layout_desc inputs_of(ID3D11ShaderReflection& native, UINT count, symbol_table& symbols) {
    input_layout_desc inputs;
    inputs.elements.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        D3D11_SIGNATURE_PARAMETER_DESC parameter{};
        VYRE_DX_CHECK(native.GetInputParameterDesc(i, &parameter));
        input_element_desc element;
        // The semantic arrives split: TEXCOORD3 is the name TEXCOORD with index 3. No parameter is
        // filtered out, so system values such as SV_VertexID are listed too.
        element.semantic_name = parameter.SemanticName;
        element.semantic_symbol = symbols.intern(element.semantic_name);
        element.semantic_index = parameter.SemanticIndex;
        inputs.elements.push_back(std::move(element));
    }
    return inputs;
}

} // namespace

std::unique_ptr<shader_reflection> build_shader_reflection(ID3D11ShaderReflection& reflection,
                                                           symbol_table& symbols) {
    ID3D11ShaderReflection* const native = &reflection;
    reflection_info info;
    VYRE_DX_CHECK(native->GetDesc(&info.desc));
    shader_reflection_builder builder(symbols);
    builder.reserve(info.desc.ConstantBuffers);
    // Bindings are counted by BoundResources; ConstantBuffers above only sizes the reservation.
    for (UINT i = 0; i < info.desc.BoundResources; ++i) {
        D3D11_SHADER_INPUT_BIND_DESC bind{};
        VYRE_DX_CHECK(native->GetResourceBindingDesc(i, &bind));
        add_binding(reflection, bind, symbols, builder);
    }
    builder.set_inputs(inputs_of(reflection, info.desc.InputParameters, symbols));
    return builder.build();
}

} // namespace vyre::graphics::dx
