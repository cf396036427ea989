#pragma once
// The DXGI factory and its software adapters. An adapter holds its factory, so a device
// made on an adapter can tell which factory may make its swap chains.
#include "platform/dxgi/dxgi_api.h"

namespace win32::dxgi {

class factory;

class adapter final : public com_object<IDXGIAdapter1> {
public:
    adapter(factory& parent, UINT index, bool warp = false);

    HRESULT GetParent(REFIID riid, void** parent) override;
    HRESULT EnumOutputs(UINT index, IDXGIOutput** output) override;
    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override;
    HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc) override;

    const factory* parent() const;

private:
    com_ptr<IDXGIFactory4> m_parent;
    UINT m_index;
    bool m_warp;
};

class factory final : public com_object<IDXGIFactory4> {
public:
    explicit factory(UINT adapter_count) : m_adapter_count(adapter_count) {}

    HRESULT GetParent(REFIID riid, void** parent) override;
    HRESULT EnumAdapters(UINT index, IDXGIAdapter** result) override;
    HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc,
                            IDXGISwapChain** swap_chain) override;
    HRESULT EnumAdapters1(UINT index, IDXGIAdapter1** result) override;
    HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                   const DXGI_SWAP_CHAIN_FULLSCREEN_DESC* fullscreen,
                                   IDXGIOutput* restrict_to_output,
                                   IDXGISwapChain1** swap_chain) override;
    UINT GetCreationFlags() override { return 0; }
    HRESULT EnumAdapterByLuid(LUID luid, REFIID riid, void** result) override;
    HRESULT EnumWarpAdapter(REFIID riid, void** result) override;

private:
    UINT m_adapter_count;
};

// The adapter's own object, or null for an adapter of no factory of this layer.
const adapter* as_adapter(IDXGIAdapter* native);

} // namespace win32::dxgi
