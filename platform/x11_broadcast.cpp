/*
 * Sends one window message to the other top-level windows on the X display as a ClientMessage.
 * x11_broadcast takes the shared connection, turns the message name into an atom, asks the server
 * for the root's children and calls send for those not registered as the program's own. Without a
 * connection, an atom or a window list it returns quietly, with nothing sent.
 */
#include "platform/x11_broadcast.h"

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

#include "platform/x11_connection.h"

namespace win32::detail {
namespace {

void send(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, WPARAM w_param,
          LPARAM l_param) {
    // Zero-initialised, so the unused data words go out as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    // Only the low 32 bits travel: an l_param of -1 arrives as 0xFFFFFFFF.
    event.data.data32[0] = static_cast<std::uint32_t>(w_param);
    event.data.data32[1] = static_cast<std::uint32_t>(l_param);
    // Event mask 0: the event goes to the client that created the window.
    xcb_send_event(connection, 0, window, 0, reinterpret_cast<const char*>(&event));
}

} // namespace

void x11_broadcast(const std::string& message_name, WPARAM w_param, LPARAM l_param) {
    x11_connection& display = x11();
    xcb_connection_t* connection = display.get();
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t type = display.atom(message_name);
    if (type == XCB_ATOM_NONE) {
        return;
    }
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, display.root()), nullptr),
        &std::free);
    if (!tree) {
        return;
    }
    // The array lies inside the reply, so tree has to outlive the loop.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        // The program's own windows heard the message already, straight from the caller.
        if (!display.is_own_window(children[i])) {
            send(connection, children[i], type, w_param, l_param);
        }
    }
    // The sends only fill xcb's output buffer; one flush after the loop passes them all on.
    xcb_flush(connection);
}

} // namespace win32::detail
