#pragma once
// A window class whose procedure records every message, for the window layer's tests. The
// windows are headless: the fixture chooses headless mode before the first window.
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window_layer.h"

namespace win32::testing {

struct recorded_message {
    HWND window;
    UINT message;
    WPARAM w_param;
    LPARAM l_param;
};

class recording_class {
public:
    explicit recording_class(const wchar_t* name = L"vyre_recording_window", UINT style = 0);
    ~recording_class();
    recording_class(const recording_class&) = delete;
    recording_class& operator=(const recording_class&) = delete;

    ATOM atom() const { return m_atom; }
    // An outer rectangle; WS_OVERLAPPEDWINDOW unless told.
    HWND create(int x = 0, int y = 0, int width = 336, int height = 279,
                DWORD style = WS_OVERLAPPEDWINDOW);
    // The messages so far, and forgets them.
    std::vector<recorded_message> take();
    std::vector<UINT> take_ids();

    // Answers a message in place of DefWindowProcW when it returns a value.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;

private:
    static LRESULT procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);

    const wchar_t* m_name;
    ATOM m_atom = 0;
    std::vector<HWND> m_windows;
    std::vector<recorded_message> m_messages;
};

// Chooses headless windows and clears the layer's test seams around each test.
class headless_windows_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Every message still queued for the calling thread, removed and dispatched.
void pump_all();

} // namespace win32::testing
