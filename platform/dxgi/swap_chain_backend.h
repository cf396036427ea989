#pragma once
// How a swap chain gets its back buffers from the device it was made for: devices answer
// QueryInterface for this platform-internal interface. The Direct3D 11 device implements
// it, and so does any other device kind that presents through DXGI.
#include <functional>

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
    // Command queues present in their timeline's order and need the flip model; a device's
    // presents take effect at once.
    virtual bool presents_on_queue() { return false; }
    // Queues a present of `buffer`; `done` runs when the timeline reaches it (at once for a
    // device), after the buffer's state was checked.
    virtual void queue_present(IUnknown* buffer, std::function<void()> done) {
        (void)buffer;
        done();
    }
};

} // namespace win32
