// Window classes and creation hooks.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/threads.h"
#include "tests/platform/recording_window.h"

namespace win32::testing {
namespace {

using window_classes = headless_windows_test;

LRESULT do_nothing(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    return DefWindowProcW(window, message, w_param, l_param);
}

// Fills in a registration that is valid as it stands, so that a test can spoil one field at a
// time. The structure holds only the pointer to the name, which must therefore outlive it; the
// callers pass literals.
WNDCLASSEXW description(const wchar_t* name) {
    WNDCLASSEXW result;
    result.cbSize = sizeof result;
    result.lpfnWndProc = do_nothing;
    result.hInstance = GetModuleHandleW(nullptr);
    result.lpszClassName = name;
    return result;
}

TEST_F(window_classes, registration_gives_an_atom_and_refuses_a_second_class_of_the_name) {
    WNDCLASSEXW first = description(L"vyre_class_a");
    const ATOM atom = RegisterClassExW(&first);
    EXPECT_GE(atom, 0xC000);
    // Differs from the first name only in case, so the refusal shows that class names are compared
    // without regard to case.
    WNDCLASSEXW again = description(L"VYRE_CLASS_A");
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASSEXW found;
    found.cbSize = sizeof found;
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"vyre_class_a", &found));
    EXPECT_EQ(found.lpfnWndProc, &do_nothing);
    // The atom stands in for the name here, and the lookup by name after it must then fail.
    EXPECT_TRUE(UnregisterClassW(MAKEINTATOM(atom), GetModuleHandleW(nullptr)));
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"vyre_class_a", &found));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(window_classes, malformed_registrations_are_refused) {
    WNDCLASSEXW wrong_size = description(L"vyre_class_b");
    wrong_size.cbSize = 48;
    WNDCLASSEXW no_procedure = description(L"vyre_class_b");
    no_procedure.lpfnWndProc = nullptr;
    WNDCLASSEXW no_name = description(L"");
    // Each row breaks one rule: the structure size, the window procedure or the class name. The
    // last error is reset for each row, so that the code left by the row before cannot satisfy the
    // check.
    for (const WNDCLASSEXW* row : {&wrong_size, &no_procedure, &no_name}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(RegisterClassExW(row), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST_F(window_classes, a_class_with_live_windows_stays_registered) {
    recording_class windows(L"vyre_class_c");
    HWND window = windows.create();
    // The live window blocks removal. Once it is destroyed the same call succeeds, and a repeat
    // finds no class.
    EXPECT_FALSE(UnregisterClassW(L"vyre_class_c", GetModuleHandleW(nullptr)));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(L"vyre_class_c", GetModuleHandleW(nullptr)));
    EXPECT_FALSE(UnregisterClassW(L"vyre_class_c", GetModuleHandleW(nullptr)));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(window_classes, module_and_cursor_handles) {
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"other.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), nullptr);
}

// Order in which the hooks below ran. It is a global because a hook procedure is a plain function
// and cannot capture a local.
std::vector<int> g_calls;

LRESULT first_hook(int code, WPARAM w_param, LPARAM l_param) {
    g_calls.push_back(1);
    return CallNextHookEx(nullptr, code, w_param, l_param);
}

LRESULT second_hook(int code, WPARAM w_param, LPARAM l_param) {
    g_calls.push_back(2);
    return CallNextHookEx(nullptr, code, w_param, l_param);
}

// A nonzero answer to the creation hook cancels the window. It does not call CallNextHookEx, so
// the hooks installed earlier are not reached either.
LRESULT cancelling_hook(int, WPARAM, LPARAM) { return 1; }

TEST_F(window_classes, hooks_run_newest_first_and_may_cancel_a_creation) {
    recording_class windows;
    const DWORD thread = GetCurrentThreadId();
    HHOOK one = SetWindowsHookExW(WH_CBT, first_hook, nullptr, thread);
    HHOOK two = SetWindowsHookExW(WH_CBT, second_hook, nullptr, thread);
    g_calls.clear();
    EXPECT_NE(windows.create(), nullptr);
    // Each hook passes on to the one installed before it.
    EXPECT_EQ(g_calls, (std::vector<int>{2, 1}));
    HHOOK cancel = SetWindowsHookExW(WH_CBT, cancelling_hook, nullptr, thread);
    // Drops the messages of the first, successful creation, so that the empty result below speaks
    // for the cancelled one alone: the hook stops it before the window procedure sees anything.
    windows.take();
    EXPECT_EQ(windows.create(), nullptr);
    EXPECT_TRUE(windows.take().empty());
    // The one live window is the one created before the cancelling hook was installed.
    EXPECT_EQ(live_window_count(), 1u);
    // Removal goes oldest first, so it does not depend on a hook being the newest in the chain.
    for (HHOOK hook : {one, two, cancel}) {
        EXPECT_TRUE(UnhookWindowsHookEx(hook));
    }
    EXPECT_FALSE(UnhookWindowsHookEx(one));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
    EXPECT_EQ(detail::installed_hook_count(), 0u);
}

TEST_F(window_classes, hooks_serve_only_cbt_on_the_calling_thread) {
    // Each call breaks one condition: first the thread is not the caller's, then the hook type is
    // not WH_CBT, then a module handle is given where null is expected.
    EXPECT_EQ(SetWindowsHookExW(WH_CBT, first_hook, nullptr, GetCurrentThreadId() + 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetWindowsHookExW(4, first_hook, nullptr, GetCurrentThreadId()), nullptr);
    EXPECT_EQ(SetWindowsHookExW(WH_CBT, first_hook, GetModuleHandleW(nullptr), GetCurrentThreadId()),
              nullptr);
}

} // namespace
} // namespace win32::testing
