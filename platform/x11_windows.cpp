/*
 * Implements window_backend on the X display: an HWND gets a server window under the root, and
 * server events become backend_event records. Requests look the HWND up in m_by_handle and go out
 * on the shared connection; unmap and configure also store their sequence numbers. Events come in
 * through read_available, which hands them to translate and its helpers; these queue records in
 * m_pending until poll_events passes them on. The stored sequences let the helpers drop events
 * that only echo the backend's own requests. make_x11_backend gives null when there is no usable
 * connection.
 */
#include "platform/x11_windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <set>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "platform/cursor.h"
#include "platform/text.h"
#include "platform/x11_connection.h"
#include "platform/x11_keys.h"

namespace win32::detail {
namespace {

template <typename T>
using reply_ptr = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
reply_ptr<T> owned(T* reply) {
    // xcb allocates replies and errors with malloc, so they are released with free. A failed
    // request gives null, which the pointer holds without calling free, so callers can test the
    // result as a condition.
    return reply_ptr<T>(reply, &std::free);
}

// Structure notify brings the map, unmap, configure and destroy events that map_window and
// translate_structure depend on; property change brings the window manager's state changes for
// translate_property. Dropping a bit silences the matching case.
constexpr std::uint32_t k_event_mask =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

constexpr auto k_map_wait = std::chrono::seconds(1);
constexpr std::uint8_t k_bad_window = 3;
constexpr std::uint8_t k_send_event_request = 25;

// True when the event's sequence is at or before the request's: the event was caused by
// that request or came earlier. Sequences are compared in the 16 bits events carry.
bool not_after(std::uint16_t event_sequence, unsigned request_sequence) {
    // The signed 16-bit difference survives wrap-around. Event 0xFFFE against request 0x10001
    // gives 0xFFFE - 0x0001 = 0xFFFD, which is -3, so the event is not after it. Event 0x0002
    // against request 0xFFFF gives 3 and is after it. This holds while the two are less than 32768
    // requests apart.
    return static_cast<std::int16_t>(event_sequence - static_cast<std::uint16_t>(request_sequence)) <= 0;
}

// The server refuses a width or height of 0 and carries sizes in 16 bits: 0 and negative sizes
// become 1, and 70000 becomes 65535.
std::uint16_t clamped(int size) { return static_cast<std::uint16_t>(std::clamp(size, 1, 0xFFFF)); }

// What the backend remembers of one server window, from create_window until destroy_window or a
// DestroyNotify.
struct server_window {
    HWND handle = nullptr;
    // The client rectangle last asked for; X sizes are at least 1.
    RECT requested;
    // The last requests of ours whose events must not count as someone else's doing.
    unsigned configure_sequence = 0;
    // Compared with an UnmapNotify only while unmapped is set.
    unsigned unmap_sequence = 0;
    // False until the first configure_window, so that the initial 0 in configure_sequence filters
    // nothing.
    bool configured = false;
    // Set by unmap_window and cleared by the next MapNotify, after which an unmap is reported
    // whatever its sequence.
    bool unmapped = false;
};

// The public operations take m_lock; the private helpers do not and rely on the caller holding it.
// Calls into x11_connection take that object's lock inside this one, and it never calls back into
// the backend, so the two locks are always taken in the same order.
class x11_backend final : public window_backend {
public:
    explicit x11_backend(xcb_connection_t* connection)
        : m_connection(connection), m_root(x11().root()), m_symbols(xcb_key_symbols_alloc(connection)) {
        // Structure events on the root announce a change of screen size, which translate_configure
        // reports as root_resize. A client has one event mask per window, so another selection on
        // the root through the shared connection would replace this one.
        const std::uint32_t root_mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, root_mask);
        xcb_flush(m_connection);
    }
    // The connection stays open (x11_connection.h); the server drops the windows with it.
    ~x11_backend() override { xcb_key_symbols_free(m_symbols); }

