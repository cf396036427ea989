/*
 * Opens an X connection, shows one black window on it and reads its size back from the server. xcb
 * merely queues requests, so the constructor and resize both end in geometry(), whose reply
 * arrives after the server has worked through what was sent before. width() and height() go
 * through the same call, so each costs a round trip and no size is cached here.
 */
#include "platform/xcb_window.h"

#include <cstdlib>
#include <stdexcept>

namespace win32 {

namespace {

// Serves the error texts: a null argument falls back to DISPLAY, the variable xcb_connect reads in
// that case.
std::string display_name(const char* display) {
    if (display != nullptr) return display;
    const char* variable = std::getenv("DISPLAY");
    return variable != nullptr ? variable : "(DISPLAY not set)";
}

} // namespace

xcb_window::xcb_window(int width, int height, const char* display) {
    // xcb_connect never returns null; a failed connection is an object in the error state.
    m_connection.reset(xcb_connect(display, nullptr));
    // Throwing from here on still disconnects: m_connection is already built and gets released,
    // although the destructor body does not run.
    if (xcb_connection_has_error(m_connection.get()) != 0) {
        throw std::runtime_error("No X display reachable at " + display_name(display));
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data;
    if (screen == nullptr) throw std::runtime_error("X display " + display_name(display) +
                                                    " has no screen");
    m_window = xcb_generate_id(m_connection.get());
    const std::uint32_t mask = XCB_CW_BACK_PIXEL;
    const std::uint32_t values[] = {screen->black_pixel};
    xcb_create_window(m_connection.get(), XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, mask, values);
    xcb_map_window(m_connection.get(), m_window);
    // A round trip: every request above has been applied when the reply arrives.
    geometry();
}

xcb_window::~xcb_window() {
    if (m_connection && m_window != 0) {
        xcb_destroy_window(m_connection.get(), m_window);
        // Pushes out the buffered destroy request while the connection is open; m_connection
        // closes it after this body.
        xcb_flush(m_connection.get());
    }
}

void xcb_window::resize(int width, int height) {
    // The values must follow the order of the mask bits, width before height.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height)};
    xcb_configure_window(m_connection.get(), m_window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    geometry();
}

int xcb_window::width() const { return geometry().width; }

int xcb_window::height() const { return geometry().height; }

xcb_get_geometry_reply_t xcb_window::geometry() const {
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        m_connection.get(), xcb_get_geometry(m_connection.get(), m_window), &error);
    // The caller owns both the error and the reply; freeing a null error does nothing.
    std::free(error);
    if (reply == nullptr) throw std::runtime_error("X window geometry could not be read");
    const xcb_get_geometry_reply_t result = *reply;
    std::free(reply);
    return result;
}

} // namespace win32
