#pragma once
// An input layout on Direct3D 11: the native layout, or none for programs without vertex
// inputs (the full-screen triangle), which bind a null layout.
#include "engine/graphics/state_objects.h"
#include "platform/d3d11/d3d11_api.h"

namespace vyre::graphics::dx {

class dx_input_layout final : public input_layout {
public:
    explicit dx_input_layout(win32::com_ptr<win32::ID3D11InputLayout> native)
        : m_native(std::move(native)) {}
    win32::ID3D11InputLayout* native() const { return m_native.get(); }

private:
    win32::com_ptr<win32::ID3D11InputLayout> m_native;
};

} // namespace vyre::graphics::dx
