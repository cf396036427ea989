#pragma once
// A plain X window through xcb: the surface a Vulkan swap chain presents into. It makes one
// connection of its own; sizes take effect before the calls return, so a surface asked
// about the window afterwards sees the new size.
#include <cstdint>
#include <memory>
#include <string>

#include <xcb/xcb.h>

namespace win32 {

// What a Vulkan surface needs of a window.
struct xcb_window_handle {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
};

class xcb_window {
public:
    // Connects to `display` (null: the DISPLAY variable) and shows a window of the given
    // client size. Throws std::runtime_error naming the display when none is reachable.
    xcb_window(int width, int height, const char* display = nullptr);
    ~xcb_window();
    xcb_window(const xcb_window&) = delete;
    xcb_window& operator=(const xcb_window&) = delete;

    xcb_window_handle handle() const { return {m_connection.get(), m_window}; }

    // Changes the client size and waits until the server has applied it.
    void resize(int width, int height);
    // The client size as the server reports it.
    int width() const;
    int height() const;

private:
    struct disconnect {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };
    xcb_get_geometry_reply_t geometry() const;

    std::unique_ptr<xcb_connection_t, disconnect> m_connection;
    xcb_window_t m_window = 0;
};

} // namespace win32
