#pragma once
// The window layer's core records, shared by the areas that serve its calls: classes,
// windows, per-thread queues and the focus model. One lock guards them all; it is never
// held while a window procedure, a hook or the backend runs, because those call back in.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_backend.h"
#include "platform/window_types.h"

namespace win32::detail {

struct class_record {
    std::wstring name;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int windows = 0;
};

struct window_record {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<class_record> window_class;
    DWORD style = 0;
    DWORD ex_style = 0;
    LONG_PTR user_data = 0;
    std::wstring title;
    // The client area on the screen: the stored truth, which may be empty. The window
    // rectangle is derived from it and the frame of the current style.
    RECT client;
    // The client rectangle before the window was maximised.
    RECT restore_client;
    bool alive = true;
    bool destroying = false;
    bool visible = false;
    bool maximized = false;
    bool minimized = false;
    // The update region's bounding box in client coordinates; empty when validated.
    RECT update;
    bool erase = false;
    bool leave_tracking = false;
    bool has_server_window = false;
    bool viewable = false;
    // A focus request made while the server window was not viewable yet.
    bool focus_pending = false;
    // The last press, for double clicks.
    int last_button = 0;
    DWORD last_press_time = 0;
    int last_press_x = 0;
    int last_press_y = 0;
};

// An input entry: a message ready to be retrieved, or (no message) a change of window state
// applied when the queue reaches it, so state changes keep their order with the input.
struct input_entry {
    std::optional<MSG> message;
    backend_event event;
    // Key messages update the key state when they are retrieved.
    bool key = false;
};

class thread_queue {
public:
    thread_queue();
    ~thread_queue();
    thread_queue(const thread_queue&) = delete;
    thread_queue& operator=(const thread_queue&) = delete;

    // Wakes a GetMessageW waiting on this queue.
    void wake() const;
    // Clears the wake-up signal; the descriptor to wait on.
    void clear_wake() const;
    int wake_descriptor() const { return m_wake; }

    std::deque<MSG> posted;
    std::deque<input_entry> input;
    bool quit = false;
    int quit_code = 0;

private:
    int m_wake = -1;
};

// Another client's window, as the foreground answer names it.
struct foreign_record {
    std::uint32_t server_window = 0;
    DWORD process_id = 0;
};

struct window_state {
    std::vector<std::shared_ptr<class_record>> classes;
    ATOM next_atom = 0xC000;
    std::map<HWND, std::shared_ptr<window_record>> windows;
    std::map<HWND, foreign_record> foreign;
    std::map<DWORD, std::unique_ptr<thread_queue>> queues;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND foreground = nullptr;
    std::uintptr_t next_handle = 0x20000;
};

std::recursive_mutex& window_lock();
// Callers hold window_lock().
window_state& state();

// A fresh handle value, never handed out before; never HWND_BROADCAST nor a fixed handle.
std::uintptr_t allocate_handle();
// The record of a live window, or null. Callers hold window_lock().
std::shared_ptr<window_record> live_window(HWND window);
// Sets ERROR_INVALID_WINDOW_HANDLE when the window is not live.
std::shared_ptr<window_record> live_window_or_error(HWND window);
// The class a name (or MAKEINTATOM atom) names for a module, or null. Callers hold
// window_lock().
std::shared_ptr<class_record> find_class(const wchar_t* name, HINSTANCE instance);
// The calling thread's queue, made on first use. Callers hold window_lock().
thread_queue& queue_of(DWORD thread);

// The frame around the client area for a style: left, top, right and bottom widths.
RECT frame_of(DWORD style);
RECT outer_of(const RECT& client, DWORD style);
RECT client_of(const RECT& outer, DWORD style);
int width_of(const RECT& rect);
int height_of(const RECT& rect);
bool is_empty(const RECT& rect);

// The display backend, chosen on first use: null when windows are headless.
window_backend* backend();
// The backend when one was chosen already; never opens a connection.
window_backend* chosen_backend();
// True once the program runs without a backend (chosen, or no display).
bool headless();

// Calls the procedure of every live window of the calling thread, in creation order.
void send_to_thread_windows(UINT message, WPARAM w_param, LPARAM l_param);
// Calls the window's class procedure; 0 for a window that is not live.
LRESULT call_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);

} // namespace win32::detail
