#pragma once
// A swap chain with the occlusion its last present reported.
#include "platform/dxgi/dxgi_api.h"

namespace vyre::dxgi {

class swap_chain {
public:
    // Takes over the reference.
    explicit swap_chain(win32::com_ptr<win32::IDXGISwapChain> native);

    // Present1 when the chain has IDXGISwapChain1, else Present. DXGI_STATUS_OCCLUDED sets
    // the occluded flag, S_OK clears it; failures throw function_error
    // "IDXGISwapChain::Present".
    void present(win32::UINT sync_interval, win32::UINT flags);
    bool is_occluded() const { return m_occluded; }
    // GetFullscreenState without an output; throws function_error on failure.
    bool is_fullscreen() const;
    // Buffer count, size and format kept; throws function_error "IDXGISwapChain::ResizeBuffers".
    void resize_buffers();
    win32::IDXGISwapChain* native() const { return m_native.get(); }

private:
    win32::com_ptr<win32::IDXGISwapChain> m_native;
    win32::com_ptr<win32::IDXGISwapChain1> m_native1;
    bool m_occluded = false;
};

} // namespace vyre::dxgi