    bool create_window(HWND window, const RECT& client, const std::wstring& title) override;
    void destroy_window(HWND window) override;
    bool map_window(HWND window) override;
    void unmap_window(HWND window) override;
    void configure_window(HWND window, const RECT& client, bool raise) override;
    void focus_window(HWND window) override;
    void set_cursor_hidden(bool hidden) override;
    foreground_window foreground() override;
    void poll_events(std::vector<backend_event>& events) override;
    int descriptor() override;
    RECT screen() override;
    xcb_window_handle native(HWND window) override;

private:
    xcb_window_t server_of(HWND window) const;
    void set_properties(xcb_window_t window, const std::wstring& title);
    void set_string(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& text);
    xcb_cursor_t invisible_cursor();
    void read_available();
    void translate(xcb_generic_event_t* event);
    void translate_key(const xcb_key_press_event_t& event, bool pressed, bool repeated);
    void translate_release(xcb_generic_event_t* event);
    void translate_structure(xcb_generic_event_t* event, std::uint8_t type);
    void translate_configure(const xcb_configure_notify_event_t& event);
    void translate_property(const xcb_property_notify_event_t& event);
    void report_error(const xcb_generic_error_t& error);
    backend_event event_for(xcb_window_t window, backend_event_kind kind) const;
    HWND handle_of(xcb_window_t window) const;
    xcb_window_t top_level_of(xcb_window_t window);
    DWORD process_of(xcb_window_t window);
    void round_trip();

    std::recursive_mutex m_lock;
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_key_symbols_t* m_symbols;
    xcb_cursor_t m_invisible = XCB_NONE;
    // This map, m_by_handle and the own-window set of x11_connection describe the same windows, so
    // code that adds or removes a window has to update all three.
    std::map<xcb_window_t, server_window> m_windows;
    std::map<HWND, xcb_window_t> m_by_handle;
    // Keycodes now held down. A press of a key already in the set is an auto-repeat.
    std::set<xcb_keycode_t> m_pressed;
    // Translated events in arrival order. map_window fills it too while it waits, so what it reads
    // still reaches poll_events.
    std::vector<backend_event> m_pending;
    // An event read ahead to tell an auto-repeat pair from a real release.
    reply_ptr<xcb_generic_event_t> m_lookahead{nullptr, &std::free};
    // Set by read_available when the connection breaks and never cleared: reading stops, and
    // connection_lost is queued once.
    bool m_lost = false;
};

// XCB_NONE stands for an HWND that has no server window here, or no longer has one. The callers
// check for it before they send a request.
xcb_window_t x11_backend::server_of(HWND window) const {
    const auto found = m_by_handle.find(window);
    return found != m_by_handle.end() ? found->second : XCB_NONE;
}

HWND x11_backend::handle_of(xcb_window_t window) const {
    const auto found = m_windows.find(window);
    return found != m_windows.end() ? found->second.handle : nullptr;
}

// The window starts unmapped; map_window shows it. The checked request waits for the server's
// verdict, so a refusal returns false before any of the maps has an entry.
bool x11_backend::create_window(HWND window, const RECT& client, const std::wstring& title) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = xcb_generate_id(m_connection);
    // No background: the server never paints over presented frames.
    std::uint32_t values[3] = {XCB_BACK_PIXMAP_NONE, k_event_mask, invisible_cursor()};
    // The server reads the values in the order of the mask bits, lowest first. The cursor has the
    // highest of the three bits, so it stands last and is ignored when its bit is absent. Later
    // changes go through set_cursor_hidden.
    const std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK |
                               (cursor_hidden() ? std::uint32_t{XCB_CW_CURSOR} : 0u);
    const xcb_void_cookie_t cookie = xcb_create_window_checked(
        m_connection, XCB_COPY_FROM_PARENT, id, m_root, static_cast<std::int16_t>(client.left),
        static_cast<std::int16_t>(client.top), clamped(client.right - client.left),
        clamped(client.bottom - client.top), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x11().root_visual(),
        mask, values);
    if (auto error = owned(xcb_request_check(m_connection, cookie))) {
        return false;
    }
    // Set while the window is still unmapped, so a window manager finds the title and protocols
    // when it first handles the window.
    set_properties(id, title);
    m_windows[id] = {window, client};
    m_by_handle[window] = id;
    x11().add_own_window(id);
    xcb_flush(m_connection);
    return true;
}

