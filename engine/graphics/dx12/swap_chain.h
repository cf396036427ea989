#pragma once
// The flip-model DXGI swap chain on the device's queue: four buffers, windowed or not by
// bit 0 of the presenter flags, waitable (frame latency 2) when windowed with bit 1. A
// present waits for nothing: when the waitable object is not signalled the frame is
// dropped.
#include "engine/core/math_vector.h"
#include "platform/d3d12/d3d12_api.h"
#include "platform/dxgi/dxgi_api.h"

namespace vyre::graphics::dx12 {

// Presenter flags.
inline constexpr int presenter_full_screen = 1;
inline constexpr int presenter_waitable = 2;

class swap_chain {
public:
    swap_chain(win32::ID3D12CommandQueue* command_queue, const math::vector<int, 2>& size, win32::HWND window,
               int flags);
    // Leaves a full-screen state that exists, and closes the waitable object.
    ~swap_chain();
    swap_chain(const swap_chain&) = delete;
    swap_chain& operator=(const swap_chain&) = delete;

    win32::com_ptr<win32::ID3D12Resource> buffer_at_index(unsigned index);
    // Anything but S_OK throws, DXGI_STATUS_OCCLUDED included.
    void present();
    void set_windowed();

    win32::IDXGISwapChain3* native() const { return m_swap_chain.get(); }
    const win32::HANDLE& waitable() const { return m_waitable; }

private:
    win32::com_ptr<win32::IDXGISwapChain3> m_swap_chain;
    win32::HANDLE m_waitable;
};

} // namespace vyre::graphics::dx12
