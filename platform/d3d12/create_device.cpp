/*
 * Entry points that create the debug interface and the device and serialise root signatures, plus
 * the process-wide settings they read. Each entry point first asks failed() whether a test armed a
 * failure, before looking at its arguments. Settings are copied under g_runtime_mutex when a
 * device is created, so later changes to them do not alter the options that device was built with.
 */
#include <mutex>
#include <string>

#include "platform/d3d12/device.h"
#include "platform/d3d12/root_signature.h"
#include "platform/d3d12/runtime.h"
#include "platform/dxgi/dxgi_api.h"
#include "platform/errors.h"
#include "platform/faults.h"

namespace win32 {

namespace {

std::mutex g_runtime_mutex;
d3d12::runtime_options g_runtime;
bool g_debug_layer = false;

class debug_interface final : public com_object<ID3D12Debug> {
public:
    void EnableDebugLayer() override { d3d12::enable_debug_layer(true); }
};

// The armed failure of `call`, as the code the test gave.
bool failed(const char* call, HRESULT& result) {
    if (!faults::take(call)) return false;
    // Read straight after take, before another call can change the last error.
    result = static_cast<HRESULT>(GetLastError());
    return true;
}

} // namespace

namespace d3d12 {

runtime_options current_runtime() {
    std::lock_guard lock(g_runtime_mutex);
    return g_runtime;
}

void set_runtime(const runtime_options& options) {
    std::lock_guard lock(g_runtime_mutex);
    g_runtime = options;
}

bool debug_layer_enabled() {
    std::lock_guard lock(g_runtime_mutex);
    return g_debug_layer;
}

void enable_debug_layer(bool on) {
    std::lock_guard lock(g_runtime_mutex);
    g_debug_layer = on;
}

} // namespace d3d12

HRESULT D3D12GetDebugInterface(REFIID riid, void** debug) {
    HRESULT result = S_OK;
    if (failed("D3D12GetDebugInterface", result)) return result;
    if (debug == nullptr) return E_POINTER;
    auto* made = new debug_interface;
    result = made->QueryInterface(riid, debug);
    // Drops the creation reference: the caller's reference from QueryInterface remains, or the
    // object is freed when riid was not served.
    made->Release();
    return result;
}

HRESULT D3D12CreateDevice(IUnknown* adapter, D3D_FEATURE_LEVEL minimum_level, REFIID riid, void** created) {
    HRESULT result = S_OK;
    if (failed("D3D12CreateDevice", result)) return result;
    const d3d12::runtime_options options = d3d12::current_runtime();
    // Tested before the null check on created, so an unsupported level wins. With max_level at
    // 11_1, asking for 12_0 fails and 11_0 passes.
    if (minimum_level < D3D_FEATURE_LEVEL_11_0 || minimum_level > options.max_level) return DXGI_ERROR_UNSUPPORTED;
    // The debug layer overrides the configured level.
    const d3d12::validation_level level =
        d3d12::debug_layer_enabled() ? d3d12::validation_level::full : options.level;
    auto state = std::make_shared<d3d12::device_state>(level, options.mode, com_ptr<IUnknown>(adapter));
    // Must come before the next line, which moves state away.
    state->sink().set_throw(options.throw_on_message);
    auto* made = new d3d12::device(std::move(state));
    // A null created only asks whether a device could be made: it is built, released and answered
    // with S_FALSE.
    if (created == nullptr) {
        made->Release();
        return S_FALSE;
    }
    result = made->QueryInterface(riid, created);
    made->Release();
    return result;
}

HRESULT D3D12SerializeRootSignature(const D3D12_ROOT_SIGNATURE_DESC* desc, D3D_ROOT_SIGNATURE_VERSION version,
                                    ID3DBlob** blob, ID3DBlob** errors) {
    HRESULT result = S_OK;
    if (failed("D3D12SerializeRootSignature", result)) return result;
    // Cleared first, so the caller finds null here unless a refusal below stores a text.
    if (errors != nullptr) *errors = nullptr;
    std::string reason;
    if (desc == nullptr || blob == nullptr) {
        reason = "no description or no blob";
    } else if (version != D3D_ROOT_SIGNATURE_VERSION_1) {
        reason = "only version 1 is served";
    } else {
        reason = d3d12::root_signature_refusal(*desc);
    }
    // An empty reason means the description was accepted. On refusal *blob is left untouched;
    // detach hands the text blob's reference to the caller.
    if (!reason.empty()) {
        if (errors != nullptr) *errors = make_text_blob("D3D12SerializeRootSignature: " + reason).detach();
        return E_INVALIDARG;
    }
    *blob = make_blob(d3d12::serialise_root_signature(*desc)).detach();
    return S_OK;
}

} // namespace win32
