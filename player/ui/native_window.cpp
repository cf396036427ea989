#include "player/ui/native_window.h"

#include <exception>
#include <functional>
#include <string>

#include "engine/core/logger.h"
#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "platform/threads.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_hooks.h"
#include "platform/window_objects.h"

namespace player::ui {
namespace {

std::map<win32::HWND, native_window*>& handle_map() {
    static std::map<win32::HWND, native_window*> instance;
    return instance;
}

// Windows are made on one thread, one at a time; this is what the hook needs meanwhile.
struct creation_state {
    win32::HHOOK hook = nullptr;
    native_window* being_created = nullptr;
    std::function<void(win32::HWND)> bind;
};

creation_state& creation() {
    static creation_state instance;
    return instance;
}

void log_escaped(const char* where, const char* text) {
    vyre::logging::log(&vyre::logging::error,
                       std::string("Preventing exception from leaving ") + where + ": " + text);
}

// Installs the hook around CreateWindowExW and always removes it again.
class creation_scope {
public:
    creation_scope(native_window* window, std::function<void(win32::HWND)> bind) {
        creation_state& state = creation();
        if (state.being_created == window) {
            return;
        }
        state.bind = std::move(bind);
        if (state.hook == nullptr) {
            state.hook = win32::SetWindowsHookExW(win32::WH_CBT, &native_window::creation_hook,
                                                  nullptr, win32::GetCurrentThreadId());
            if (state.hook == nullptr) {
                state.bind = nullptr;
                throw vyre::win32_error("SetWindowsHookEx");
            }
        }
        state.being_created = window;
    }
    ~creation_scope() {
        creation_state& state = creation();
        if (state.hook != nullptr) {
            win32::UnhookWindowsHookEx(state.hook);
            state.hook = nullptr;
        }
        state.being_created = nullptr;
        state.bind = nullptr;
    }
    creation_scope(const creation_scope&) = delete;
    creation_scope& operator=(const creation_scope&) = delete;
};

} // namespace

native_window::native_window(int x, int y, int width, int height, win32::HICON icon,
                             native_window_message_handler& handler)
    : m_handler(&handler), m_class(class_for_icon(icon, &native_window::window_procedure)) {
    try {
        create(x, y, width, height);
        keep_requested_size(width, height);
    } catch (...) {
        // No destructor runs for an object that was never made: undo here, so the handle
        // map never keeps a pointer to it.
        release();
        throw;
    }
}

native_window::~native_window() { release(); }

void native_window::create(int x, int y, int width, int height) {
    win32::HWND created = nullptr;
    win32::DWORD error = win32::ERROR_SUCCESS;
    {
        creation_scope scope(this, [this](win32::HWND window) { attach_handle(window); });
        created = win32::CreateWindowExW(0, win32::MAKEINTATOM(m_class->atom()), L"Qorvex Workload",
                                         win32::WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr,
                                         nullptr, m_class->instance(), nullptr);
        // Taken before the unhook, which may set an error of its own.
        error = win32::GetLastError();
    }
    if (created == nullptr) {
        throw vyre::win32_error(error, "CreateWindowEx");
    }
    m_hwnd = created;
}

void native_window::keep_requested_size(int width, int height) {
    win32::RECT desktop;
    if (!win32::GetWindowRect(win32::GetDesktopWindow(), &desktop)) {
        throw vyre::win32_error("GetWindowRect");
    }
    if (desktop.right - desktop.left < width || desktop.bottom - desktop.top < height) {
        // Without SWP_NOSENDCHANGING the system would shrink it to the screen.
        if (!win32::SetWindowPos(m_hwnd, win32::HWND_TOP, 0, 0, width, height,
                                 win32::SWP_NOSENDCHANGING)) {
            throw vyre::win32_error("SetWindowPos");
        }
    }
}

void native_window::release() {
    if (m_map_position) {
        handle_map().erase(*m_map_position);
        m_map_position.reset();
    }
    if (m_hwnd != nullptr) {
        // The default procedure may have destroyed it already on an unhandled close.
        win32::DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
    m_class.reset();
    sweep_window_classes();
}

void native_window::attach_handle(win32::HWND window) {
    m_map_position = handle_map().insert_or_assign(window, this).first;
}

win32::LRESULT native_window::window_procedure(win32::HWND window, win32::UINT message,
                                               win32::WPARAM w_param, win32::LPARAM l_param) {
    const auto found = handle_map().find(window);
    if (found == handle_map().end()) {
        return win32::DefWindowProcW(window, message, w_param, l_param);
    }
    try {
        return found->second->m_handler->handle_message({window, message, w_param, l_param});
    } catch (const std::exception& error) {
        log_escaped("window procedure", error.what());
    } catch (...) {
        log_escaped("window procedure", "unknown exception");
    }
    return 0;
}

win32::LRESULT native_window::creation_hook(int code, win32::WPARAM w_param, win32::LPARAM l_param) {
    creation_state& state = creation();
    if (code == win32::HCBT_CREATEWND && state.being_created != nullptr) {
        const auto window = reinterpret_cast<win32::HWND>(w_param);
        state.being_created->m_hwnd = window;
        try {
            state.bind(window);
        } catch (const std::exception& error) {
            log_escaped("window creation hook", error.what());
        } catch (...) {
            log_escaped("window creation hook", "unknown exception");
        }
        // Windows made later under the same hook (children) are not this one.
        state.being_created = nullptr;
    }
    return win32::CallNextHookEx(state.hook, code, w_param, l_param);
}

std::size_t native_window::mapped_window_count() { return handle_map().size(); }

} // namespace player::ui
