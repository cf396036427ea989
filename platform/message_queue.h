#pragma once
// Each thread's message queue. Retrieval order, for PeekMessageW and GetMessageW alike:
// posted messages (first in, first out), then the quit flag of PostQuitMessage, then input
// (the server's events, translated in order), then a WM_PAINT made for the first window
// that needs painting. Before looking, both read every event the server has ready.
#include "platform/window_backend.h"
#include "platform/window_types.h"

namespace win32 {

// Thread-safe. A null window posts to the calling thread. WM_QUIT posted here is an ordinary
// message. FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that is not live.
BOOL PostMessageW(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM w_param, LPARAM l_param);
// Sets the calling thread's quit flag: WM_QUIT(code) comes once no posted message waits.
void PostQuitMessage(int exit_code);
// Only the filter (null, 0, 0) is served (ERROR_INVALID_PARAMETER otherwise). With
// PM_NOREMOVE the message stays, the quit flag too; WM_PAINT always stays until its window
// is validated.
BOOL PeekMessageW(MSG* message, HWND window, UINT filter_min, UINT filter_max, UINT remove);
// Waits for a message: 0 for WM_QUIT (the flag is cleared), -1 for a bad filter or
// argument, TRUE otherwise.
BOOL GetMessageW(MSG* message, HWND window, UINT filter_min, UINT filter_max);
// Calls the procedure of the message's window; messages without a window go nowhere.
LRESULT DispatchMessageW(const MSG* message);

namespace detail {
// Hands a server event to the queue of its window's thread (the translation is in
// input_translation.h); tests feed events here without a server.
void deliver_backend_event(const backend_event& event);
// Drops what is queued for a window that is going. Callers hold window_lock().
void discard_messages_of(HWND window);
} // namespace detail

} // namespace win32
