#include "engine/graphics/dxgi/output.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/graphics_error.h"
#include "platform/monitors.h"
#include "platform/window_constants.h"

namespace vyre::dxgi {
namespace {

std::int64_t distance(win32::UINT a, win32::UINT b) {
    return std::llabs(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

double refresh_of(const win32::DXGI_RATIONAL& rate) {
    return rate.Denominator == 0 ? 0.0 : static_cast<double>(rate.Numerator) / rate.Denominator;
}

} // namespace

output::output(win32::com_ptr<win32::IDXGIOutput> native) : m_native(std::move(native)) {
    const win32::HRESULT result = m_native->GetDesc(&m_desc);
    if (win32::FAILED(result)) throw function_error(result, "IDXGIOutput::GetDesc");
    m_monitor.cbSize = sizeof(win32::MONITORINFOEXW);
    win32::GetMonitorInfoW(m_desc.Monitor, &m_monitor);
}

bool output::is_primary() const { return (m_monitor.dwFlags & win32::MONITORINFOF_PRIMARY) != 0; }

win32::DXGI_MODE_DESC output::find_closest_display_mode(const win32::DXGI_MODE_DESC& requested) const {
    win32::UINT count = 0;
    win32::HRESULT result = m_native->GetDisplayModeList(requested.Format, 0, &count, nullptr);
    if (win32::FAILED(result)) throw function_error(result, "IDXGIOutput::GetDisplayModeList");
    std::vector<win32::DXGI_MODE_DESC> modes(count);
    if (count > 0) {
        result = m_native->GetDisplayModeList(requested.Format, 0, &count, modes.data());
        if (win32::FAILED(result)) throw function_error(result, "IDXGIOutput::GetDisplayModeList");
        modes.resize(count);
    }
    if (modes.empty()) {
        throw graphics::graphics_error("output: No display mode for requested format available.");
    }
    const win32::DXGI_MODE_DESC* best = &modes.front();
    const auto size_distance = [&](const win32::DXGI_MODE_DESC& m) {
        return distance(m.Width, requested.Width) + distance(m.Height, requested.Height);
    };
    const auto refresh_distance = [&](const win32::DXGI_MODE_DESC& m) {
        return std::abs(refresh_of(m.RefreshRate) - refresh_of(requested.RefreshRate));
    };
    for (const auto& mode : modes) {
        const auto size = size_distance(mode);
        const auto best_size = size_distance(*best);
        if (size < best_size || (size == best_size && refresh_distance(mode) < refresh_distance(*best))) {
            best = &mode;
        }
    }
    return *best;
}

} // namespace vyre::dxgi
