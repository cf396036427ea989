#pragma once
// Hooks: only WH_CBT for the calling thread, called with HCBT_CREATEWND while
// CreateWindowExW makes a window, newest hook first.
#include "platform/window_types.h"

namespace win32 {

// `thread_id` must be the calling thread's and `module` null; anything else gives
// ERROR_INVALID_PARAMETER.
HHOOK SetWindowsHookExW(int hook_kind, HOOKPROC procedure, HINSTANCE module, DWORD thread_id);
// ERROR_INVALID_HOOK_HANDLE for a hook that is not installed.
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain after the hook that runs now (the handle is not needed,
// as on Windows), or returns 0 at its end.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM w_param, LPARAM l_param);

namespace detail {
// Runs the calling thread's CBT chain; a non-zero result cancels the creation.
LRESULT call_cbt_hooks(int code, WPARAM w_param, LPARAM l_param);
// How many hooks are installed, process-wide; for tests.
std::size_t installed_hook_count();
} // namespace detail

} // namespace win32