void x11_backend::set_string(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                             const std::string& text) {
    // With format 8 the length counts bytes, and the text goes out without a terminating null.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

void x11_backend::set_properties(xcb_window_t window, const std::wstring& title) {
    x11_connection& display = x11();
    const std::string name = narrow_text(title);
    set_string(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, name);
    set_string(window, display.atom("_NET_WM_NAME"), display.atom("UTF8_STRING"), name);
    // Only the close request: a ping the program would not answer marks it hung.
    const xcb_atom_t protocols[] = {display.atom("WM_DELETE_WINDOW")};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, display.atom("WM_PROTOCOLS"),
                        XCB_ATOM_ATOM, 32, 1, protocols);
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    // One 32-bit element, the same form process_of expects when it reads the property from another
    // program's window.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, display.atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    // Zero-filled and offered one byte short, so a host name cut at 255 bytes still ends in a
    // null.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    set_string(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
}

xcb_cursor_t x11_backend::invisible_cursor() {
    // Made at first use and then shared by all windows.
    if (m_invisible == XCB_NONE) {
        const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
        xcb_create_pixmap(m_connection, 1, pixmap, m_root, 1, 1);
        m_invisible = xcb_generate_id(m_connection);
        // An all-zero mask shows nothing.
        xcb_create_cursor(m_connection, m_invisible, pixmap, pixmap, 0, 0, 0, 0, 0, 0, 0, 0);
        // The server lets the pixmap go at once; the finished cursor does not depend on it.
        xcb_free_pixmap(m_connection, pixmap);
    }
    return m_invisible;
}

void x11_backend::destroy_window(HWND window) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = server_of(window);
    // Covers a second call and a window whose DestroyNotify was already handled.
    if (id == XCB_NONE) {
        return;
    }
    // Forgotten first: its remaining events, DestroyNotify included, name no window now.
    m_windows.erase(id);
    m_by_handle.erase(window);
    x11().remove_own_window(id);
    xcb_destroy_window(m_connection, id);
    xcb_flush(m_connection);
}

// Asks for the window to be shown on top and waits up to k_map_wait for its MapNotify, holding
// m_lock meanwhile. The result tells whether the notification came in time; after false the
// request still stands, and a later MapNotify is queued as usual.
bool x11_backend::map_window(HWND window) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = server_of(window);
    if (id == XCB_NONE) {
        return false;
    }
    xcb_map_window(m_connection, id);
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(m_connection);
    const auto deadline = std::chrono::steady_clock::now() + k_map_wait;
    for (;;) {
        // Only records added from here on are searched. An older map record for the same window,
        // not yet collected by poll_events, must not count as the answer.
        const std::size_t seen = m_pending.size();
        // Reading comes before the wait because xcb may already hold events in memory, and those
        // do not make the descriptor readable.
        read_available();
        for (std::size_t i = seen; i < m_pending.size(); ++i) {
            if (m_pending[i].kind == backend_event_kind::map && m_pending[i].window == window) {
                return true;
            }
        }
        // Unrelated events also end the poll, so each pass waits only for what is left of the
        // second. Less than a millisecond rounds down to 0 and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_lost) {
            break;
        }
        pollfd watched{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(left.count()));
    }
    // A window manager may hold the map back: take the geometry the server has.
    std::fprintf(stderr, "X window 0x%x was not mapped within a second.\n", id);
    return false;
}

void x11_backend::unmap_window(HWND window) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = server_of(window);
    if (id == XCB_NONE) {
        return;
    }
    auto& record = m_windows[id];
    // The UnmapNotify this causes carries at most this sequence, so translate_structure drops it.
    // An unmap from elsewhere that follows later is still reported.
    record.unmap_sequence = xcb_unmap_window(m_connection, id).sequence;
    record.unmapped = true;
    round_trip();
}

