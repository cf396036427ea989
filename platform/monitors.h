#pragma once
// The monitor table. On a display there is one monitor, the screen at its present size
// (the root window's, which follows every change of the display's size). Headless there is
// one virtual 1920x1080 monitor at 32 bits and 60 Hz, unless a test gives a list. Every
// monitor is named "\\.\DISPLAYn" by its place in the table.
#include <string>
#include <vector>

#include "platform/window_types.h"

namespace win32 {

HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// cbSize must be sizeof(MONITORINFO) or sizeof(MONITORINFOEXW) (ERROR_INVALID_PARAMETER);
// the EX form also gets the device name. The work area is the whole monitor.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// Calls `callback` for each monitor in table order until it returns FALSE; the context and
// the clip rectangle must be null.
BOOL EnumDisplayMonitors(HDC context, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
// The present mode of the named monitor (null: the primary) for ENUM_CURRENT_SETTINGS,
// ENUM_REGISTRY_SETTINGS or mode 0, its only mode. dmSize must be sizeof(DEVMODEW). FALSE
// for an unknown device or a further mode, or when a test armed
// faults::fail_next("EnumDisplaySettingsW", code).
BOOL EnumDisplaySettingsW(const wchar_t* device_name, DWORD mode, DEVMODEW* settings);

struct virtual_monitor {
    RECT rect;
    bool primary = false;
    DWORD bits_per_pixel = 32;
    DWORD frequency = 60;
};
// Test seam: the monitor table, in the order EnumDisplayMonitors reports it. An empty list
// restores the default. Earlier handles stop naming a monitor.
void set_virtual_monitors(std::vector<virtual_monitor> monitors);

namespace detail {
RECT primary_monitor_rect();
// The rectangle of the monitor a window rectangle overlaps most (or lies nearest to).
RECT nearest_monitor_rect(const RECT& rect);
// The display's new size: the one monitor follows, and when it changed every live window
// gets WM_DISPLAYCHANGE(32, MAKELPARAM(width, height)).
void display_resized(int width, int height);
} // namespace detail

} // namespace win32
