#include "engine/graphics/dxgi/factory.h"

#include <string>

#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/dxgi/swap_chain.h"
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

// DESC1 scaling is DXGI_SCALING, not the mode's DXGI_MODE_SCALING: the mode's goes to the
// full-screen description, and discard chains stretch.
std::shared_ptr<swap_chain> factory::create_swap_chain(win32::IUnknown* device,
                                                       const win32::DXGI_SWAP_CHAIN_DESC& desc) {
    win32::com_ptr<win32::IDXGISwapChain> created;
    win32::HRESULT result = win32::S_OK;
    if (const auto factory2 = m_native.as<win32::IDXGIFactory2>()) {
        const win32::DXGI_MODE_DESC& mode = desc.BufferDesc;
        const win32::DXGI_SWAP_CHAIN_DESC1 desc1{
            mode.Width,        mode.Height,      mode.Format,       win32::FALSE,
            desc.SampleDesc,   desc.BufferUsage, desc.BufferCount,  win32::DXGI_SCALING_STRETCH,
            desc.SwapEffect,   win32::DXGI_ALPHA_MODE_UNSPECIFIED, desc.Flags};
        const win32::DXGI_SWAP_CHAIN_FULLSCREEN_DESC fullscreen{mode.RefreshRate, mode.ScanlineOrdering,
                                                                mode.Scaling, desc.Windowed};
        win32::com_ptr<win32::IDXGISwapChain1> chain1;
        result = factory2->CreateSwapChainForHwnd(device, desc.OutputWindow, &desc1, &fullscreen,
                                                  nullptr, chain1.receive());
        created = win32::com_ptr<win32::IDXGISwapChain>(chain1.get());
    } else {
        win32::DXGI_SWAP_CHAIN_DESC copy = desc;
        result = m_native->CreateSwapChain(device, &copy, created.receive());
    }
    if (result == win32::DXGI_STATUS_OCCLUDED) {
        created.reset();
        throw create_swap_chain_status_occluded(result, "IDXGIFactory::CreateSwapChain");
    }
    if (win32::FAILED(result)) throw function_error(result, "IDXGIFactory::CreateSwapChain");
    return std::make_shared<swap_chain>(std::move(created));
}

} // namespace vyre::dxgi
