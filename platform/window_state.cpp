#include "platform/window_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/threads.h"
#include "platform/window_constants.h"
#include "platform/window_objects.h"
#include "platform/x11_connection.h"
#include "platform/x11_windows.h"

namespace win32::detail {
namespace {

enum class display_mode { undecided, headless, x11 };

struct backend_choice {
    display_mode mode = display_mode::undecided;
    std::unique_ptr<window_backend> backend;
};

backend_choice& choice() {
    static backend_choice instance;
    return instance;
}

} // namespace

thread_queue::thread_queue() : m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

thread_queue::~thread_queue() {
    if (m_wake >= 0) {
        ::close(m_wake);
    }
}

void thread_queue::wake() const {
    const std::uint64_t one = 1;
    // A full counter already wakes the waiter; nothing is lost when the write fails.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void thread_queue::clear_wake() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_wake, &count, sizeof count);
}

std::recursive_mutex& window_lock() {
    static std::recursive_mutex lock;
    return lock;
}

window_state& state() {
    static window_state instance;
    return instance;
}

std::uintptr_t allocate_handle() {
    // Starts above HWND_BROADCAST and the fixed handles, and never wraps in practice.
    return state().next_handle++;
}

std::shared_ptr<window_record> live_window(HWND window) {
    const auto& windows = state().windows;
    const auto found = windows.find(window);
    if (found == windows.end() || !found->second->alive) {
        return nullptr;
    }
    return found->second;
}

std::shared_ptr<window_record> live_window_or_error(HWND window) {
    auto record = live_window(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return record;
}

thread_queue& queue_of(DWORD thread) {
    auto& slot = state().queues[thread];
    if (!slot) {
        slot = std::make_unique<thread_queue>();
    }
    return *slot;
}

RECT frame_of(DWORD style) {
    // The usual widths at 96 DPI: a sizing border round the window and a caption on top.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        return {8, 31, 8, 8};
    }
    return {};
}

RECT outer_of(const RECT& client, DWORD style) {
    const RECT frame = frame_of(style);
    return {client.left - frame.left, client.top - frame.top, client.right + frame.right,
            client.bottom + frame.bottom};
}

RECT client_of(const RECT& outer, DWORD style) {
    const RECT frame = frame_of(style);
    RECT client{outer.left + frame.left, outer.top + frame.top, outer.right - frame.right,
                outer.bottom - frame.bottom};
    // An outer rectangle smaller than the frame leaves an empty client area.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

int width_of(const RECT& rect) { return rect.right - rect.left; }

int height_of(const RECT& rect) { return rect.bottom - rect.top; }

bool is_empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

window_backend* backend() {
    std::lock_guard guard(window_lock());
    auto& chosen = choice();
    if (chosen.mode == display_mode::undecided) {
        if (x11().get() != nullptr) {
            chosen.backend = make_x11_backend();
        }
        if (chosen.backend) {
            chosen.mode = display_mode::x11;
        } else {
            chosen.mode = display_mode::headless;
            // A display that cannot be opened was reported by the connection already.
            const char* display = std::getenv("DISPLAY");
            if (display == nullptr || *display == '\0') {
                std::fprintf(stderr, "Windows are headless: DISPLAY is unset.\n");
            }
        }
    }
    return chosen.backend.get();
}

window_backend* chosen_backend() {
    std::lock_guard guard(window_lock());
    return choice().backend.get();
}

bool headless() { return backend() == nullptr; }

LRESULT call_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    WNDPROC procedure = nullptr;
    {
        std::lock_guard guard(window_lock());
        const auto record = live_window(window);
        if (!record) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        procedure = record->window_class->procedure;
    }
    return procedure(window, message, w_param, l_param);
}

void send_to_thread_windows(UINT message, WPARAM w_param, LPARAM l_param) {
    std::vector<HWND> windows;
    {
        std::lock_guard guard(window_lock());
        const DWORD thread = GetCurrentThreadId();
        for (const auto& [handle, record] : state().windows) {
            if (record->alive && record->thread == thread) {
                windows.push_back(handle);
            }
        }
    }
    for (HWND window : windows) {
        call_procedure(window, message, w_param, l_param);
    }
}

} // namespace win32::detail

namespace win32 {

void use_headless_windows() {
    std::lock_guard guard(detail::window_lock());
    auto& chosen = detail::choice();
    if (chosen.mode == detail::display_mode::x11) {
        throw std::logic_error("Headless windows must be chosen before the first window is made");
    }
    chosen.mode = detail::display_mode::headless;
}

bool headless_windows() { return detail::headless(); }

} // namespace win32
