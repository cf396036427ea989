#pragma once
// A registered window class, shared by the windows that use it: the last reference
// unregisters it. One class per icon; the registry hands out the class of an icon while it
// lives.
#include <cstdint>
#include <memory>

#include "platform/window_types.h"

namespace player::ui {

class window_class {
public:
    window_class(win32::HINSTANCE instance, win32::ATOM atom) : m_instance(instance), m_atom(atom) {}
    ~window_class();
    window_class(const window_class&) = delete;
    window_class& operator=(const window_class&) = delete;

    win32::HINSTANCE instance() const { return m_instance; }
    win32::ATOM atom() const { return m_atom; }

private:
    win32::HINSTANCE m_instance;
    win32::ATOM m_atom;
};

// The class for windows with `icon`: the one registered before while it lives, otherwise a
// new one named "player::ui::native_window_" and the icon's value, whose procedure is
// `procedure`. Raises vyre::win32_error "RegisterClassEx".
std::shared_ptr<window_class> class_for_icon(win32::HICON icon, win32::WNDPROC procedure);
// Drops the registry entries whose class is gone.
void sweep_window_classes();

} // namespace player::ui
