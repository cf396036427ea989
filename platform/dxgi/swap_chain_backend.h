#pragma once
// How a swap chain gets its back buffers from the device it was made for: devices answer
// QueryInterface for this platform-internal interface. The Direct3D 11 device implements
// it, and so does any other device kind that presents through DXGI.
#include "platform/com.h"
#include "platform/dxgi/dxgi_api.h"

namespace win32 {

struct swap_chain_backend : IUnknown {
    WIN32_COM_INTERFACE(swap_chain_backend, IUnknown)
    // One back buffer of the description's size and format; *buffer receives the object
    // GetBuffer hands out, with the one reference the swap chain keeps.
    virtual HRESULT create_back_buffer(const DXGI_SWAP_CHAIN_DESC1& desc, IUnknown** buffer) = 0;
    // The adapter the device was made on; no reference is added.
    virtual IDXGIAdapter* adapter() = 0;
};

} // namespace win32
