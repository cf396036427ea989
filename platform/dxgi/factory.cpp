#include "platform/dxgi/factory.h"

#include <atomic>
#include <cwchar>

#include "platform/dxgi/test_api.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

std::atomic<unsigned> g_adapter_count{1};

LUID luid_of(UINT index) { return {index + 1, 0}; }

HRESULT new_factory(REFIID riid, void** result) {
    if (result == nullptr) return E_INVALIDARG;
    *result = nullptr;
    if (faults::take("CreateDXGIFactory1")) return static_cast<HRESULT>(GetLastError());
    auto made = com_ptr<IDXGIFactory4>::adopt(new dxgi::factory(g_adapter_count.load()));
    return made->QueryInterface(riid, result);
}

} // namespace

namespace dxgi {

adapter::adapter(factory& parent, UINT index) : m_parent(&parent), m_index(index) {}

HRESULT adapter::GetParent(REFIID riid, void** parent) { return m_parent->QueryInterface(riid, parent); }

HRESULT adapter::EnumOutputs(UINT, IDXGIOutput** output) {
    if (output == nullptr) return E_INVALIDARG;
    *output = nullptr;
    return DXGI_ERROR_NOT_FOUND;
}

HRESULT adapter::GetDesc(DXGI_ADAPTER_DESC* desc) {
    DXGI_ADAPTER_DESC1 full{};
    if (const HRESULT result = GetDesc1(&full); FAILED(result)) return result;
    std::wmemcpy(desc->Description, full.Description, 128);
    desc->VendorId = full.VendorId;
    desc->DeviceId = full.DeviceId;
    desc->SubSysId = full.SubSysId;
    desc->Revision = full.Revision;
    desc->DedicatedVideoMemory = full.DedicatedVideoMemory;
    desc->DedicatedSystemMemory = full.DedicatedSystemMemory;
    desc->SharedSystemMemory = full.SharedSystemMemory;
    desc->AdapterLuid = full.AdapterLuid;
    return S_OK;
}

HRESULT adapter::GetDesc1(DXGI_ADAPTER_DESC1* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = {};
    std::swprintf(desc->Description, 128, L"Tessarin software adapter %u", m_index);
    desc->AdapterLuid = luid_of(m_index);
    desc->Flags = DXGI_ADAPTER_FLAG_SOFTWARE;
    return S_OK;
}

const factory* adapter::parent() const { return static_cast<const factory*>(m_parent.get()); }

HRESULT factory::GetParent(REFIID, void** parent) {
    if (parent != nullptr) *parent = nullptr;
    return E_NOINTERFACE;
}

HRESULT factory::EnumAdapters(UINT index, IDXGIAdapter** result) {
    IDXGIAdapter1* found = nullptr;
    const HRESULT hr = EnumAdapters1(index, result != nullptr ? &found : nullptr);
    if (result != nullptr) *result = found;
    return hr;
}

HRESULT factory::EnumAdapters1(UINT index, IDXGIAdapter1** result) {
    if (result == nullptr) return E_INVALIDARG;
    *result = nullptr;
    if (index >= m_adapter_count) return DXGI_ERROR_NOT_FOUND;
    *result = new adapter(*this, index);
    return S_OK;
}

HRESULT factory::EnumAdapterByLuid(LUID luid, REFIID riid, void** result) {
    for (UINT i = 0; i < m_adapter_count; ++i) {
        if (luid_of(i).LowPart == luid.LowPart && luid.HighPart == 0) {
            auto found = com_ptr<IDXGIAdapter1>::adopt(new adapter(*this, i));
            return found->QueryInterface(riid, result);
        }
    }
    if (result != nullptr) *result = nullptr;
    return DXGI_ERROR_NOT_FOUND;
}

HRESULT factory::EnumWarpAdapter(REFIID riid, void** result) {
    return EnumAdapterByLuid(luid_of(0), riid, result);
}

HRESULT factory::CreateSwapChain(IUnknown*, DXGI_SWAP_CHAIN_DESC*, IDXGISwapChain** swap_chain) {
    if (swap_chain != nullptr) *swap_chain = nullptr;
    return DXGI_ERROR_UNSUPPORTED;
}

HRESULT factory::CreateSwapChainForHwnd(IUnknown*, HWND, const DXGI_SWAP_CHAIN_DESC1*,
                                        const DXGI_SWAP_CHAIN_FULLSCREEN_DESC*, IDXGIOutput*,
                                        IDXGISwapChain1** swap_chain) {
    if (swap_chain != nullptr) *swap_chain = nullptr;
    return DXGI_ERROR_UNSUPPORTED;
}

const adapter* as_adapter(IDXGIAdapter* native) {
    return native != nullptr ? static_cast<const adapter*>(static_cast<IDXGIAdapter1*>(native)) : nullptr;
}

} // namespace dxgi

HRESULT CreateDXGIFactory1(REFIID riid, void** factory) { return new_factory(riid, factory); }

HRESULT CreateDXGIFactory2(UINT, REFIID riid, void** factory) { return new_factory(riid, factory); }

namespace dxgi_test {

void set_adapter_count(unsigned count) { g_adapter_count = count; }
void reset() { g_adapter_count = 1; }

} // namespace dxgi_test

} // namespace win32
