/*
 * Acts on other clients' windows over its own xcb connection and reads back geometry, map state
 * and focus from the server. Requests that change something end with a round trip, so the server
 * has handled them when the method returns; the receiving client still has to read its events,
 * which is what pump_until waits for. Atoms and keycodes are looked up from the server on each
 * use.
 */
#include "tests/platform/x11/support/x11_peer.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/window_constants.h"

namespace win32::testing {
namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
    // xcb allocates replies and events with malloc, so free must release them. A null reply is
    // fine, as unique_ptr does not call its deleter for null.
    return {reply, &std::free};
}

} // namespace

// Looks only at the variable and does not connect; an empty value counts as unset.
bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

x11_peer::x11_peer() : m_connection(xcb_connect(nullptr, nullptr)) {
    // xcb_connect returns a non-null connection even on failure, so the error state has to be
    // asked for.
    if (xcb_connection_has_error(m_connection) != 0) {
        throw std::runtime_error("the test's X connection failed");
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

x11_peer::~x11_peer() { xcb_disconnect(m_connection); }

server_geometry x11_peer::root_geometry() { return geometry(m_root); }

// The position is relative to the parent window. A failed request, such as one for a destroyed
// window, gives all zeros.
server_geometry x11_peer::geometry(xcb_window_t window) {
    auto reply = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!reply) return {};
    return {reply->x, reply->y, reply->width, reply->height};
}

bool x11_peer::viewable(xcb_window_t window) {
    auto reply = owned(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable is stricter than mapped: every ancestor must be mapped too.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t x11_peer::input_focus() {
    auto reply = owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : XCB_NONE;
}

// Finds the first keycode whose unshifted symbol is the keysym. A keysym reached only with Shift
// is not found and gives 0, which is no valid keycode since X keycodes start at 8.
xcb_keycode_t x11_peer::keycode_of(std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = owned(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count; ++i) {
        // The table is flat, with keysyms_per_keycode entries for each key. With a minimum of 8
        // and 7 entries per key, i = 2 reads symbol 14 and stands for keycode 10.
        if (symbols[i * mapping->keysyms_per_keycode] == keysym) {
            return static_cast<xcb_keycode_t>(setup->min_keycode + i);
        }
    }
    return 0;
}

// The state is sent as given; modifier keys are not pressed for it. The event goes to clients that
// selected key events of this kind on the window.
void x11_peer::send_key(xcb_window_t window, std::uint32_t keysym, bool pressed, std::uint16_t state) {
    xcb_key_press_event_t event{};
    event.response_type = pressed ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    event.detail = keycode_of(keysym);
    event.root = m_root;
    event.event = window;
    event.state = state;
    event.same_screen = 1;
    const std::uint32_t mask = pressed ? std::uint32_t{XCB_EVENT_MASK_KEY_PRESS} : std::uint32_t{XCB_EVENT_MASK_KEY_RELEASE};
    xcb_send_event(m_connection, 0, window, mask, reinterpret_cast<const char*>(&event));
    round_trip();
}

void x11_peer::send_delete_request(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    // With an empty event mask the server delivers the event to the client that created the
    // window, so the owner needs no special selection.
    xcb_send_event(m_connection, 0, window, 0, reinterpret_cast<const char*>(&event));
    round_trip();
}

void x11_peer::configure(xcb_window_t window, int width, int height) {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    round_trip();
}

void x11_peer::unmap(xcb_window_t window) {
    xcb_unmap_window(m_connection, window);
    round_trip();
}

// The window is created once and reused. The process id therefore counts only on the first call; a
// later call with another id changes the focus but not the property.
xcb_window_t x11_peer::take_focus(std::uint32_t process_id) {
    if (m_own == 0) {
        m_own = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_own, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (process_id != 0) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_own, atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &process_id);
        }
        xcb_map_window(m_connection, m_own);
    }
    // Requests run in order without a window manager: the map is done before the focus.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_own, XCB_CURRENT_TIME);
    round_trip();
    return m_own;
}

void x11_peer::watch_exposures(xcb_window_t window) {
    // Exposure is not one of the masks a single client holds: the owner keeps getting them.
    const std::uint32_t mask[] = {XCB_EVENT_MASK_EXPOSURE};
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, mask);
    round_trip();
}

int x11_peer::exposures() {
    // The server queues the events of a request before its reply, so after the round trip
    // every Expose sent until then is here.
    round_trip();
    while (auto event = owned(xcb_poll_for_event(m_connection))) {
        // The top bit marks events sent by a client with SendEvent and is masked off. Other kinds
        // of event are read and dropped, and the count keeps growing over the peer's life, so
        // callers compare differences.
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            ++m_exposures;
        }
    }
    return m_exposures;
}

void x11_peer::round_trip() {
    // The server handles one connection's requests in order, so any request with a reply would do;
    // the answer itself is discarded.
    owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

xcb_atom_t x11_peer::atom(const std::string& name) {
    // The 0 asks the server to create the atom if the name is new, so XCB_ATOM_NONE means that the
    // request failed.
    auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of zero. The deadline is not looked at while the queue is being drained.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            // WM_QUIT is dropped, so a quit posted by the code under test does not end the wait
            // early.
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

} // namespace win32::testing
