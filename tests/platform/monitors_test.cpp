// The monitor table without a display: the virtual monitor, its settings and a test list.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/platform/recording_window.h"

namespace win32::testing {
namespace {

using monitors = headless_windows_test;

std::vector<LONG> corners(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST_F(monitors, one_virtual_primary_monitor_of_1920_by_1080) {
    recording_class windows;
    HWND window = windows.create();
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(monitor, nullptr);
    MONITORINFOEXW info;
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    EXPECT_EQ(corners(info.rcMonitor), (std::vector<LONG>{0, 0, 1920, 1080}));
    EXPECT_EQ(corners(info.rcWork), corners(info.rcMonitor));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_EQ(std::wstring(info.szDevice), L"\\\\.\\DISPLAY1");
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(corners(desktop), corners(info.rcMonitor));
}

TEST_F(monitors, info_sizes_other_than_the_layers_own_are_refused) {
    HMONITOR monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    for (DWORD size : {DWORD{0}, DWORD{104}, DWORD{sizeof(MONITORINFO) + 1}}) {
        MONITORINFOEXW info;
        info.cbSize = size;
        EXPECT_FALSE(GetMonitorInfoW(monitor, &info)) << size;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    MONITORINFO plain;
    plain.cbSize = sizeof plain;
    EXPECT_TRUE(GetMonitorInfoW(monitor, &plain));
    EXPECT_FALSE(GetMonitorInfoW(nullptr, &plain));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MONITOR_HANDLE);
}

TEST_F(monitors, display_settings_of_the_present_mode) {
    struct row {
        const wchar_t* device;
        DWORD mode;
        bool found;
    };
    const row rows[] = {
        {nullptr, ENUM_CURRENT_SETTINGS, true},
        {L"\\\\.\\display1", ENUM_CURRENT_SETTINGS, true},
        {L"\\\\.\\DISPLAY1", 0, true},
        {L"\\\\.\\DISPLAY1", 1, false},
        {L"\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, false},
    };
    for (const row& r : rows) {
        DEVMODEW settings;
        settings.dmSize = sizeof settings;
        EXPECT_EQ(EnumDisplaySettingsW(r.device, r.mode, &settings), r.found ? TRUE : FALSE);
        if (r.found) {
            EXPECT_EQ(settings.dmPelsWidth, 1920u);
            EXPECT_EQ(settings.dmPelsHeight, 1080u);
            EXPECT_EQ(settings.dmBitsPerPel, 32u);
            EXPECT_EQ(settings.dmDisplayFrequency, 60u);
        }
    }
    DEVMODEW wrong;
    wrong.dmSize = 1;
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &wrong));
}

BOOL collect(HMONITOR monitor, HDC, RECT*, LPARAM data) {
    reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
    return TRUE;
}

TEST_F(monitors, a_test_list_is_enumerated_in_order_and_windows_find_theirs) {
    virtual_monitor secondary;
    secondary.rect = {1920, 0, 3200, 1024};
    virtual_monitor primary;
    primary.rect = {0, 0, 1920, 1080};
    primary.primary = true;
    set_virtual_monitors({secondary, primary});
    std::vector<HMONITOR> found;
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&found)));
    ASSERT_EQ(found.size(), 2u);
    MONITORINFOEXW info;
    info.cbSize = sizeof info;
    GetMonitorInfoW(found[0], &info);
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_EQ(std::wstring(info.szDevice), L"\\\\.\\DISPLAY1");
    GetMonitorInfoW(found[1], &info);
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

    recording_class windows;
    HWND right = windows.create(2000, 100, 400, 300);
    EXPECT_EQ(MonitorFromWindow(right, MONITOR_DEFAULTTONEAREST), found[0]);
    HWND astray = windows.create(-5000, -5000, 100, 100);
    EXPECT_EQ(MonitorFromWindow(astray, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(astray, MONITOR_DEFAULTTOPRIMARY), found[1]);
    EXPECT_EQ(MonitorFromWindow(astray, MONITOR_DEFAULTTONEAREST), found[1]);
    set_virtual_monitors({});
    EXPECT_FALSE(GetMonitorInfoW(found[0], &info)) << "replaced monitors no longer answer";
}

} // namespace
} // namespace win32::testing
