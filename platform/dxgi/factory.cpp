/*
 * Builds the DXGI object tree: a factory makes adapters, adapters make outputs, and the factory
 * makes swap chains on a backend obtained from the caller's device. Adapters and outputs are
 * created anew at each request, so their identity lies in the LUID or monitor and not in the
 * pointer. Test knobs and armed faults steer the results, for instance how many adapters there are
 * or whether monitors are visible. Objects reach the caller either with their first reference
 * handed over or through QueryInterface.
 */
#include "platform/dxgi/factory.h"

#include <cwchar>
#include <vector>

#include "platform/dxgi/knobs.h"
#include "platform/dxgi/output.h"
#include "platform/dxgi/swap_chain.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// Starting at 1 keeps the LUID of adapter 0 from being all zero: index 0 gives {1, 0}.
LUID luid_of(UINT index) { return {index + 1, 0}; }
// The WARP adapter is an adapter of its own, outside the enumerated ones.
constexpr LUID warp_luid{0x57415250, 0};

HRESULT new_factory(REFIID riid, void** result) {
    if (result == nullptr) return E_INVALIDARG;
    *result = nullptr;
    // Both creation functions come through here, so a fault armed under this name also hits
    // CreateDXGIFactory2.
    if (faults::take("CreateDXGIFactory1")) return static_cast<HRESULT>(GetLastError());
    // adopt takes over the reference from new, and QueryInterface adds the caller's own. If riid
    // is not supported, the factory is released when `made` goes out of scope.
    auto made = com_ptr<IDXGIFactory4>::adopt(new dxgi::factory(dxgi::knobs().adapter_count.load()));
    return made->QueryInterface(riid, result);
}

} // namespace

namespace dxgi {

adapter::adapter(factory& parent, UINT index, bool warp) : m_parent(&parent), m_index(index), m_warp(warp) {}

HRESULT adapter::GetParent(REFIID riid, void** parent) { return m_parent->QueryInterface(riid, parent); }

HRESULT adapter::EnumOutputs(UINT index, IDXGIOutput** result) {
    if (result == nullptr) return E_INVALIDARG;
    *result = nullptr;
    if (faults::take("IDXGIAdapter::EnumOutputs")) return static_cast<HRESULT>(GetLastError());
    // The monitors are listed afresh at each call, so an index can mean another monitor once the
    // list changes. Hidden outputs make the list empty, and index 0 is already not found.
    const std::vector<HMONITOR> monitors = knobs().outputs_hidden ? std::vector<HMONITOR>{} : monitor_list();
    if (index >= monitors.size()) return DXGI_ERROR_NOT_FOUND;
    // Bit i of the mask detaches output i: a mask of 2 detaches output 1 only. The output is still
    // enumerated, just marked as not attached. Indices from 32 on have no bit and count as
    // attached; testing that first avoids an undefined shift.
    const bool attached = index >= 32 || (knobs().detached_outputs.load() & (1u << index)) == 0;
    *result = new output(com_ptr<IDXGIAdapter>(this), monitors[index], attached);
    return S_OK;
}

// The two descriptions are unrelated types, so the fields are copied one by one from GetDesc1, and
// only Flags is dropped. A field set there must also be copied here if it is to show up in both.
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

// Vendor and device numbers and memory sizes stay 0 from the clearing; only name, LUID and flags
// are filled in.
HRESULT adapter::GetDesc1(DXGI_ADAPTER_DESC1* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = {};
    if (m_warp) {
        std::swprintf(desc->Description, 128, L"Tessarin WARP adapter");
        desc->AdapterLuid = warp_luid;
    } else {
        std::swprintf(desc->Description, 128, L"Tessarin software adapter %u", m_index);
        desc->AdapterLuid = luid_of(m_index);
    }
    desc->Flags = DXGI_ADAPTER_FLAG_SOFTWARE;
    return S_OK;
}

// The downcast holds because the constructor accepts nothing but a dxgi::factory as parent.
const factory* adapter::parent() const { return static_cast<const factory*>(m_parent.get()); }

// The factory is the root of the tree, so there is no parent to give for any riid.
HRESULT factory::GetParent(REFIID, void** parent) {
    if (parent != nullptr) *parent = nullptr;
    return E_NOINTERFACE;
}

HRESULT factory::EnumAdapters(UINT index, IDXGIAdapter** result) {
    IDXGIAdapter1* found = nullptr;
    // An IDXGIAdapter1** cannot take the place of an IDXGIAdapter**, hence the local pointer. A
    // null result is passed on as null so that EnumAdapters1 rejects it.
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
        // Inverts luid_of by trying each index: {2, 0} finds adapter 1.
        if (luid_of(i).LowPart == luid.LowPart && luid.HighPart == 0) {
            auto found = com_ptr<IDXGIAdapter1>::adopt(new adapter(*this, i));
            return found->QueryInterface(riid, result);
        }
    }
    if (result != nullptr) *result = nullptr;
    return DXGI_ERROR_NOT_FOUND;
}

