/*
 * Collects posted messages and server events in a queue for each thread and hands them out one at
 * a time. Server events pass through deliver_backend_event, which picks the thread, has the event
 * translated and appends the entry to that queue's input. PeekMessageW and GetMessageW first read
 * the server, then let next_message choose; only GetMessageW sleeps when nothing is found.
 * window_lock() guards the queues, but it is not held while state changes are applied or while the
 * thread polls.
 */
#include "platform/message_queue.h"

#include <cerrno>
#include <optional>
#include <poll.h>

#include "platform/errors.h"
#include "platform/faults.h"
#include "platform/input_translation.h"
#include "platform/keyboard.h"
#include "platform/painting.h"
#include "platform/threads.h"
#include "platform/time.h"
#include "platform/window_constants.h"
#include "platform/window_state.h"

namespace win32 {
namespace {

bool whole_queue(HWND window, UINT filter_min, UINT filter_max) {
    return window == nullptr && filter_min == 0 && filter_max == 0;
}

// Callers hold window_lock(). The message goes in before the wake, so a thread that wakes finds
// it.
void post_to(detail::thread_queue& queue, HWND window, UINT message, WPARAM w_param,
             LPARAM l_param) {
    queue.posted.push_back({window, message, w_param, l_param, timeGetTime(), {}});
    queue.wake();
}

// Whichever thread retrieves messages reads events for all windows. They are collected first and
// delivered one by one, each delivery taking the lock itself and waking the thread that owns the
// window.
void pull_server_events() {
    detail::window_backend* server = detail::chosen_backend();
    if (server == nullptr) {
        return;
    }
    std::vector<detail::backend_event> events;
    server->poll_events(events);
    for (const auto& event : events) {
        detail::deliver_backend_event(event);
    }
}

// A message when one waits in retrieval order; removed when `remove`. State changes met on
// the way are applied, without the lock.
std::optional<MSG> next_message(DWORD thread, bool remove) {
    // Each round either returns a message or takes one state change off the input. After applying
    // a change it starts again at the posted messages, so anything posted meanwhile goes ahead of
    // the remaining input.
    for (;;) {
        std::optional<detail::input_entry> change;
        {
            std::lock_guard guard(detail::window_lock());
            auto& queue = detail::queue_of(thread);
            if (!queue.posted.empty()) {
                const MSG message = queue.posted.front();
                if (remove) {
                    queue.posted.pop_front();
                }
                return message;
            }
            if (queue.quit) {
                // Removal clears the flag, while a peek leaves it set for the next call.
                queue.quit = !remove;
                return MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quit_code), 0,
                           timeGetTime(), {}};
            }
            if (!queue.input.empty()) {
                detail::input_entry& entry = queue.input.front();
                if (entry.message) {
                    const MSG message = *entry.message;
                    if (remove) {
                        // The key state moves only on removal, so peeking at a key message does
                        // not alter what GetKeyState reports.
                        if (entry.key) {
                            detail::apply_key_message(message, entry.event.state);
                        }
                        queue.input.pop_front();
                    }
                    return message;
                }
                // A state change is taken out even when the caller only peeks, since it is no
                // message to return and would block the input behind it. It is moved to a local so
                // it can be applied after the lock is released.
                change = std::move(entry);
                queue.input.pop_front();
            }
        }
        if (!change) {
            break;
        }
        detail::apply_state_change(change->event);
    }
    // Reached only when posted messages, the quit flag and input are all used up, so a steady flow
    // of them holds painting back.
    if (HWND window = detail::window_to_paint(thread)) {
        return MSG{window, WM_PAINT, 0, 0, timeGetTime(), {}};
    }
    return std::nullopt;
}