void x11_backend::configure_window(HWND window, const RECT& client, bool raise) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = server_of(window);
    if (id == XCB_NONE) {
        return;
    }
    // Values follow the order of the mask bits, so the stacking mode comes last and is read only
    // when raise adds its bit. A negative position survives the cast: -5 becomes 0xFFFFFFFB, and
    // the server takes its low 16 bits as -5.
    std::uint32_t values[5] = {static_cast<std::uint32_t>(client.left),
                               static_cast<std::uint32_t>(client.top),
                               clamped(client.right - client.left),
                               clamped(client.bottom - client.top), XCB_STACK_MODE_ABOVE};
    std::uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                         XCB_CONFIG_WINDOW_HEIGHT;
    if (raise) {
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
    }
    auto& record = m_windows[id];
    // Kept unclamped, because translate_configure needs the size asked for to undo the clamping.
    record.requested = client;
    record.configure_sequence = xcb_configure_window(m_connection, id, mask, values).sequence;
    record.configured = true;
    // The geometry is final once the reply is here, before any surface asks about it.
    round_trip();
}

void x11_backend::focus_window(HWND window) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = server_of(window);
    if (id == XCB_NONE) {
        return;
    }
    // If the window stops being viewable, the focus passes to its parent. The request is
    // unchecked: a refusal, as for a window not yet viewable, arrives later as an error and ends
    // in report_error.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(m_connection);
}

void x11_backend::set_cursor_hidden(bool hidden) {
    std::lock_guard guard(m_lock);
    // XCB_NONE removes the window's own cursor, so the parent's shows again. Windows created later
    // take their setting from cursor_hidden in create_window.
    const std::uint32_t cursor[] = {hidden ? invisible_cursor() : xcb_cursor_t{XCB_NONE}};
    for (const auto& [id, record] : m_windows) {
        xcb_change_window_attributes(m_connection, id, XCB_CW_CURSOR, cursor);
    }
    xcb_flush(m_connection);
}

// Climbs from a window to its ancestor directly below the root, with one server round trip per
// level. The root itself, XCB_NONE, a window that vanished on the way and a chain deeper than 64
// levels all give XCB_NONE.
xcb_window_t x11_backend::top_level_of(xcb_window_t window) {
    for (int depth = 0; depth < 64 && window != XCB_NONE && window != m_root; ++depth) {
        auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree) {
            return XCB_NONE;
        }
        if (tree->parent == m_root) {
            return window;
        }
        window = tree->parent;
    }
    return XCB_NONE;
}

DWORD x11_backend::process_of(xcb_window_t window) {
    auto property = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, x11().atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // The length is in bytes, so one full 32-bit value needs 4. A window without the property
    // gives 0.
    if (!property || xcb_get_property_value_length(property.get()) < 4) {
        return 0;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
}

// Returns the backend's own HWND, or the server window and process id of another program, or an
// empty result when no window can be named. The answer is asked of the server on each call, at the
// cost of several round trips.
foreground_window x11_backend::foreground() {
    std::lock_guard guard(m_lock);
    xcb_window_t window = XCB_NONE;
    auto active = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, x11().atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // A property that is present decides even when it holds 0: the result is then empty, and the
    // input focus is not consulted.
    if (active && xcb_get_property_value_length(active.get()) >= 4) {
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(active.get()));
    } else if (auto focus = owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr))) {
        window = focus->focus;
        // In this mode the focus follows the pointer, so the root's child under the pointer stands
        // in for it.
        if (window == XCB_INPUT_FOCUS_POINTER_ROOT) {
            auto pointer = owned(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
            window = pointer ? pointer->child : XCB_NONE;
        }
    }
    window = top_level_of(window);
    if (window == XCB_NONE) {
        return {};
    }
    if (HWND ours = handle_of(window)) {
        return {ours, 0, 0};
    }
    return {nullptr, window, process_of(window)};
}

