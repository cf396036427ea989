/*
 * Holds the list of monitors and answers queries about position, size and mode from it. The list
 * is filled on first use, from the server's screen or a default size, and set_virtual_monitors can
 * replace it. A monitor handle is the address of a monitor_object and is looked up in the list
 * before GetMonitorInfoW reads through it. The list is used under window_lock(); enumeration
 * callbacks and window procedures run after these functions release their hold on it, working from
 * copies.
 */
#include "platform/monitors.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <mutex>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_state.h"

namespace win32 {

struct monitor_object {
    virtual_monitor description;
    std::wstring device;
};

namespace {

// Guarded by the window lock, which the rectangles of windows need at the same time.
struct monitor_table {
    bool filled = false;
    std::vector<std::unique_ptr<monitor_object>> monitors;
    // Replaced monitors stay allocated, so a stale handle never aliases a new monitor.
    std::vector<std::unique_ptr<monitor_object>> retired;
};

monitor_table& table() {
    static monitor_table instance;
    return instance;
}

// Callers hold the window lock. New objects are made even for unchanged descriptions, so every
// handle given out before stops being known. Device names follow the position in the list, counted
// from 1: the first is \\.\DISPLAY1.
void replace(monitor_table& t, std::vector<virtual_monitor> monitors) {
    for (auto& old : t.monitors) {
        t.retired.push_back(std::move(old));
    }
    t.monitors.clear();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        auto monitor = std::make_unique<monitor_object>();
        monitor->description = monitors[i];
        monitor->device = L"\\\\.\\DISPLAY" + std::to_wstring(i + 1);
        t.monitors.push_back(std::move(monitor));
    }
    t.filled = true;
}

// One primary monitor, the size of the server's screen when there is a server. The fields not set
// here keep the defaults of virtual_monitor.
std::vector<virtual_monitor> default_monitors() {
    virtual_monitor monitor;
    monitor.primary = true;
    if (detail::window_backend* server = detail::backend()) {
        monitor.rect = server->screen();
    } else {
        monitor.rect = {0, 0, 1920, 1080};
    }
    return {monitor};
}

// The table, filled on first use; callers hold its lock.
monitor_table& filled_table() {
    monitor_table& t = table();
    if (!t.filled) {
        replace(t, default_monitors());
    }
    return t;
}

// When no monitor is marked primary the first one stands in, so the result is null only for an
// empty list.
monitor_object* primary(monitor_table& t) {
    for (auto& monitor : t.monitors) {
        if (monitor->description.primary) {
            return monitor.get();
        }
    }
    return t.monitors.empty() ? nullptr : t.monitors.front().get();
}

// Compares addresses without reading through the handle, so a stale or made-up one simply gives
// null.
monitor_object* known(monitor_table& t, HMONITOR monitor) {
    for (auto& candidate : t.monitors) {
        if (candidate.get() == monitor) {
            return candidate.get();
        }
    }
    return nullptr;
}

// The shared area in pixels. For {0, 0, 100, 100} and {50, 20, 200, 200}, w is 50 and h is 80,
// giving 4000. Both sides are tested because two negative ones would multiply to a positive area;
// rectangles that only touch give 0.
long long overlap(const RECT& a, const RECT& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The squared gap between the rectangles, enough for comparing without a root. An axis on which
// they overlap adds 0; gaps of 30 across and 40 down give 2500.
long long distance(const RECT& a, const RECT& b) {
    const long long dx = std::max({0L, static_cast<long>(b.left - a.right),
                                   static_cast<long>(a.left - b.right)});
    const long long dy = std::max({0L, static_cast<long>(b.top - a.bottom),
                                   static_cast<long>(a.top - b.bottom)});
    return dx * dx + dy * dy;
}

// Callers hold the window lock. The largest overlap wins whatever the flags say, and the earlier
// monitor keeps a tie. The flags matter only when nothing overlaps; a value other than the null
// and primary ones goes on to the distance search.
monitor_object* nearest(monitor_table& t, const RECT& rect, DWORD flags) {
    monitor_object* best = nullptr;
    long long best_overlap = 0;
    for (auto& monitor : t.monitors) {
        const long long area = overlap(rect, monitor->description.rect);
        if (area > best_overlap) {
            best_overlap = area;
            best = monitor.get();
        }
    }
    if (best != nullptr || flags == MONITOR_DEFAULTTONULL) {
        return best;
    }
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        return primary(t);
    }
    // Distances are never negative, so -1 marks that no monitor has been measured yet and the
    // first one is always taken.
    long long best_distance = -1;
    for (auto& monitor : t.monitors) {
        const long long d = distance(rect, monitor->description.rect);
        if (best_distance < 0 || d < best_distance) {
            best_distance = d;
            best = monitor.get();
        }
    }
    return best;
}

bool same_device(const std::wstring& a, const wchar_t* b) {
    std::wstring lowered(b);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    std::wstring own = a;
    std::transform(own.begin(), own.end(), own.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return own == lowered;
}

// The target must have room for CCHDEVICENAME characters. A longer name is cut so that the
// terminating zero still fits.
void copy_name(wchar_t* target, const std::wstring& name) {
    const std::size_t count = std::min<std::size_t>(name.size(), CCHDEVICENAME - 1);
    std::copy_n(name.begin(), count, target);
    target[count] = L'\0';
}

} // namespace

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
    RECT rect;
    if (GetWindowRect(window, &rect) == FALSE) {
        // Like Windows, an unknown window is a point nowhere: the default decides.
        rect = {-0x40000000, -0x40000000, -0x40000000, -0x40000000};
    }
    return MonitorFromRect(&rect, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard guard(detail::window_lock());
    // An empty rectangle still has a place: widen it by one pixel.
    RECT probe = *rect;
    // {10, 10, 10, 10} becomes {10, 10, 11, 11}, which can overlap a monitor by one pixel. An
    // inverted side is treated the same way: left 10 with right 5 gives right 11.
    probe.right = std::max(probe.right, probe.left + 1);
    probe.bottom = std::max(probe.bottom, probe.top + 1);
    return nearest(filled_table(), probe, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    // Right and bottom edges are exclusive, so a point on a shared border belongs to one monitor
    // only. With monitors at 0 to 1920 and 1920 to 3840, x = 1920 overlaps just the second.
    const RECT rect{point.x, point.y, point.x + 1, point.y + 1};
    return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
    // The caller sets cbSize beforehand to say which structure it passed; any other size is
    // refused before anything is written.
    if (info == nullptr ||
        (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(detail::window_lock());
    const monitor_object* found = known(filled_table(), monitor);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_MONITOR_HANDLE);
        return FALSE;
    }
    info->rcMonitor = found->description.rect;
    // No space is set aside for bars or panels, so the work area equals the whole monitor.
    info->rcWork = found->description.rect;
    info->dwFlags = found->description.primary ? MONITORINFOF_PRIMARY : 0;
    // The cast to the larger structure is valid only because cbSize says the caller supplied one;
    // the plain form has no room for the name.
    if (info->cbSize == sizeof(MONITORINFOEXW)) {
        copy_name(static_cast<MONITORINFOEXW*>(info)->szDevice, found->device);
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC context, const RECT* clip, MONITORENUMPROC callback, LPARAM data) {
    if (context != nullptr || clip != nullptr || callback == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Handles and rectangles are copied so that the callback runs without this lock and may even
    // replace the monitors. The handles left in the copy still point at allocated objects then,
    // because replaced monitors are retired and not freed.
    std::vector<std::pair<HMONITOR, RECT>> monitors;
    {
        std::lock_guard guard(detail::window_lock());
        for (auto& monitor : filled_table().monitors) {
            monitors.emplace_back(monitor.get(), monitor->description.rect);
        }
    }
    for (auto& [monitor, rect] : monitors) {
        if (callback(monitor, nullptr, &rect, data) == FALSE) {
            break;
        }
    }
    return TRUE;
}

BOOL EnumDisplaySettingsW(const wchar_t* device_name, DWORD mode, DEVMODEW* settings) {
    if (faults::take("EnumDisplaySettingsW")) return FALSE;
    if (settings == nullptr || settings->dmSize != sizeof(DEVMODEW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A monitor has a single mode, given for the current and registry settings and for index 0. A
    // caller counting up from 0 gets one result and then FALSE at index 1, with no error set here.
    if (mode != ENUM_CURRENT_SETTINGS && mode != ENUM_REGISTRY_SETTINGS && mode != 0) {
        return FALSE;
    }
    std::lock_guard guard(detail::window_lock());
    monitor_table& filled = filled_table();
    monitor_object* found = nullptr;
    if (device_name == nullptr) {
        found = primary(filled);
    } else {
        // The names are numbered by position, so at most one monitor matches and the loop need not
        // stop early.
        for (auto& monitor : filled.monitors) {
            if (same_device(monitor->device, device_name)) {
                found = monitor.get();
            }
        }
    }
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    copy_name(settings->dmDeviceName, found->device);
    settings->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    settings->dmBitsPerPel = found->description.bits_per_pixel;
    settings->dmPelsWidth = static_cast<DWORD>(detail::width_of(found->description.rect));
    settings->dmPelsHeight = static_cast<DWORD>(detail::height_of(found->description.rect));
    settings->dmDisplayFrequency = found->description.frequency;
    return TRUE;
}

void set_virtual_monitors(std::vector<virtual_monitor> monitors) {
    std::lock_guard guard(detail::window_lock());
    // Takes the table as it is, since filling it with defaults just before replacing them would be
    // wasted work. An empty list brings the defaults back, asking the server for its screen again.
    auto& t = table();
    if (monitors.empty()) {
        replace(t, default_monitors());
    } else {
        replace(t, std::move(monitors));
    }
}

namespace detail {

RECT primary_monitor_rect() {
    std::lock_guard guard(detail::window_lock());
    const monitor_object* found = primary(filled_table());
    return found != nullptr ? found->description.rect : RECT{};
}

// The rectangle is not widened here as in MonitorFromRect. An empty one inside a monitor has
// overlap 0 but also distance 0, so the distance search still finds that monitor.
RECT nearest_monitor_rect(const RECT& rect) {
    std::lock_guard guard(detail::window_lock());
    const monitor_object* found = nearest(filled_table(), rect, MONITOR_DEFAULTTONEAREST);
    return found != nullptr ? found->description.rect : RECT{};
}

// Updates the primary monitor, then tells every live window. A size equal to the present one
// returns early, so a repeated report sends no messages.
void display_resized(int width, int height) {
    {
        std::lock_guard guard(detail::window_lock());
        monitor_object* found = primary(filled_table());
        if (found == nullptr || (width_of(found->description.rect) == width &&
                                 height_of(found->description.rect) == height)) {
            return;
        }
        // The object is changed in place, so handles to the primary monitor stay valid. Its origin
        // moves to 0, 0 and the other monitors keep their rectangles.
        found->description.rect = {0, 0, width, height};
    }
    std::vector<HWND> windows;
    {
        // Only handles are gathered under the lock. The procedures called below may create or
        // destroy windows, which would disturb a walk over the live table.
        std::lock_guard guard(window_lock());
        for (const auto& [handle, record] : state().windows) {
            if (record->alive) {
                windows.push_back(handle);
            }
        }
    }
    for (HWND window : windows) {
        // lParam packs the width in the low word and the height in the high word: 1920 by 1080
        // gives 0x04380780.
        call_procedure(window, WM_DISPLAYCHANGE, 32,
                       MAKELPARAM(static_cast<unsigned>(width), static_cast<unsigned>(height)));
    }
}

} // namespace detail

} // namespace win32
