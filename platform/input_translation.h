#pragma once
// How server events become messages. Keys: WM_SYSKEYDOWN/UP while Alt is down and Control
// is not, or for F10, else WM_KEYDOWN/UP; lParam repeat 1, the scan code in bits 16-23, bit
// 29 Alt for the SYS forms, bit 30 previously down, bit 31 released. Buttons 1-3 give the
// left, middle and right messages (a second press within 500 ms and 2 pixels on a
// CS_DBLCLKS class is a double click); 4 and 5 the wheel (+120, -120, screen position);
// motion WM_MOUSEMOVE; a leave WM_MOUSELEAVE while leave tracking is armed; a close request
// WM_SYSCOMMAND(SC_CLOSE). The other events change window state when the queue reaches them.
#include <optional>

#include "platform/window_state.h"

namespace win32::detail {

// The queue entry of an event, or nothing when it gives none. An expose is applied at
// once. Callers hold window_lock().
std::optional<input_entry> translate_event(const backend_event& event, window_record& window);
// Applies a state-change entry when the queue reaches it. No lock held.
void apply_state_change(const backend_event& event);

} // namespace win32::detail
