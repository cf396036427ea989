#pragma once
// A swap chain over a window. Its back buffers come from the device it was made for
// (swap_chain_backend): one with the discard effect, the buffer count with the flip effects.
// Presents count and report occlusion; the full-screen state is recorded, no mode changes.
// Flip chains answer for IDXGISwapChain2 and 3: the back-buffer index, and with
// FRAME_LATENCY_WAITABLE_OBJECT a semaphore that each present's completion gives a count
// back to (a queue's presents complete when its timeline reaches them).
#include <chrono>
#include <memory>
#include <vector>

#include "platform/dxgi/dxgi_api.h"
#include "platform/dxgi/swap_chain_backend.h"

namespace win32::dxgi {

class swap_chain final : public com_object<IDXGISwapChain3> {
public:
    swap_chain(com_ptr<IDXGIFactory> parent, com_ptr<IUnknown> device,
               com_ptr<swap_chain_backend> backend, HWND window, const DXGI_SWAP_CHAIN_DESC1& desc,
               const DXGI_SWAP_CHAIN_FULLSCREEN_DESC& fullscreen);

    // Creates the back buffers; the chain is unusable when this fails.
    HRESULT create_buffers();
    unsigned presents() const { return m_presents; }

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetParent(REFIID riid, void** parent) override;
    HRESULT GetDevice(REFIID riid, void** device) override;
    HRESULT Present(UINT sync_interval, UINT flags) override;
    HRESULT GetBuffer(UINT index, REFIID riid, void** surface) override;
    HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) override;
    HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) override;
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override;
    HRESULT ResizeBuffers(UINT buffer_count, UINT width, UINT height, DXGI_FORMAT format,
                          UINT flags) override;
    HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override;
    HRESULT GetFullscreenDesc(DXGI_SWAP_CHAIN_FULLSCREEN_DESC* desc) override;
    HRESULT GetHwnd(HWND* window) override;
    HRESULT Present1(UINT sync_interval, UINT flags, const DXGI_PRESENT_PARAMETERS* parameters) override;
    HRESULT SetMaximumFrameLatency(UINT latency) override;
    HRESULT GetMaximumFrameLatency(UINT* latency) override;
    HANDLE GetFrameLatencyWaitableObject() override;
    UINT GetCurrentBackBufferIndex() override { return m_current; }

    // The waitable object's count (-1 without one), and taking every count (tests).
    LONG waitable_count() const;
    void drain_waitable();

private:
    bool occluded() const;
    bool is_flip() const;
    bool waitable() const;
    void make_waitable(UINT latency);
    bool buffers_in_use() const;
    void wait_for_vertical_blank();
    UINT exposed_buffers() const;

    com_ptr<IDXGIFactory> m_parent;
    com_ptr<IUnknown> m_device;
    com_ptr<swap_chain_backend> m_backend;
    HWND m_window;
    DXGI_SWAP_CHAIN_DESC1 m_desc;
    DXGI_SWAP_CHAIN_FULLSCREEN_DESC m_fullscreen;
    com_ptr<IDXGIOutput> m_target;
    std::vector<com_ptr<IUnknown>> m_buffers;
    UINT m_current = 0;
    unsigned m_presents = 0;
    UINT m_latency = 1;
    HANDLE m_waitable;
};

// Checks a chain description and the window the way CreateSwapChainForHwnd does; zero sizes
// take the window's client size. Chains on a command queue must use a flip effect.
HRESULT check_swap_chain(HWND window, DXGI_SWAP_CHAIN_DESC1& desc, bool on_queue = false);
// The device's back-buffer source, when the device was made on an adapter of `factory`; a
// command queue presents through any factory.
HRESULT backend_for(IUnknown* device, const IDXGIFactory* factory, com_ptr<swap_chain_backend>& backend);

} // namespace win32::dxgi