HRESULT factory::EnumWarpAdapter(REFIID riid, void** result) {
    auto found = com_ptr<IDXGIAdapter1>::adopt(new adapter(*this, 0, true));
    return found->QueryInterface(riid, result);
}

HRESULT factory::CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc,
                                 IDXGISwapChain** swap_chain) {
    if (swap_chain != nullptr) *swap_chain = nullptr;
    if (desc == nullptr || swap_chain == nullptr) return E_INVALIDARG;
    const DXGI_MODE_DESC& mode = desc->BufferDesc;
    // The older description is split in two: size, format and buffers go here, while refresh rate,
    // scan line order and mode scaling go to the full-screen part. The mode's scaling is a
    // different enumeration from DXGI_SCALING, which is fixed to stretch.
    const DXGI_SWAP_CHAIN_DESC1 desc1{mode.Width,       mode.Height,       mode.Format,
                                      FALSE,            desc->SampleDesc,  desc->BufferUsage,
                                      desc->BufferCount, DXGI_SCALING_STRETCH, desc->SwapEffect,
                                      DXGI_ALPHA_MODE_UNSPECIFIED, desc->Flags};
    const DXGI_SWAP_CHAIN_FULLSCREEN_DESC fullscreen{mode.RefreshRate, mode.ScanlineOrdering,
                                                     mode.Scaling, desc->Windowed};
    IDXGISwapChain1* created = nullptr;
    const HRESULT result = CreateSwapChainForHwnd(device, desc->OutputWindow, &desc1, &fullscreen,
                                                  nullptr, &created);
    *swap_chain = created;
    return result;
}

HRESULT factory::CreateSwapChainForHwnd(IUnknown* device, HWND window,
                                        const DXGI_SWAP_CHAIN_DESC1* desc,
                                        const DXGI_SWAP_CHAIN_FULLSCREEN_DESC* fullscreen,
                                        IDXGIOutput*, IDXGISwapChain1** swap_chain) {
    if (swap_chain != nullptr) *swap_chain = nullptr;
    if (desc == nullptr || swap_chain == nullptr) return E_INVALIDARG;
    com_ptr<swap_chain_backend> backend;
    // The backend comes first because the check below depends on whether it presents on a queue.
    if (const HRESULT result = backend_for(device, this, backend); FAILED(result)) return result;
    // The caller's description is const; the check gets a copy, and the chain is built from that
    // copy.
    DXGI_SWAP_CHAIN_DESC1 checked = *desc;
    if (const HRESULT result = check_swap_chain(window, checked, backend->presents_on_queue()); FAILED(result)) {
        return result;
    }
    DXGI_SWAP_CHAIN_FULLSCREEN_DESC state =
        fullscreen != nullptr ? *fullscreen : DXGI_SWAP_CHAIN_FULLSCREEN_DESC{{0, 1}, 0, 0, TRUE};
    // An occluded desktop cannot go full screen: the chain is made windowed, and says so.
    const bool occluded = !state.Windowed && knobs().create_occluded;
    if (occluded) state.Windowed = TRUE;
    auto made = com_ptr<dxgi::swap_chain>::adopt(new dxgi::swap_chain(
        com_ptr<IDXGIFactory>(this), com_ptr<IUnknown>(device), std::move(backend), window, checked,
        state));
    // On failure `made` drops the chain and *swap_chain remains null; only a chain with its
    // buffers is handed out.
    if (const HRESULT result = made->create_buffers(); FAILED(result)) return result;
    *swap_chain = made.detach();
    // The occluded status is a success code: the caller owns a valid chain and has to compare the
    // value to notice.
    return occluded ? DXGI_STATUS_OCCLUDED : S_OK;
}

// Unchecked downcast in two steps: a non-null `native` must be an adapter created by this layer.
const adapter* as_adapter(IDXGIAdapter* native) {
    return native != nullptr ? static_cast<const adapter*>(static_cast<IDXGIAdapter1*>(native)) : nullptr;
}

} // namespace dxgi

HRESULT CreateDXGIFactory1(REFIID riid, void** factory) { return new_factory(riid, factory); }

// The flags are ignored, so both entry points give the same kind of factory.
HRESULT CreateDXGIFactory2(UINT, REFIID riid, void** factory) { return new_factory(riid, factory); }


} // namespace win32
