// D3D11CreateDevice and the runtime tests create devices on.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/d3d11/device.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {
namespace {

// Guards g_runtime, which set_runtime and runtime copy whole. The call counter is atomic and needs
// no lock.
std::mutex g_runtime_mutex;
d3d11_test::runtime_options g_runtime;
std::atomic<unsigned> g_create_calls{0};

// Used when the caller passes no levels. Level 11.1 is left out, so it is only ever given to a
// caller that asks for it by name.
constexpr D3D_FEATURE_LEVEL default_levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                                D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,
                                                D3D_FEATURE_LEVEL_9_2, D3D_FEATURE_LEVEL_9_1};

bool known_level(D3D_FEATURE_LEVEL level) {
    return std::find(std::begin(default_levels), std::end(default_levels), level) !=
               std::end(default_levels) ||
           level == D3D_FEATURE_LEVEL_11_1;
}

bool valid_driver(IDXGIAdapter* adapter, D3D_DRIVER_TYPE type) {
    // A given adapter already decides the device, so it goes only with the unknown type; without
    // one the caller must name a driver type.
    if (adapter != nullptr) return type == D3D_DRIVER_TYPE_UNKNOWN;
    return type == D3D_DRIVER_TYPE_HARDWARE || type == D3D_DRIVER_TYPE_REFERENCE ||
           type == D3D_DRIVER_TYPE_WARP;
}

// The level the runtime gives for the request, or the failure.
HRESULT choose_level(const D3D_FEATURE_LEVEL* levels, UINT count,
                     const d3d11_test::runtime_options& runtime, D3D_FEATURE_LEVEL& chosen) {
    // A count of zero selects the default list even if a pointer was passed. A null pointer with a
    // nonzero count is an error.
    if (count == 0) {
        levels = default_levels;
        count = static_cast<UINT>(std::size(default_levels));
    } else if (levels == nullptr) {
        return E_INVALIDARG;
    }
    // The whole list is checked before a level is picked, so one bad entry fails the request even
    // when an earlier one would have been accepted.
    for (UINT i = 0; i < count; ++i) {
        if (!known_level(levels[i])) return E_INVALIDARG;
        // The 11.0 runtime does not know this level at all.
        if (levels[i] == D3D_FEATURE_LEVEL_11_1 && !runtime.has_11_1) return E_INVALIDARG;
    }
    for (UINT i = 0; i < count; ++i) {
        // The caller's order decides, not the highest level. With a maximum of 10.0 the default
        // list skips 11.0 and 10.1 and gives 10.0, while a list of 9.3 then 11.0 gives 9.3 even
        // where 11.0 is available.
        if (levels[i] <= runtime.max_level) {
            chosen = levels[i];
            return S_OK;
        }
    }
    return DXGI_ERROR_UNSUPPORTED;
}

} // namespace

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver_type, void*, UINT flags,
                          const D3D_FEATURE_LEVEL* levels, UINT level_count, UINT sdk_version,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* level,
                          ID3D11DeviceContext** immediate_context) {
    // Counted before any check, so failed calls are included. Relaxed order is enough, as no other
    // data is published through the counter.
    g_create_calls.fetch_add(1, std::memory_order_relaxed);
    // The outputs are cleared before the first possible failure, so a caller never reads stale
    // pointers after an error.
    if (device != nullptr) *device = nullptr;
    if (level != nullptr) *level = 0;
    if (immediate_context != nullptr) *immediate_context = nullptr;
    if (faults::take("D3D11CreateDevice")) return static_cast<HRESULT>(GetLastError());
    if (sdk_version != D3D11_SDK_VERSION || !valid_driver(adapter, driver_type)) {
        return E_INVALIDARG;
    }
    // One copy serves the whole call, so a set_runtime on another thread can't change the options
    // between choosing the level and building the device.
    const d3d11_test::runtime_options runtime = d3d11_test::runtime();
    D3D_FEATURE_LEVEL chosen = 0;
    if (const HRESULT result = choose_level(levels, level_count, runtime, chosen); FAILED(result)) {
        return result;
    }
    if (level != nullptr) *level = chosen;
    // With no object requested, the call only answers which level would be given; S_FALSE says
    // that no device was made.
    if (device == nullptr && immediate_context == nullptr) return S_FALSE;
    com_ptr<IDXGIAdapter> used(adapter);
    if (!used) {
        // Without an adapter the runtime takes the first of a factory of its own.
        com_ptr<IDXGIFactory1> factory;
        if (const HRESULT result = CreateDXGIFactory1(IID_PPV_ARGS(factory.receive())); FAILED(result)) {
            return result;
        }
        // Any failure to get the first adapter is reported as unsupported, whereas a failure to
        // create the factory is passed on unchanged.
        if (const HRESULT result = factory->EnumAdapters(0, used.receive()); FAILED(result)) {
            return DXGI_ERROR_UNSUPPORTED;
        }
    }
    // The com_ptr adopts the reference the new device starts with instead of adding one.
    auto created = com_ptr<d3d11::device>::adopt(new d3d11::device(
        std::make_shared<d3d11::device_state>(runtime, chosen, flags), std::move(used)));
    // The context is fetched while the com_ptr still holds the device; detach below empties it and
    // passes that reference to the caller. If only the context was asked for, the reference is
    // released on return.
    if (immediate_context != nullptr) created->GetImmediateContext(immediate_context);
    if (device != nullptr) *device = created.detach();
    return S_OK;
}

namespace d3d11_test {

void set_runtime(const runtime_options& options) {
    std::lock_guard lock(g_runtime_mutex);
    g_runtime = options;
}

// Returns a copy made under the lock, so the caller can read it without holding the mutex.
runtime_options runtime() {
    std::lock_guard lock(g_runtime_mutex);
    return g_runtime;
}

// Resets the options only; the count of create calls keeps running, so tests should compare
// differences.
void reset_runtime() { set_runtime({}); }

unsigned create_device_calls() { return g_create_calls.load(std::memory_order_relaxed); }

} // namespace d3d11_test

} // namespace win32