void x11_backend::poll_events(std::vector<backend_event>& events) {
    std::lock_guard guard(m_lock);
    read_available();
    // Appended, so records the caller already holds stay in front. The queue is emptied under the
    // same lock, so each record is delivered once.
    events.insert(events.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

void x11_backend::read_available() {
    if (m_lost) {
        return;
    }
    for (;;) {
        // The event read ahead by translate_release comes before anything still in xcb's queue,
        // which keeps the server's order. Moving it out also leaves m_lookahead empty for the next
        // read ahead.
        reply_ptr<xcb_generic_event_t> event = std::move(m_lookahead);
        if (!event) {
            event = owned(xcb_poll_for_event(m_connection));
        }
        if (!event) {
            break;
        }
        translate(event.get());
    }
    // xcb_poll_for_event gives null both for no event and for a broken connection; only this check
    // tells them apart. Events read before the break are already queued ahead of connection_lost.
    if (xcb_connection_has_error(m_connection) != 0) {
        m_lost = true;
        std::fprintf(stderr, "The connection to the X display broke: every window is closed.\n");
        m_pending.push_back(event_for(XCB_NONE, backend_event_kind::connection_lost));
    }
}

backend_event x11_backend::event_for(xcb_window_t window, backend_event_kind kind) const {
    backend_event event;
    event.kind = kind;
    event.window = handle_of(window);
    return event;
}

void x11_backend::translate(xcb_generic_event_t* event) {
    // Events sent by other clients carry 0x80 in their type and count like any other.
    const std::uint8_t type = event->response_type & 0x7f;
    switch (type) {
    // Type 0 marks an error, here the late answer to a request sent without a check.
    case 0:
        report_error(*reinterpret_cast<xcb_generic_error_t*>(event));
        break;
    case XCB_KEY_PRESS: {
        const auto& key = *reinterpret_cast<xcb_key_press_event_t*>(event);
        // Looked up before the insert, otherwise every press would look like a repeat.
        const bool repeated = m_pressed.count(key.detail) != 0;
        m_pressed.insert(key.detail);
        translate_key(key, true, repeated);
        break;
    }
    case XCB_KEY_RELEASE:
        translate_release(event);
        break;
    case XCB_BUTTON_PRESS:
    // Press and release share one layout, so a single cast serves both.
    case XCB_BUTTON_RELEASE: {
        const auto& press = *reinterpret_cast<xcb_button_press_event_t*>(event);
        backend_event out = event_for(press.event, backend_event_kind::button);
        out.button = press.detail;
        out.pressed = type == XCB_BUTTON_PRESS;
        out.x = press.event_x;
        out.y = press.event_y;
        out.root_x = press.root_x;
        out.root_y = press.root_y;
        out.state = press.state;
        out.time = press.time;
        m_pending.push_back(out);
        break;
    }
    case XCB_MOTION_NOTIFY: {
        const auto& motion = *reinterpret_cast<xcb_motion_notify_event_t*>(event);
        backend_event out = event_for(motion.event, backend_event_kind::motion);
        out.x = motion.event_x;
        out.y = motion.event_y;
        out.root_x = motion.root_x;
        out.root_y = motion.root_y;
        out.state = motion.state;
        out.time = motion.time;
        m_pending.push_back(out);
        break;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto& leave = *reinterpret_cast<xcb_leave_notify_event_t*>(event);
        backend_event out = event_for(leave.event, backend_event_kind::leave);
        out.detail = leave.detail;
        out.mode = leave.mode;
        m_pending.push_back(out);
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto& focus = *reinterpret_cast<xcb_focus_in_event_t*>(event);
        backend_event out = event_for(focus.event, type == XCB_FOCUS_IN ? backend_event_kind::focus_in
                                                                         : backend_event_kind::focus_out);
        out.detail = focus.detail;
        out.mode = focus.mode;
        m_pending.push_back(out);
        break;
    }
    case XCB_EXPOSE: {
        const auto& expose = *reinterpret_cast<xcb_expose_event_t*>(event);
        backend_event out = event_for(expose.window, backend_event_kind::expose);
        // Origin and size become edges: x 10 with width 5 gives left 10 and right 15.
        out.rect = {expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
        m_pending.push_back(out);
        break;
    }
    case XCB_MAPPING_NOTIFY:
        // Key lookups use a cached table, which would keep the old layout without this.
        xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
        break;
    default:
        translate_structure(event, type);
        break;
    }
}

void x11_backend::translate_key(const xcb_key_press_event_t& key, bool pressed, bool repeated) {
    // Modifier 2 is taken as Num Lock; it only affects the keypad's digits and decimal point.
    const bool num_lock = (key.state & XCB_MOD_MASK_2) != 0;
    const int virtual_key = virtual_key_of_keysym(xcb_key_symbols_get_keysym(m_symbols, key.detail, 0),
                                                  xcb_key_symbols_get_keysym(m_symbols, key.detail, 1),
                                                  num_lock);
    // A key without a virtual key queues no record, though its keycode is still tracked in
    // m_pressed.
    if (virtual_key == 0) {
        return;
    }
    backend_event out = event_for(key.event, backend_event_kind::key);
    out.virtual_key = virtual_key;
    // X keycodes start at 8, so keycode 38 gives scan code 30. The test keeps a smaller value from
    // wrapping round.
    out.scan_code = key.detail >= 8 ? key.detail - 8u : 0u;
    out.pressed = pressed;
    out.previously_down = repeated;
    out.state = key.state;
    out.time = key.time;
    m_pending.push_back(out);
}

void x11_backend::translate_release(xcb_generic_event_t* event) {
    const auto& release = *reinterpret_cast<xcb_key_release_event_t*>(event);
    // The core protocol's auto-repeat sends release and press with one time stamp: the key
    // never went up.
    m_lookahead = owned(xcb_poll_for_event(m_connection));
    if (m_lookahead && (m_lookahead->response_type & 0x7f) == XCB_KEY_PRESS) {
        const auto& next = *reinterpret_cast<xcb_key_press_event_t*>(m_lookahead.get());
        if (next.detail == release.detail && next.time == release.time) {
            // The keycode stays in m_pressed, so the press waiting in m_lookahead is reported as a
            // repeat and no release is seen between.
            return;
        }
    }
    m_pressed.erase(release.detail);
    // A released key was down before, hence previously_down is true.
    translate_key(release, false, true);
}

void x11_backend::translate_structure(xcb_generic_event_t* event, std::uint8_t type) {
    switch (type) {
    case XCB_CONFIGURE_NOTIFY:
        translate_configure(*reinterpret_cast<xcb_configure_notify_event_t*>(event));
        break;
    case XCB_MAP_NOTIFY: {
        const auto& map = *reinterpret_cast<xcb_map_notify_event_t*>(event);
        // The check comes first because indexing m_windows with an unknown id would add an empty
        // record.
        if (m_windows.count(map.window) != 0) {
            m_windows[map.window].unmapped = false;
            m_pending.push_back(event_for(map.window, backend_event_kind::map));
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto& unmap = *reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        const auto found = m_windows.find(unmap.window);
        // Skips windows no longer recorded and the echo of unmap_window. For a request with
        // sequence 500, an event with 500 is dropped and one with 501 is reported.
        if (found == m_windows.end() ||
            (found->second.unmapped && not_after(unmap.sequence, found->second.unmap_sequence))) {
            break;
        }
        m_pending.push_back(event_for(unmap.window, backend_event_kind::unmap));
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& destroyed = *reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (m_windows.count(destroyed.window) != 0) {
            // The record is queued before the erasures, since event_for needs the entry in
            // m_windows to find the handle.
            m_pending.push_back(event_for(destroyed.window, backend_event_kind::destroyed));
            m_by_handle.erase(m_windows[destroyed.window].handle);
            m_windows.erase(destroyed.window);
            x11().remove_own_window(destroyed.window);
        }
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& message = *reinterpret_cast<xcb_client_message_event_t*>(event);
        // A ClientMessage can come from any client with any type, so format, type and first word
        // must all match. The window is not destroyed here; the request is only passed on.
        if (message.format == 32 && message.type == x11().atom("WM_PROTOCOLS") &&
            message.data.data32[0] == x11().atom("WM_DELETE_WINDOW")) {
            m_pending.push_back(event_for(message.window, backend_event_kind::delete_request));
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        translate_property(*reinterpret_cast<xcb_property_notify_event_t*>(event));
        break;
    default:
        break;
    }
}

void x11_backend::translate_configure(const xcb_configure_notify_event_t& event) {
    // The root is not in m_windows, so it has to be handled before the lookup below.
    if (event.window == m_root) {
        backend_event out = event_for(XCB_NONE, backend_event_kind::root_resize);
        out.width = event.width;
        out.height = event.height;
        m_pending.push_back(out);
        return;
    }
    const auto found = m_windows.find(event.window);
    if (found == m_windows.end()) {
        return;
    }
    server_window& record = found->second;
    // An event up to the last configure_window shows geometry that request has replaced or set
    // itself. Reporting it could bring an old rectangle back.
    if (record.configured && not_after(event.sequence, record.configure_sequence)) {
        return;
    }
    RECT client{event.x, event.y, event.x + event.width, event.y + event.height};
    // A client area of 0 is 1 on the server; the record keeps the 0.
    const RECT& asked = record.requested;
    // Asked for 300 by 0, the server holds 300 by 1. The event matches the clamped sizes, so the
    // reported rectangle is 300 by 0 again. If either side differs, the server's size is reported
    // for both.
    if (event.width == clamped(asked.right - asked.left) && event.height == clamped(asked.bottom - asked.top)) {
        client.right = client.left + (asked.right - asked.left);
        client.bottom = client.top + (asked.bottom - asked.top);
    }
    backend_event out = event_for(event.window, backend_event_kind::configure);
    out.rect = client;
    m_pending.push_back(out);
}

void x11_backend::translate_property(const xcb_property_notify_event_t& event) {
    x11_connection& display = x11();
    // A deleted property has no value to read. The event itself carries no value either, so what
    // is fetched below is the state at the time of the reply.
    if (m_windows.count(event.window) == 0 || event.state != XCB_PROPERTY_NEW_VALUE) {
        return;
    }
    bool iconic = false;
    if (event.atom == display.atom("WM_STATE")) {
        auto state = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, event.window, event.atom, XCB_ATOM_ANY, 0, 1), nullptr));
        constexpr std::uint32_t iconic_state = 3;
        iconic = state && xcb_get_property_value_length(state.get()) >= 4 &&
                 *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == iconic_state;
    } else if (event.atom == display.atom("_NET_WM_STATE")) {
        auto state = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, event.window, event.atom, XCB_ATOM_ATOM, 0, 32), nullptr));
        if (state) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
            // The length comes in bytes and an atom takes 4: 12 bytes are 3 atoms. An empty list
            // makes find return the end, which means not hidden.
            const int count = xcb_get_property_value_length(state.get()) / 4;
            iconic = std::find(atoms, atoms + count, display.atom("_NET_WM_STATE_HIDDEN")) != atoms + count;
        }
    }
    // Only becoming iconic is reported here. A window manager that changes both properties can
    // cause two records for one minimising.
    if (iconic) {
        m_pending.push_back(event_for(event.window, backend_event_kind::iconic));
    }
}

