/*
 * Loads DDS textures through the shared reader and serves input layouts from a cache that the
 * factory owns. A layout request is turned into a key from the element description and the vertex
 * shader's reflected inputs; a match returns the stored layout, and a miss creates the native
 * object and stores it. Callers receive plain pointers that they must not delete or use after the
 * factory is gone.
 */
#include "engine/graphics/dx/dx_resource_factory.h"

#include "engine/graphics/dds_reader.h"
#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/input_layout_desc.h"
#include "platform/d3dcompiler/d3dcompiler_api.h"

namespace vyre::graphics::dx {
namespace {

// The vertex shader's inputs: what a layout made against it depends on.
std::string input_signature(const shader_bytecode& bytecode) {
    win32::com_ptr<win32::ID3D11ShaderReflection> reflection;
    VYRE_DX_CHECK(win32::D3DReflect(bytecode.bytes().data(), bytecode.bytes().size(),
                                    win32::IID_ID3D11ShaderReflection,
                                    reinterpret_cast<void**>(reflection.receive())));
    win32::D3D11_SHADER_DESC desc{};
    VYRE_DX_CHECK(reflection->GetDesc(&desc));
    // One entry per input, in the order the reflection lists them: a float POSITION0 adds
    // "POSITION 0 3;". Shaders whose code differs but whose lists agree get the same string and so
    // can share a layout.
    std::string signature;
    for (win32::UINT i = 0; i < desc.InputParameters; ++i) {
        win32::D3D11_SIGNATURE_PARAMETER_DESC input{};
        VYRE_DX_CHECK(reflection->GetInputParameterDesc(i, &input));
        signature += std::string(input.SemanticName) + " " + std::to_string(input.SemanticIndex) +
                     " " + std::to_string(input.ComponentType) + ";";
    }
    return signature;
}

std::vector<win32::D3D11_INPUT_ELEMENT_DESC> native_elements(const input_layout_desc& desc) {
    std::vector<win32::D3D11_INPUT_ELEMENT_DESC> elements;
    elements.reserve(desc.elements.size());
    for (const input_element_desc& e : desc.elements) {
        // The native element borrows the semantic name's characters, so the description must
        // outlive the returned vector and keep its strings unchanged until the layout is created.
        elements.push_back({e.semantic_name.c_str(), e.semantic_index, e.format, e.input_slot,
                            e.aligned_byte_offset,
                            e.per_instance != 0 ? win32::D3D11_INPUT_PER_INSTANCE_DATA
                                                : win32::D3D11_INPUT_PER_VERTEX_DATA,
                            e.instance_step_rate});
    }
    return elements;
}

} // namespace

dx_resource_factory::dx_resource_factory(dx_device& owner)
    : resource_factory(owner), m_device(&owner) {}

std::shared_ptr<texture> dx_resource_factory::load_texture(const std::filesystem::path& path,
                                                           std::uint32_t, int halve_count) {
    return load_dds_texture(*m_device, path, halve_count);
}

input_layout* dx_resource_factory::create_input_layout(const input_layout_desc& desc,
                                                       native_vertex_shader vertex_shader) {
    // This comes before the shader check, so an empty description is accepted with a null shader.
    if (desc.elements.empty()) return &m_empty;
    const auto* shader = static_cast<const dx_shader*>(vertex_shader.pointer);
    if (shader == nullptr) VYRE_DX_FAIL("An input layout needs the vertex shader it feeds");
    // The hash comes first in the tuple, so keys with different hashes are ordered without looking
    // at the rest. The elements and the signature still take part, which keeps two descriptions
    // with colliding hashes apart. Semantic names are copied into the key, so it does not depend
    // on the caller's description.
    layout_key key{desc.hash, {}, input_signature(shader->bytecode)};
    for (const input_element_desc& e : desc.elements) {
        std::get<1>(key).emplace_back(e.semantic_name, e.semantic_index, e.format, e.input_slot,
                                      e.aligned_byte_offset, e.per_instance, e.instance_step_rate);
    }
    auto found = m_layouts.find(key);
    if (found != m_layouts.end()) return found->second.get();
    const std::vector<win32::D3D11_INPUT_ELEMENT_DESC> elements = native_elements(desc);
    const std::vector<unsigned char>& code = shader->bytecode.bytes();
    win32::com_ptr<win32::ID3D11InputLayout> native;
    // Direct3D checks the elements against the input signature in this bytecode. A mismatch throws
    // before the map is touched, so a failed layout is not cached and the next request tries
    // again.
    VYRE_DX_CHECK(m_device->native()->CreateInputLayout(
        elements.data(), static_cast<win32::UINT>(elements.size()), code.data(), code.size(),
        native.receive()));
    auto layout = std::make_unique<dx_input_layout>(std::move(native));
    // The map holds the layout through a unique_ptr, so the returned pointer stays valid as
    // further layouts are added.
    return m_layouts.emplace(std::move(key), std::move(layout)).first->second.get();
}

} // namespace vyre::graphics::dx
