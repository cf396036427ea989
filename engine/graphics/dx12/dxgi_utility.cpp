/*
 * Obtains a DXGI factory, an adapter and the output to display on. select_output ranks an
 * adapter's outputs through comes_first, and desktop_aspect_ratio can then measure the chosen
 * one's monitor. Failed DXGI calls throw, except in output enumeration, where a failure ends the
 * list.
 */
#include "engine/graphics/dx12/dxgi_utility.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/graphics/dx12/dx12_error.h"
#include "platform/monitors.h"
#include "platform/window_constants.h"

namespace vyre::graphics::dx12 {

namespace {

using namespace win32;

constexpr char error_file[] = "dxgi_utility";

bool is_primary(const DXGI_OUTPUT_DESC& desc) {
    MONITORINFOEXW info;
    // GetMonitorInfoW reads cbSize to tell which structure it was given, so it must be set first;
    // a failed query counts as not primary.
    info.cbSize = sizeof(MONITORINFOEXW);
    return GetMonitorInfoW(desc.Monitor, &info) != FALSE && info.dwFlags == MONITORINFOF_PRIMARY;
}

// The primary monitor's output first, then outputs attached to the desktop.
bool comes_first(const com_ptr<IDXGIOutput>& lhs, const com_ptr<IDXGIOutput>& rhs) {
    DXGI_OUTPUT_DESC lhs_desc{};
    DXGI_OUTPUT_DESC rhs_desc{};
    VYRE_DX12_CHECK(lhs->GetDesc(&lhs_desc), "lhs->GetDesc(&lhs_desc)");
    VYRE_DX12_CHECK(rhs->GetDesc(&rhs_desc), "rhs->GetDesc(&rhs_desc)");
    const bool lhs_primary = is_primary(lhs_desc);
    const bool rhs_primary = is_primary(rhs_desc);
    // From here on, outputs equal on both tests return false either way round, as std::sort
    // requires of ties.
    if (lhs_primary != rhs_primary) return lhs_primary;
    return lhs_desc.AttachedToDesktop == 1 && rhs_desc.AttachedToDesktop != 1;
}

} // namespace

com_ptr<IDXGIFactory4> create_factory() {
    com_ptr<IDXGIFactory4> factory;
    VYRE_DX12_CHECK(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.receive())),
                    "CreateDXGIFactory2(0, IID_PPV_ARGS(factory.receive()))");
    return factory;
}

com_ptr<IDXGIAdapter1> get_adapter(IDXGIFactory1* factory) {
    com_ptr<IDXGIAdapter1> adapter_1;
    VYRE_DX12_CHECK(factory->EnumAdapters1(0, adapter_1.receive()), "factory->EnumAdapters1(0, adapter_1.receive())");
    return adapter_1;
}

// Ignores its argument and asks a factory of its own, so a null pointer does no harm.
com_ptr<IDXGIAdapter> get_warp_adapter(IDXGIFactory4*) {
    const com_ptr<IDXGIFactory4> local_factory = create_factory();
    com_ptr<IDXGIAdapter> warp_adapter;
    VYRE_DX12_CHECK(local_factory->EnumWarpAdapter(IID_PPV_ARGS(warp_adapter.receive())),
                    "local_factory->EnumWarpAdapter(IID_PPV_ARGS(warp_adapter.receive()))");
    return warp_adapter;
}

com_ptr<IDXGIOutput> select_output(IDXGIAdapter* adapter) {
    // Held while sorted: a comparison that throws leaves every output released.
    std::vector<com_ptr<IDXGIOutput>> outputs;
    outputs.reserve(8);
    for (UINT i = 0;; ++i) {
        com_ptr<IDXGIOutput> output;
        // EnumOutputs reports the end of the list with an error code, so no result but S_OK
        // continues the loop.
        if (adapter->EnumOutputs(i, output.receive()) != S_OK || !output) break;
        outputs.push_back(std::move(output));
    }
    std::sort(outputs.begin(), outputs.end(), comes_first);
    // An adapter without outputs gives a null pointer, which callers must check for.
    return outputs.empty() ? com_ptr<IDXGIOutput>() : outputs.front();
}

math::vector<int, 2> desktop_aspect_ratio(IDXGIOutput* output) {
    DXGI_OUTPUT_DESC output_desc{};
    VYRE_DX12_CHECK(output->GetDesc(&output_desc), "output->GetDesc(&output_desc)");
    MONITORINFOEXW info;
    info.cbSize = sizeof(MONITORINFOEXW);
    if (GetMonitorInfoW(output_desc.Monitor, &info) == FALSE) return {1, 1};
    // The ratio is the full size, not reduced: a monitor spanning -1920 to 0 across and 0 to 1080
    // down gives {1920, 1080}.
    return {std::abs(info.rcMonitor.right - info.rcMonitor.left), std::abs(info.rcMonitor.bottom - info.rcMonitor.top)};
}

} // namespace vyre::graphics::dx12
