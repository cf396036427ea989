#include "engine/graphics/dxgi/swap_chain.h"

#include "engine/graphics/dxgi/dxgi_error.h"

namespace vyre::dxgi {

swap_chain::swap_chain(win32::com_ptr<win32::IDXGISwapChain> native)
    : m_native(std::move(native)), m_native1(m_native.as<win32::IDXGISwapChain1>()) {}

void swap_chain::present(win32::UINT sync_interval, win32::UINT flags) {
    const win32::DXGI_PRESENT_PARAMETERS parameters{};
    const win32::HRESULT result = m_native1 ? m_native1->Present1(sync_interval, flags, &parameters)
                                            : m_native->Present(sync_interval, flags);
    // Occlusion is a success code: a check for failure alone would take it for S_OK.
    if (result == win32::DXGI_STATUS_OCCLUDED) {
        m_occluded = true;
    } else if (win32::FAILED(result)) {
        throw function_error(result, "IDXGISwapChain::Present");
    } else if (result == win32::S_OK) {
        m_occluded = false;
    }
}

bool swap_chain::is_fullscreen() const {
    win32::BOOL fullscreen = win32::FALSE;
    const win32::HRESULT result = m_native->GetFullscreenState(&fullscreen, nullptr);
    if (win32::FAILED(result)) throw function_error(result, "IDXGISwapChain::GetFullscreenState");
    return fullscreen != win32::FALSE;
}

void swap_chain::resize_buffers() {
    const win32::HRESULT result = m_native->ResizeBuffers(0, 0, 0, win32::DXGI_FORMAT_UNKNOWN,
                                                          win32::DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH);
    if (win32::FAILED(result)) throw function_error(result, "IDXGISwapChain::ResizeBuffers");
}

} // namespace vyre::dxgi
