/*
 * Translates the engine's vertex elements one by one, in their order, into the native array that
 * pipeline creation reads, with both constructors ending in the same loop.
 */
#include "engine/graphics/dx12/dx12_input_layout.h"

namespace vyre::graphics::dx12 {

dx12_input_layout::dx12_input_layout(const input_layout_desc& desc)
    : dx12_input_layout(desc.elements.data(), desc.elements.size()) {}

dx12_input_layout::dx12_input_layout(const input_element_desc* elements, std::size_t count) {
    m_elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const input_element_desc& element = elements[i];
        m_elements.push_back({element.semantic_name.c_str(), element.semantic_index, element.format, element.input_slot,
                              element.aligned_byte_offset,
                              element.per_instance != 0 ? win32::D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA
                                                        : win32::D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA,
                              element.instance_step_rate});
    }
    // Taken only after the last push_back, because it points into m_elements' storage; an empty
    // layout becomes a null pointer with count 0.
    m_native = {m_elements.empty() ? nullptr : m_elements.data(), static_cast<win32::UINT>(m_elements.size())};
}

} // namespace vyre::graphics::dx12
