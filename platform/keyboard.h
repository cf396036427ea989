#pragma once
// The key state and character translation. The key state follows the input messages as
// they are retrieved: Shift, Control and Alt from the modifier state the event carried, then
// the event's own key, so Alt's own press reports Alt down. Posted key messages leave it
// alone, as on Windows.
#include "platform/window_types.h"

namespace win32 {

// High bit set while the key is down; bit 0 is the toggle of Caps Lock and Num Lock.
SHORT GetKeyState(int virtual_key);
// Posts WM_CHAR (WM_SYSCHAR for the SYS forms) for a key-down message whose key gives a
// character on a US layout: letters by Shift and Caps Lock, Control+letter 0x01-0x1A,
// digits and their shifted signs, Space, Escape, Return, Back, Tab and the keypad's digits
// and signs. TRUE when it posted one.
BOOL TranslateMessage(const MSG* message);

// Test seam: a key's down state, as if input had brought it.
void set_key_state(int virtual_key, bool down);

namespace detail {
// Applies a retrieved input key message, with the modifier state of its event.
void apply_key_message(const MSG& message, unsigned state);
} // namespace detail

} // namespace win32
