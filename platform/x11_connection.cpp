/*
 * Opens the shared X connection on demand and keeps what belongs to it: the root window, its
 * visual, the atom cache and the set of the program's own windows. get is the gate: root,
 * root_visual and an uncached atom go through it, so callers need no separate opening step. One
 * recursive mutex guards the state.
 */
#include "platform/x11_connection.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace win32::detail {

xcb_connection_t* x11_connection::get() {
    std::lock_guard guard(m_lock);
    if (!m_tried) {
        open();
    }
    // A connection can break long after it was opened, so the check runs on each call. The object
    // is kept, since others may still hold the pointer.
    if (m_connection != nullptr && xcb_connection_has_error(m_connection) != 0) {
        return nullptr;
    }
    return m_connection;
}

// Does not open anything itself: before the first get the reason is empty.
std::string x11_connection::absence_reason() {
    std::lock_guard guard(m_lock);
    if (m_connection != nullptr && xcb_connection_has_error(m_connection) != 0) {
        return "the connection to the X display broke";
    }
    return m_reason;
}

void x11_connection::open() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        // Not a failed attempt: a display named later is still opened.
        m_reason = "DISPLAY is unset";
        return;
    }
    // Set before connecting, so that a failure also counts as the one attempt.
    m_tried = true;
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    // xcb_connect never returns null: a failed connection is an object in the error state,
    // which must be freed all the same.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        m_reason = std::string("the X display ") + display + " cannot be opened";
        std::fprintf(stderr, "X display %s cannot be opened: windows are headless and host "
                             "notifications are not sent to it.\n", display);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // screen_number comes from the display name: ":0.1" gives 1, so the iterator moves one screen
    // on.
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    m_connection = connection;
    m_root = screens.data->root;
    m_visual = screens.data->root_visual;
}

xcb_window_t x11_connection::root() {
    get();
    return m_root;
}

xcb_visualid_t x11_connection::root_visual() {
    get();
    return m_visual;
}

xcb_atom_t x11_connection::atom(const std::string& name) {
    // get locks the same mutex again below, which is why it must be recursive.
    std::lock_guard guard(m_lock);
    const auto cached = m_atoms.find(name);
    if (cached != m_atoms.end()) {
        return cached->second;
    }
    xcb_connection_t* connection = get();
    if (connection == nullptr) {
        return XCB_ATOM_NONE;
    }
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0,
                                              static_cast<std::uint16_t>(name.size()),
                                              name.c_str()),
                              nullptr),
        &std::free);
    // A failure is not cached, so the next call for this name asks again.
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    return m_atoms[name] = reply->atom;
}

void x11_connection::add_own_window(xcb_window_t window) {
    std::lock_guard guard(m_lock);
    m_own.insert(window);
}

void x11_connection::remove_own_window(xcb_window_t window) {
    std::lock_guard guard(m_lock);
    m_own.erase(window);
}

bool x11_connection::is_own_window(xcb_window_t window) {
    std::lock_guard guard(m_lock);
    return m_own.count(window) != 0;
}

x11_connection& x11() {
    // Its destructor leaves the connection open (see the header).
    static x11_connection instance;
    return instance;
}

} // namespace win32::detail
