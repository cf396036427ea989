#include "tests/platform/recording_window.h"

#include "platform/faults.h"

namespace win32::testing {
namespace {

recording_class* g_current = nullptr;

} // namespace

recording_class::recording_class(const wchar_t* name, UINT style) : m_name(name) {
    WNDCLASSEXW description;
    description.cbSize = sizeof description;
    description.style = style;
    description.lpfnWndProc = &recording_class::procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = name;
    m_atom = RegisterClassExW(&description);
    EXPECT_NE(m_atom, 0);
    g_current = this;
}

recording_class::~recording_class() {
    for (HWND window : m_windows) {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    UnregisterClassW(m_name, GetModuleHandleW(nullptr));
    g_current = nullptr;
}

HWND recording_class::create(int x, int y, int width, int height, DWORD style) {
    HWND window = CreateWindowExW(0, m_name, L"Test", style, x, y, width, height, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    m_windows.push_back(window);
    return window;
}

std::vector<recorded_message> recording_class::take() { return std::exchange(m_messages, {}); }

std::vector<UINT> recording_class::take_ids() {
    std::vector<UINT> ids;
    for (const auto& m : take()) {
        ids.push_back(m.message);
    }
    return ids;
}

LRESULT recording_class::procedure(HWND window, UINT message, WPARAM w_param,
                                            LPARAM l_param) {
    recording_class* self = g_current;
    if (self == nullptr) {
        return DefWindowProcW(window, message, w_param, l_param);
    }
    self->m_messages.push_back({window, message, w_param, l_param});
    if (self->answer) {
        if (const auto result = self->answer(window, message, w_param, l_param)) {
            return *result;
        }
    }
    return DefWindowProcW(window, message, w_param, l_param);
}

void headless_windows_test::SetUp() {
    use_headless_windows();
    faults::clear();
}

void headless_windows_test::TearDown() {
    faults::clear();
    set_foreground_window_for_tests(std::nullopt);
    set_virtual_monitors({});
    reset_cursor_counter();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE && message.message != WM_PAINT) {
    }
}

void pump_all() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (message.message == WM_QUIT) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace win32::testing
