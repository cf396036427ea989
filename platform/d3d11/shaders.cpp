/*
 * Checks shader bytecode and input layout descriptions and builds the objects that keep the
 * result. Each create function clears the out-pointer, parses the bytecode for the stage it
 * expects, and makes the object only when the checks pass and the caller gave somewhere to put it.
 * For a layout, read_elements first turns the description into layout_element values with
 * upper-case semantics and resolved offsets; find_element then looks up each vertex shader input
 * that the input assembler has to feed.
 */
#include "platform/d3d11/shaders.h"

#include <cctype>

#include "platform/dxgi/dxgi_format.h"

namespace win32::d3d11 {
namespace {

constexpr UINT max_layout_elements = 32;

HRESULT read_stage(const void* bytecode, SIZE_T size, shader_stage stage,
                   shader_container& container) {
    // The stage is compared only once parsing has succeeded, so valid pixel shader bytecode given
    // to create_vertex_shader ends in E_INVALIDARG just as unreadable bytes do.
    if (FAILED(read_shader_container(bytecode, size, container)) || container.stage != stage) {
        return E_INVALIDARG;
    }
    return S_OK;
}

bool compatible(format_component component, D3D_REGISTER_COMPONENT_TYPE input) {
    switch (input) {
    case D3D_REGISTER_COMPONENT_FLOAT32: return component == format_component::floating;
    case D3D_REGISTER_COMPONENT_SINT32: return component == format_component::signed_integer;
    case D3D_REGISTER_COMPONENT_UINT32: return component == format_component::unsigned_integer;
    // A component type outside the three above counts as a match, so no warning is raised for it.
    default: return true;
    }
}

// Resolves D3D11_APPEND_ALIGNED_ELEMENT against the slot's running offset.
bool read_elements(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                   std::vector<layout_element>& result) {
    // One running offset per slot, so elements of different slots may be interleaved in the
    // description without disturbing each other.
    UINT next_offset[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < count; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
        const dxgi_format_info* info = find_format_info(e.Format);
        // The slot is checked before it indexes next_offset below, and a known format is needed
        // both for its size here and for the lookup in create_input_layout.
        if (e.SemanticName == nullptr || info == nullptr || is_typeless(e.Format) ||
            info->block_compressed || e.InputSlot >= D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT ||
            e.InputSlotClass > D3D11_INPUT_PER_INSTANCE_DATA) {
            return false;
        }
        const UINT offset =
            e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? next_offset[e.InputSlot]
                                                                : e.AlignedByteOffset;
        // An explicit offset moves the running one too: a 4-byte element placed at 16 makes the
        // next appended element of that slot start at 20. Two appended 12-byte elements at the
        // start of a slot land at 0 and 12.
        next_offset[e.InputSlot] = offset + info->bytes;
        result.push_back({upper_case(e.SemanticName), e.SemanticIndex, e.Format, e.InputSlot,
                          offset, e.InputSlotClass, e.InstanceDataStepRate});
    }
    return true;
}

} // namespace

const layout_element* find_element(const std::vector<layout_element>& elements,
                                   const std::string& semantic, UINT index) {
    for (const auto& element : elements) {
        // The comparison is exact, so both sides must already be upper case. With duplicates the
        // first element wins.
        if (element.index == index && element.semantic == semantic) return &element;
    }
    return nullptr;
}

bool input_layout::has(const std::string& semantic, UINT index) const {
    return find_element(m_elements, semantic, index) != nullptr;
}

std::string upper_case(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char above 0x7F can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool is_generated_input(const shader_signature_element& input) {
    return input.system_value == D3D_NAME_VERTEX_ID || input.system_value == D3D_NAME_INSTANCE_ID;
}

HRESULT create_vertex_shader(std::shared_ptr<device_state> state, const void* bytecode,
                             SIZE_T size, ID3D11VertexShader** result) {
    if (result != nullptr) *result = nullptr;
    shader_container container;
    if (FAILED(read_stage(bytecode, size, shader_stage::vertex, container))) return E_INVALIDARG;
    // Decided after the bytecode check, so a null out-pointer still tells good bytecode (S_FALSE)
    // from bad (E_INVALIDARG).
    if (result == nullptr) return S_FALSE;
    *result = new vertex_shader(std::move(state), std::move(container));
    return S_OK;
}

HRESULT create_pixel_shader(std::shared_ptr<device_state> state, const void* bytecode,
                            SIZE_T size, ID3D11PixelShader** result) {
    if (result != nullptr) *result = nullptr;
    shader_container container;
    if (FAILED(read_stage(bytecode, size, shader_stage::pixel, container))) return E_INVALIDARG;
    if (result == nullptr) return S_FALSE;
    *result = new pixel_shader(std::move(state), std::move(container));
    return S_OK;
}

HRESULT create_input_layout(std::shared_ptr<device_state> state,
                            const D3D11_INPUT_ELEMENT_DESC* elements, UINT count,
                            const void* bytecode, SIZE_T size, ID3D11InputLayout** result) {
    if (result != nullptr) *result = nullptr;
    // A null array is accepted with a count of 0, where read_elements never touches it.
    if (count > max_layout_elements || (count > 0 && elements == nullptr)) return E_INVALIDARG;
    shader_container container;
    if (FAILED(read_stage(bytecode, size, shader_stage::vertex, container))) return E_INVALIDARG;
    std::vector<layout_element> read;
    if (!read_elements(elements, count, read)) return E_INVALIDARG;
    for (const auto& input : container.inputs) {
        // Vertex and instance numbers come from no buffer, so the layout need not supply them.
        if (is_generated_input(input)) continue;
        const std::string semantic = upper_case(input.semantic);
        const layout_element* element = find_element(read, semantic, input.index);
        // Only a missing element refuses the layout; elements that the shader does not declare are
        // accepted and kept.
        if (element == nullptr) return E_INVALIDARG;
        // The runtime takes a mismatch; only the debug layer mentions it.
        if (state->debug() &&
            !compatible(find_format_info(element->format)->component, input.component_type)) {
            state->report(D3D11_MESSAGE_SEVERITY_WARNING, "CREATEINPUTLAYOUT_TYPE_MISMATCH",
                          "CreateInputLayout: the format of element " + semantic +
                              " does not match the shader's component type");
        }
    }
    if (result == nullptr) return S_FALSE;
    *result = new input_layout(std::move(state), std::move(read));
    return S_OK;
}

} // namespace win32::d3d11