void x11_backend::report_error(const xcb_generic_error_t& error) {
    // A broadcast to a window that went away in between is expected.
    if (error.error_code == k_bad_window && error.major_code == k_send_event_request) {
        return;
    }
    std::fprintf(stderr, "X error %u (request %u.%u, sequence %u) ignored.\n", error.error_code,
                 error.major_code, error.minor_code, error.sequence);
}

int x11_backend::descriptor() {
    std::lock_guard guard(m_lock);
    // The descriptor is for waiting only. Events that xcb read while it waited for a reply do not
    // make it readable, so poll_events should run before a wait.
    return m_lost ? -1 : xcb_get_file_descriptor(m_connection);
}

RECT x11_backend::screen() {
    std::lock_guard guard(m_lock);
    // Asked afresh on each call, so the result follows a change of screen size.
    auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_root), nullptr));
    if (!geometry) {
        return {};
    }
    return {0, 0, geometry->width, geometry->height};
}

xcb_window_handle x11_backend::native(HWND window) {
    std::lock_guard guard(m_lock);
    const xcb_window_t id = server_of(window);
    // The handle carries the shared connection, which the receiver must not close. An unknown
    // window gives an empty handle.
    return id != XCB_NONE ? xcb_window_handle{m_connection, id} : xcb_window_handle{};
}

void x11_backend::round_trip() {
    // The server works through requests in order, so this reply proves that the earlier ones were
    // handled, and their events are then in xcb's queue. Waiting for a reply also flushes the
    // output, which is why the callers do not flush. The reply's content is not used.
    owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace

std::unique_ptr<window_backend> make_x11_backend() {
    // get opens the connection if need be. It must succeed before the constructor runs, which uses
    // the pointer and the root window without checks.
    xcb_connection_t* connection = x11().get();
    if (connection == nullptr) {
        return nullptr;
    }
    return std::make_unique<x11_backend>(connection);
}

} // namespace win32::detail
