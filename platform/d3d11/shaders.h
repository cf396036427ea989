/*
 * Declares the shader and input layout objects and the functions that create them. A shader owns
 * the parsed container of its bytecode, and a layout owns its elements in a form ready for lookup.
 * Semantics are stored in upper case, so text must go through upper_case before it is used with
 * has or find_element.
 */
#pragma once
// Vertex and pixel shaders, which keep the interface their bytecode declares for the draw
// checks, and input layouts.
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d11/device_child.h"
#include "platform/d3dcompiler/shader_container.h"

namespace win32::d3d11 {

class vertex_shader final : public device_child<ID3D11VertexShader> {
public:
    vertex_shader(std::shared_ptr<device_state> state, shader_container interface)
        : device_child(std::move(state)), m_interface(std::move(interface)) {}
    // The reference stays valid only as long as the shader object lives.
    const shader_container& interface() const { return m_interface; }

private:
    shader_container m_interface;
};

class pixel_shader final : public device_child<ID3D11PixelShader> {
public:
    pixel_shader(std::shared_ptr<device_state> state, shader_container interface)
        : device_child(std::move(state)), m_interface(std::move(interface)) {}
    const shader_container& interface() const { return m_interface; }

private:
    shader_container m_interface;
};

// One input element after checking, holding its own copy of the semantic name so the caller's
// description may go away.
struct layout_element {
    std::string semantic;  // upper case: semantics compare without regard to case
    // Part of the key with the semantic: an input TEXCOORD1 is "TEXCOORD" with index 1.
    UINT index = 0;
    DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
    UINT slot = 0;
    // In bytes within the slot, never the append marker, which read_elements has replaced.
    UINT offset = 0;
    D3D11_INPUT_CLASSIFICATION classification = D3D11_INPUT_PER_VERTEX_DATA;
    UINT step_rate = 0;
};

class input_layout final : public device_child<ID3D11InputLayout> {
public:
    input_layout(std::shared_ptr<device_state> state, std::vector<layout_element> elements)
        : device_child(std::move(state)), m_elements(std::move(elements)) {}
    const std::vector<layout_element>& elements() const { return m_elements; }
    bool has(const std::string& semantic, UINT index) const;

private:
    std::vector<layout_element> m_elements;
};

// The result points into `elements` and dangles once that vector is changed or destroyed; null
// when nothing matches.
const layout_element* find_element(const std::vector<layout_element>& elements,
                                   const std::string& semantic, UINT index);
std::string upper_case(std::string text);
// A VS input the input assembler does not feed.
bool is_generated_input(const shader_signature_element& input);

HRESULT create_vertex_shader(std::shared_ptr<device_state> state, const void* bytecode,
                             SIZE_T size, ID3D11VertexShader** result);
HRESULT create_pixel_shader(std::shared_ptr<device_state> state, const void* bytecode,
                            SIZE_T size, ID3D11PixelShader** result);
HRESULT create_input_layout(std::shared_ptr<device_state> state,
                            const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                            const void* bytecode, SIZE_T size, ID3D11InputLayout** result);

} // namespace win32::d3d11
