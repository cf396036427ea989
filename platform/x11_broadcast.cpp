#include "platform/x11_broadcast.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include <xcb/xcb.h>

namespace win32::detail {
namespace {

struct reply_free {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using reply_ptr = std::unique_ptr<T, reply_free>;

class display_link {
public:
    ~display_link() {
        if (m_connection != nullptr) {
            xcb_disconnect(m_connection);
        }
    }

    void broadcast(const std::string& name, WPARAM w_param, LPARAM l_param) {
        std::lock_guard guard(m_lock);
        if (!connected()) {
            return;
        }
        const xcb_atom_t type = atom(name);
        if (type == XCB_ATOM_NONE) {
            return;
        }
        reply_ptr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (!tree) {
            return;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i) {
            send(children[i], type, w_param, l_param);
        }
        xcb_flush(m_connection);
    }

private:
    bool connected() {
        if (m_connection != nullptr) {
            return xcb_connection_has_error(m_connection) == 0;
        }
        if (m_failed || std::getenv("DISPLAY") == nullptr) {
            return false;
        }
        int screen_number = 0;
        m_connection = xcb_connect(nullptr, &screen_number);
        if (xcb_connection_has_error(m_connection) != 0) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            m_failed = true;
            std::fprintf(stderr, "Host notifications: the X display cannot be opened; they are not sent to it.\n");
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screen_number && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        m_root = screens.data->root;
        return true;
    }

    xcb_atom_t atom(const std::string& name) {
        const auto cached = m_atoms.find(name);
        if (cached != m_atoms.end()) {
            return cached->second;
        }
        reply_ptr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr));
        if (!reply) {
            return XCB_ATOM_NONE;
        }
        return m_atoms[name] = reply->atom;
    }

    void send(xcb_window_t window, xcb_atom_t type, WPARAM w_param, LPARAM l_param) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        event.data.data32[0] = static_cast<std::uint32_t>(w_param);
        event.data.data32[1] = static_cast<std::uint32_t>(l_param);
        // Event mask 0: the event goes to the client that created the window.
        xcb_send_event(m_connection, 0, window, 0, reinterpret_cast<const char*>(&event));
    }

    std::mutex m_lock;
    xcb_connection_t* m_connection = nullptr;
    bool m_failed = false;
    xcb_window_t m_root = 0;
    std::map<std::string, xcb_atom_t> m_atoms;
};

display_link& link() {
    static display_link instance;
    return instance;
}

} // namespace

void x11_broadcast(const std::string& message_name, WPARAM w_param, LPARAM l_param) {
    link().broadcast(message_name, w_param, l_param);
}

} // namespace win32::detail
