/*
 * Keeps one process-wide list of hooks and runs the chain of the calling thread. call_cbt_hooks
 * starts the newest hook, and the chain goes further only if that procedure calls CallNextHookEx,
 * which finds its place through a thread-local record of the hook now running. The list is guarded
 * by window_lock, but procedures run without it, so they may install or remove hooks themselves.
 */
#include "platform/window_hooks.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/threads.h"
#include "platform/window_constants.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

struct hook_record {
    HHOOK handle;
    DWORD thread;
    HOOKPROC procedure;
};

// Newest first, as the system calls them.
std::vector<hook_record>& hooks() {
    static std::vector<hook_record> instance;
    return instance;
}

// The hook whose procedure runs on this thread: CallNextHookEx passes on from it, as on
// Windows, whatever handle the caller gives.
thread_local HHOOK t_running = nullptr;

// Runs a hook as the thread's running one.
LRESULT run(HHOOK hook, HOOKPROC procedure, int code, WPARAM w_param, LPARAM l_param) {
    // Calls nest: when hook B passes on to A, A is the running one until it returns, then B again.
    // The destructor restores it even if the procedure throws.
    const HHOOK outer = std::exchange(t_running, hook);
    struct restore {
        HHOOK value;
        ~restore() { t_running = value; }
    } restore_running{outer};
    return procedure(code, w_param, l_param);
}

// The procedure after `hook` in its thread's chain, or null.
HOOKPROC next_after(HHOOK hook, DWORD thread, HHOOK* next) {
    std::lock_guard guard(detail::window_lock());
    const auto& chain = hooks();
    auto it = chain.begin();
    if (hook != nullptr) {
        it = std::find_if(chain.begin(), chain.end(),
                          [&](const hook_record& r) { return r.handle == hook; });
        // The running hook may have been removed in the meantime; its place is lost, so the chain
        // ends here.
        if (it == chain.end()) {
            return nullptr;
        }
        ++it;
    }
    // The list mixes the hooks of all threads, so those of other threads are skipped. Handle and
    // procedure are copied out, which keeps them usable after the lock is released.
    it = std::find_if(it, chain.end(), [&](const hook_record& r) { return r.thread == thread; });
    if (it == chain.end()) {
        return nullptr;
    }
    *next = it->handle;
    return it->procedure;
}

} // namespace

HHOOK SetWindowsHookExW(int hook_kind, HOOKPROC procedure, HINSTANCE module, DWORD thread_id) {
    if (faults::take("SetWindowsHookExW")) {
        return nullptr;
    }
    if (hook_kind != WH_CBT || procedure == nullptr || module != nullptr ||
        thread_id != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard guard(detail::window_lock());
    const auto handle = reinterpret_cast<HHOOK>(detail::allocate_handle());
    // The front of the list is the start of the chain, which makes the newest hook run first.
    hooks().insert(hooks().begin(), {handle, thread_id, procedure});
    return handle;
}

// Removal goes by handle alone, whichever thread installed the hook.
BOOL UnhookWindowsHookEx(HHOOK hook) {
    std::lock_guard guard(detail::window_lock());
    auto& chain = hooks();
    const auto it = std::find_if(chain.begin(), chain.end(),
                                 [&](const hook_record& r) { return r.handle == hook; });
    if (it == chain.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    chain.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM w_param, LPARAM l_param) {
    // No hook is running on this thread, so there is no position to continue from.
    if (t_running == nullptr) {
        return 0;
    }
    HHOOK next = nullptr;
    const HOOKPROC procedure = next_after(t_running, GetCurrentThreadId(), &next);
    return procedure != nullptr ? run(next, procedure, code, w_param, l_param) : 0;
}

namespace detail {

// Returns 0, which lets the creation go on, when the thread has no hooks.
LRESULT call_cbt_hooks(int code, WPARAM w_param, LPARAM l_param) {
    // The first hook of the chain; each passes on with CallNextHookEx.
    HHOOK first = nullptr;
    const HOOKPROC procedure = next_after(nullptr, GetCurrentThreadId(), &first);
    return procedure != nullptr ? run(first, procedure, code, w_param, l_param) : 0;
}

std::size_t installed_hook_count() {
    std::lock_guard guard(window_lock());
    return hooks().size();
}

} // namespace detail

} // namespace win32
