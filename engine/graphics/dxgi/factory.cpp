#include "engine/graphics/dxgi/factory.h"

#include <string>

#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::dxgi {

factory::factory() {
    const win32::HRESULT created = win32::CreateDXGIFactory1(win32::IID_IDXGIFactory1,
                                                             reinterpret_cast<void**>(m_native.receive()));
    if (win32::FAILED(created)) throw function_error(created, "CreateDXGIFactory1");
    for (win32::UINT i = 0;; ++i) {
        win32::com_ptr<win32::IDXGIAdapter1> found;
        const win32::HRESULT result = m_native->EnumAdapters1(i, found.receive());
        if (result == win32::DXGI_ERROR_NOT_FOUND) break;
        if (win32::FAILED(result)) throw function_error(result, "IDXGIFactory1::EnumAdapters1");
        m_adapters.push_back(std::make_unique<adapter>(std::move(found)));
    }
}

adapter& factory::get_adapter(std::size_t index) const {
    if (index >= m_adapters.size()) {
        throw VYRE_GRAPHICS_ERROR("index < adapter_count()",
                                  "DXGI adapter " + std::to_string(index) + " does not exist");
    }
    return *m_adapters[index];
}

} // namespace vyre::dxgi
