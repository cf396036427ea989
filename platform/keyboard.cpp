/*
 * Keeps one process-wide table of 256 key bytes and works out characters from it. The queue
 * updates the table through apply_key_message when it removes a key message, so a TranslateMessage
 * call right after that retrieval sees the modifiers its event carried. The character is posted as
 * a message of its own and reaches the program by a later retrieval.
 */
#include "platform/keyboard.h"

#include <array>
#include <atomic>
#include <optional>

#include "platform/message_queue.h"
#include "platform/window_constants.h"
#include "platform/window_backend.h"

namespace win32 {
namespace {

constexpr std::uint8_t k_down = 0x80;
constexpr std::uint8_t k_toggled = 0x01;

// Each byte is atomic on its own, so GetKeyState can read it without taking a lock.
std::array<std::atomic<std::uint8_t>, 256>& keys() {
    static std::array<std::atomic<std::uint8_t>, 256> instance{};
    return instance;
}

void set_down(int virtual_key, bool down) {
    auto& key = keys()[static_cast<std::size_t>(virtual_key) & 0xFF];
    std::uint8_t value = key.load();
    const bool was_down = (value & k_down) != 0;
    // Only a change from up to down flips the toggle, so repeated presses of a held key leave it
    // alone. From 0x00, a press gives 0x81, the release 0x01, the next press 0x80 and its release
    // 0x00.
    if (down && !was_down) {
        // Lock keys toggle on each press.
        value ^= k_toggled;
    }
    key.store(static_cast<std::uint8_t>(down ? (value | k_down) : (value & ~k_down)));
}

bool is_down(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

bool is_toggled(int virtual_key) { return (GetKeyState(virtual_key) & 1) != 0; }

std::optional<char> digit_row(int key, bool shift) {
    // Indexed by the digit: '2' with Shift picks entry 2, '@'.
    static constexpr char shifted[] = ")!@#$%^&*(";
    if (key >= '0' && key <= '9') {
        return shift ? shifted[key - '0'] : static_cast<char>(key);
    }
    return std::nullopt;
}

std::optional<char> letter(int key, bool shift, bool control) {
    if (key < 'A' || key > 'Z') {
        return std::nullopt;
    }
    // Control wins over Shift and Caps Lock: Control+C gives 3 either way.
    if (control) {
        return static_cast<char>(key - 'A' + 1);
    }
    // Shift and Caps Lock cancel each other, so both together give a lower-case letter.
    const bool upper = shift != is_toggled(VK_CAPITAL);
    return static_cast<char>(upper ? key : key - 'A' + 'a');
}

std::optional<char> keypad(int key) {
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return static_cast<char>('0' + key - VK_NUMPAD0);
    }
    switch (key) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return std::nullopt;
    }
}

std::optional<char> control_key(int key, bool shift) {
    switch (key) {
    case VK_ESCAPE: return '\x1B';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_SPACE: return ' ';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    default: return std::nullopt;
    }
}

std::optional<char> character_of(int key) {
    const bool shift = is_down(VK_SHIFT);
    const bool control = is_down(VK_CONTROL);
    if (auto c = letter(key, shift, control)) {
        return c;
    }
    // Letters were tried before this test, so Control with any other key posts nothing.
    if (control) {
        return std::nullopt;
    }
    if (auto c = digit_row(key, shift)) {
        return c;
    }
    if (auto c = keypad(key)) {
        return c;
    }
    return control_key(key, shift);
}

} // namespace

SHORT GetKeyState(int virtual_key) {
    const std::uint8_t value = keys()[static_cast<std::size_t>(virtual_key) & 0xFF].load();
    // As a SHORT, 0x8000 is negative, so a held key can be told by the sign as well as by the
    // mask.
    return static_cast<SHORT>(((value & k_down) != 0 ? 0x8000 : 0) | (value & k_toggled));
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr ||
        (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    const auto character = character_of(static_cast<int>(message->wParam));
    if (!character) {
        return FALSE;
    }
    const UINT kind = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    return PostMessageW(message->hwnd, kind,
                        static_cast<WPARAM>(static_cast<unsigned char>(*character)),
                        message->lParam);
}

void set_key_state(int virtual_key, bool down) { set_down(virtual_key, down); }

namespace detail {

void apply_key_message(const MSG& message, unsigned state) {
    // The event's own key must come last, so that it overrides what the modifier state says of
    // that same key.
    set_down(VK_SHIFT, (state & state_shift) != 0);
    set_down(VK_CONTROL, (state & state_control) != 0);
    set_down(VK_MENU, (state & state_alt) != 0);
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    set_down(static_cast<int>(message.wParam), down);
}

} // namespace detail

} // namespace win32