// Sleeps until a post wakes the queue or the server has something to read.
void wait_for_messages(DWORD thread) {
    int wake = -1;
    {
        // The lock covers only the fetch of the descriptor. Holding it through the poll would keep
        // other threads from posting the message that ends the wait.
        std::lock_guard guard(detail::window_lock());
        wake = detail::queue_of(thread).wake_descriptor();
    }
    // The second entry counts only when there is a server with a valid descriptor; otherwise just
    // the wake descriptor is polled.
    pollfd watched[2] = {{wake, POLLIN, 0}, {-1, POLLIN, 0}};
    if (detail::window_backend* server = detail::chosen_backend()) {
        watched[1].fd = server->descriptor();
    }
    int ready;
    // A signal can interrupt the poll without anything being ready, so it is started again.
    do {
        ready = ::poll(watched, watched[1].fd >= 0 ? 2 : 1, -1);
    } while (ready < 0 && errno == EINTR);
    std::lock_guard guard(detail::window_lock());
    // Clearing loses no message: a post made before this point is already in the queue, and
    // GetMessageW looks there again before it sleeps.
    detail::queue_of(thread).clear_wake();
}

} // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    std::lock_guard guard(detail::window_lock());
    DWORD thread = GetCurrentThreadId();
    if (window != nullptr) {
        // The check and the push happen under one hold of the lock, so discard_messages_of cannot
        // run between them and leave a message behind for a window that is gone.
        const auto record = detail::live_window_or_error(window);
        if (!record) {
            return FALSE;
        }
        thread = record->thread;
    }
    post_to(detail::queue_of(thread), window, message, w_param, l_param);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM w_param, LPARAM l_param) {
    std::lock_guard guard(detail::window_lock());
    post_to(detail::queue_of(thread_id), nullptr, message, w_param, l_param);
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    std::lock_guard guard(detail::window_lock());
    auto& queue = detail::queue_of(GetCurrentThreadId());
    // This is a flag and not a queue entry: calls with 1 and then 2 before retrieval give a single
    // WM_QUIT with wParam 2.
    queue.quit = true;
    queue.quit_code = exit_code;
    queue.wake();
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filter_min, UINT filter_max, UINT remove) {
    if (message == nullptr || !whole_queue(window, filter_min, filter_max)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pull_server_events();
    const auto found = next_message(GetCurrentThreadId(), (remove & PM_REMOVE) != 0);
    if (!found) {
        return FALSE;
    }
    *message = *found;
    return TRUE;
}

BOOL GetMessageW(MSG* message, HWND window, UINT filter_min, UINT filter_max) {
    if (faults::take("GetMessageW")) {
        return -1;
    }
    if (message == nullptr || !whole_queue(window, filter_min, filter_max)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const DWORD thread = GetCurrentThreadId();
    for (;;) {
        // Read what the server has ready before every wait: its buffer may hold events the
        // descriptor no longer signals.
        pull_server_events();
        if (const auto found = next_message(thread, true)) {
            *message = *found;
            // Only the message number is tested, so a WM_QUIT that was posted as an ordinary
            // message also returns 0.
            return found->message == WM_QUIT ? 0 : TRUE;
        }
        wait_for_messages(thread);
    }
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr) {
        return 0;
    }
    return detail::call_procedure(message->hwnd, message->message, message->wParam,
                                  message->lParam);
}

namespace detail {

void deliver_backend_event(const backend_event& event) {
    std::lock_guard guard(window_lock());
    DWORD thread = GetCurrentThreadId();
    std::optional<input_entry> entry;
    // These two kinds are not looked up by window. They go to the thread that read them, as
    // entries without a message, which next_message applies as state changes.
    if (event.kind == backend_event_kind::root_resize ||
        event.kind == backend_event_kind::connection_lost) {
        entry = input_entry{std::nullopt, event, false};
    } else if (const auto record = live_window(event.window)) {
        thread = record->thread;
        entry = translate_event(event, *record);
    }
    if (!entry) {
        return;
    }
    auto& queue = queue_of(thread);
    // Only the newest entry is compared, so order against other input is kept: move, press, move
    // stays three entries, while move, move, press becomes two.
    const bool motion = entry->message && entry->message->message == WM_MOUSEMOVE;
    if (motion && !queue.input.empty() && queue.input.back().message &&
        queue.input.back().message->message == WM_MOUSEMOVE &&
        queue.input.back().message->hwnd == entry->message->hwnd) {
        // Consecutive motion of one window: only where the pointer ended up matters.
        queue.input.back() = std::move(*entry);
    } else {
        queue.input.push_back(std::move(*entry));
    }
    queue.wake();
}

void discard_messages_of(HWND window) {
    for (auto& [thread, queue] : state().queues) {
        std::erase_if(queue->posted, [&](const MSG& m) { return m.hwnd == window; });
        // State-change entries carry no message, so they are matched by the window of their event.
        std::erase_if(queue->input, [&](const input_entry& e) {
            return e.event.window == window || (e.message && e.message->hwnd == window);
        });
    }
}

} // namespace detail

} // namespace win32
