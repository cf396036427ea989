#pragma once
// An engine input layout as Direct3D 12 pipeline creation takes it. The semantic names
// point into the description, which must outlive the layout; the native layer copies
// them when a pipeline state is made.
#include <cstddef>
#include <vector>

#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/state_objects.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

class dx12_input_layout : public input_layout {
public:
    explicit dx12_input_layout(const input_layout_desc& desc);
    dx12_input_layout(const input_element_desc* elements, std::size_t count);

    const std::vector<win32::D3D12_INPUT_ELEMENT_DESC>& elements() const { return m_elements; }
    const win32::D3D12_INPUT_LAYOUT_DESC& native() const { return m_native; }

private:
    std::vector<win32::D3D12_INPUT_ELEMENT_DESC> m_elements;
    win32::D3D12_INPUT_LAYOUT_DESC m_native{};
};

} // namespace vyre::graphics::dx12
