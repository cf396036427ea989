#pragma once
// The engine's key codes, the value of key_event::key, and their virtual keys. A virtual key
// outside the table has no code (0) and gives no key event. The arrows are not in virtual-key
// order: Right is 54, Up 55.
namespace vyre::ui::events {

// The key code of a Windows virtual key, or 0.
int virtual_key_to_key_code(unsigned virtual_key);

namespace keys {
// '0'-'9' are 1-10 and 'A'-'Z' 11-36.
constexpr int digit(int n) { return 1 + n; }
constexpr int letter(char upper) { return 11 + (upper - 'A'); }
inline constexpr int cancel = 37;
inline constexpr int back = 38;
inline constexpr int tab = 39;
inline constexpr int clear = 40;
inline constexpr int enter = 41;
inline constexpr int shift = 42;
inline constexpr int control = 43;
inline constexpr int alt = 44;
inline constexpr int pause = 45;
inline constexpr int caps_lock = 46;
inline constexpr int escape = 47;
inline constexpr int space = 48;
inline constexpr int page_up = 49;
inline constexpr int page_down = 50;
inline constexpr int end = 51;
inline constexpr int home = 52;
inline constexpr int left = 53;
inline constexpr int right = 54;
inline constexpr int up = 55;
inline constexpr int down = 56;
inline constexpr int select = 57;
inline constexpr int print = 58;
inline constexpr int execute = 59;
inline constexpr int print_screen = 60;
inline constexpr int insert = 61;
inline constexpr int del = 62;
inline constexpr int help = 63;
inline constexpr int sleep = 64;
constexpr int numpad(int n) { return 65 + n; }
inline constexpr int multiply = 75;
inline constexpr int add = 76;
inline constexpr int separator = 77;
inline constexpr int subtract = 78;
inline constexpr int decimal = 79;
inline constexpr int divide = 80;
inline constexpr int num_lock = 81;
inline constexpr int scroll_lock = 82;
constexpr int function(int n) { return 82 + n; }  // F1 is 83, F24 106
inline constexpr int period = 107;
inline constexpr int comma = 108;
} // namespace keys

} // namespace vyre::ui::events
