#pragma once
// The DXGI factory with its adapters, enumerated once at creation; it makes the swap chains
// for windows.
#include <memory>
#include <vector>

#include "engine/graphics/dxgi/adapter.h"
#include "platform/dxgi/dxgi_api.h"

namespace vyre::dxgi {

class swap_chain;

class factory {
public:
    // Throws function_error "CreateDXGIFactory1" or "IDXGIFactory1::EnumAdapters1".
    factory();

    std::size_t adapter_count() const { return m_adapters.size(); }
    // Throws graphics_error for an index past the adapters.
    adapter& get_adapter(std::size_t index) const;
    win32::IDXGIFactory1* native() const { return m_native.get(); }

    // For the description's output window, on the device the chain presents for. Throws
    // create_swap_chain_status_occluded (the chain made is released) or function_error.
    std::shared_ptr<swap_chain> create_swap_chain(win32::IUnknown* device,
                                                  const win32::DXGI_SWAP_CHAIN_DESC& desc);

private:
    win32::com_ptr<win32::IDXGIFactory1> m_native;
    std::vector<std::unique_ptr<adapter>> m_adapters;
};

} // namespace vyre::dxgi
