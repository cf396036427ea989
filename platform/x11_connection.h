#pragma once
// The process's one connection to the X display, shared by the windows, the broadcast of
// host notifications and the Vulkan surfaces. It is opened by the first call that needs
// it, when DISPLAY names a display; a display that cannot be opened is reported once on
// stderr and never tried again. It stays open until the process ends: a Vulkan surface
// destroyed late in static destruction must still find it open, so nothing disconnects it.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <xcb/xcb.h>

namespace win32::detail {

class x11_connection {
public:
    // The connection, or null without a display (or once it broke).
    xcb_connection_t* get();
    // Why get() is null, for the one line that reports it.
    std::string absence_reason();
    xcb_window_t root();
    xcb_visualid_t root_visual();
    // The atom of a name, interned once.
    xcb_atom_t atom(const std::string& name);

    // The program's own server windows, which its broadcasts skip.
    void add_own_window(xcb_window_t window);
    void remove_own_window(xcb_window_t window);
    bool is_own_window(xcb_window_t window);

private:
    void open();

    std::recursive_mutex m_lock;
    bool m_tried = false;
    std::string m_reason;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_visualid_t m_visual = 0;
    std::set<xcb_window_t> m_own;
    std::map<std::string, xcb_atom_t> m_atoms;
};

x11_connection& x11();

} // namespace win32::detail
