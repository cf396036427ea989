/*
 * Describes one monitor as a DXGI output by asking the window layer afresh on each call, so
 * nothing about size or refresh rate is cached. GetDisplayModeList builds its list through modes,
 * which takes its rate from refresh_rate. A monitor that can no longer be queried gives an error
 * from GetDesc, an empty mode list and the fallback rate.
 */
#include "platform/dxgi/output.h"

#include <algorithm>
#include <cwchar>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/monitors.h"
#include "platform/window_constants.h"

namespace win32::dxgi {
namespace {

constexpr UINT fallback_refresh = 60;

struct size {
    UINT width;
    UINT height;
};

constexpr size common_sizes[] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                                 {1280, 1024}, {1600, 900},  {1920, 1080}, {2560, 1440},
                                 {3840, 2160}};

// The LPARAM carries the address of monitor_list's local vector, which is valid because the
// enumeration finishes before that function returns. Returning TRUE keeps the enumeration going.
BOOL collect_monitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
    reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
    return TRUE;
}

// cbSize must be set before the call: it tells GetMonitorInfoW that the larger structure, with
// szDevice, is to be filled.
bool info_of(HMONITOR monitor, MONITORINFOEXW& info) {
    info.cbSize = sizeof(MONITORINFOEXW);
    return GetMonitorInfoW(monitor, &info) != FALSE;
}

} // namespace

std::vector<HMONITOR> monitor_list() {
    std::vector<HMONITOR> monitors;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

HRESULT output::GetParent(REFIID riid, void** parent) { return m_parent->QueryInterface(riid, parent); }

HRESULT output::GetDesc(DXGI_OUTPUT_DESC* desc) {
    // The fault is taken before the null check, so an armed failure is used up even by a call with
    // a null desc.
    if (faults::take("IDXGIOutput::GetDesc")) return static_cast<HRESULT>(GetLastError());
    if (desc == nullptr) return E_INVALIDARG;
    MONITORINFOEXW info;
    if (!info_of(m_monitor, info)) return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
    *desc = {};
    // Copies at most one character less than the array holds; the last element stays zero from the
    // clear above, so the name is terminated.
    std::wcsncpy(desc->DeviceName, info.szDevice, std::size(desc->DeviceName) - 1);
    desc->DesktopCoordinates = info.rcMonitor;
    desc->AttachedToDesktop = m_attached ? TRUE : FALSE;
    desc->Rotation = DXGI_MODE_ROTATION_IDENTITY;
    desc->Monitor = m_monitor;
    return S_OK;
}

UINT output::refresh_rate() const {
    MONITORINFOEXW info;
    DEVMODEW settings;
    settings.dmSize = sizeof(DEVMODEW);
    // The device name from info_of selects the display whose settings are read. A reported
    // frequency of 0 counts as unknown.
    if (!info_of(m_monitor, info) || !EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &settings) ||
        settings.dmDisplayFrequency == 0) {
        return fallback_refresh;
    }
    return settings.dmDisplayFrequency;
}

std::vector<DXGI_MODE_DESC> output::modes(DXGI_FORMAT format) const {
    MONITORINFOEXW info;
    if (format != DXGI_FORMAT_R8G8B8A8_UNORM || !info_of(m_monitor, info)) return {};
    const auto width = static_cast<UINT>(info.rcMonitor.right - info.rcMonitor.left);
    const auto height = static_cast<UINT>(info.rcMonitor.bottom - info.rcMonitor.top);
    const DXGI_RATIONAL refresh{refresh_rate(), 1};
    std::vector<DXGI_MODE_DESC> found;
    for (const size& s : common_sizes) {
        // The monitor's own size is skipped here because it is added after the loop, which keeps
        // it from appearing twice. A 1920x1080 monitor gets the six smaller sizes up to 1600x900,
        // then its own: seven modes.
        if (s.width <= width && s.height <= height && (s.width != width || s.height != height)) {
            found.push_back({s.width, s.height, refresh, format, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
                             DXGI_MODE_SCALING_UNSPECIFIED});
        }
    }
    found.push_back({width, height, refresh, format, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
                     DXGI_MODE_SCALING_UNSPECIFIED});
    // Ordered by width, then height: 1280x720 comes before 1280x1024.
    std::sort(found.begin(), found.end(), [](const DXGI_MODE_DESC& a, const DXGI_MODE_DESC& b) {
        return std::pair(a.Width, a.Height) < std::pair(b.Width, b.Height);
    });
    return found;
}

HRESULT output::GetDisplayModeList(DXGI_FORMAT format, UINT, UINT* count, DXGI_MODE_DESC* modes_out) {
    if (count == nullptr) return E_INVALIDARG;
    const std::vector<DXGI_MODE_DESC> all = modes(format);
    // Without an array the call only reports how many modes there are. An unsupported format gives
    // a count of 0 and S_OK.
    if (modes_out == nullptr) {
        *count = static_cast<UINT>(all.size());
        return S_OK;
    }
    // On entry *count is the array's capacity, on return the number written. With room for 3 of 7
    // modes, the first 3 are copied and DXGI_ERROR_MORE_DATA is returned.
    const auto written = std::min<std::size_t>(*count, all.size());
    std::copy_n(all.begin(), written, modes_out);
    const bool more = written < all.size();
    *count = static_cast<UINT>(written);
    return more ? DXGI_ERROR_MORE_DATA : S_OK;
}

} // namespace win32::dxgi
