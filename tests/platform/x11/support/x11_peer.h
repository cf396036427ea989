#pragma once
// Another client of the X display: it sends the events a user or a window manager would
// and reads back what the server holds. Test-only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <xcb/xcb.h>

namespace win32::testing {

// True when DISPLAY names a display; tests skip otherwise.
bool display_available();

struct server_geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class x11_peer {
public:
    x11_peer();
    ~x11_peer();
    x11_peer(const x11_peer&) = delete;
    x11_peer& operator=(const x11_peer&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    server_geometry root_geometry();
    server_geometry geometry(xcb_window_t window);
    bool viewable(xcb_window_t window);
    xcb_window_t input_focus();
    xcb_keycode_t keycode_of(std::uint32_t keysym);

    void send_key(xcb_window_t window, std::uint32_t keysym, bool pressed, std::uint16_t state = 0);
    void send_delete_request(xcb_window_t window);
    void configure(xcb_window_t window, int width, int height);
    void unmap(xcb_window_t window);
    // Maps a 1x1 window of this client, optionally with _NET_WM_PID, and focuses it.
    xcb_window_t take_focus(std::uint32_t process_id = 0);
    // Every request so far has been handled by the server.
    void round_trip();
    // From now on, counts the Expose events the server sends for `window`. Other clients of
    // the display (suites running beside this one) map windows over it and take them away
    // again; the server then asks the window to repaint, and each such event may add a draw.
    void watch_exposures(xcb_window_t window);
    // The Expose events of watched windows the server has sent so far.
    int exposures();

private:
    xcb_atom_t atom(const std::string& name);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_own = 0;
    int m_exposures = 0;
};

// Pumps the calling thread's messages until `done` says so or two seconds pass; an event
// sent by another client may reach the socket only after the first look.
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

} // namespace win32::testing
