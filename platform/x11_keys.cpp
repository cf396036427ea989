/*
 * Translates an X keysym pair to one virtual key. virtual_key_of_keysym picks which level counts,
 * and of_one_level maps it, first by ranges and then by table.
 */
#include "platform/x11_keys.h"

#include "platform/window_constants.h"

namespace win32::detail {
namespace {

struct keysym_row {
    std::uint32_t keysym;
    int virtual_key;
};

// Searched from the top after the range checks, so letters, digits and function keys need no row.
// Several keysyms may share a virtual key, but a keysym needs only one row, as the first match
// wins.
constexpr keysym_row k_keysyms[] = {
    {0x0020, VK_SPACE},     {0x002C, VK_OEM_COMMA}, {0x002E, VK_OEM_PERIOD},
    {0xFF08, VK_BACK},      {0xFF09, VK_TAB},       {0xFE20, VK_TAB},
    {0xFF0B, VK_CLEAR},     {0xFF0D, VK_RETURN},    {0xFF13, VK_PAUSE},
    {0xFF14, VK_SCROLL},    {0xFF1B, VK_ESCAPE},    {0xFF50, VK_HOME},
    {0xFF51, VK_LEFT},      {0xFF52, VK_UP},        {0xFF53, VK_RIGHT},
    {0xFF54, VK_DOWN},      {0xFF55, VK_PRIOR},     {0xFF56, VK_NEXT},
    {0xFF57, VK_END},       {0xFF60, VK_SELECT},    {0xFF61, VK_SNAPSHOT},
    {0xFF62, VK_EXECUTE},   {0xFF63, VK_INSERT},    {0xFF69, VK_CANCEL},
    {0xFF6A, VK_HELP},      {0xFF6B, VK_CANCEL},    {0xFF7F, VK_NUMLOCK},
    {0xFF8D, VK_RETURN},    {0xFF95, VK_HOME},      {0xFF96, VK_LEFT},
    {0xFF97, VK_UP},        {0xFF98, VK_RIGHT},     {0xFF99, VK_DOWN},
    {0xFF9A, VK_PRIOR},     {0xFF9B, VK_NEXT},      {0xFF9C, VK_END},
    {0xFF9D, VK_CLEAR},     {0xFF9E, VK_INSERT},    {0xFF9F, VK_DELETE},
    {0xFFAA, VK_MULTIPLY},  {0xFFAB, VK_ADD},       {0xFFAC, VK_SEPARATOR},
    {0xFFAD, VK_SUBTRACT},  {0xFFAE, VK_DECIMAL},   {0xFFAF, VK_DIVIDE},
    {0xFFE1, VK_SHIFT},     {0xFFE2, VK_SHIFT},     {0xFFE3, VK_CONTROL},
    {0xFFE4, VK_CONTROL},   {0xFFE5, VK_CAPITAL},   {0xFFE7, VK_MENU},
    {0xFFE8, VK_MENU},      {0xFFE9, VK_MENU},      {0xFFEA, VK_MENU},
    {0xFFFF, VK_DELETE},    {0x1008FF2F, VK_SLEEP}, {0x1008FF14, VK_MEDIA_PLAY_PAUSE},
};

constexpr std::uint32_t k_keypad_0 = 0xFFB0;
constexpr std::uint32_t k_keypad_9 = 0xFFB9;
constexpr std::uint32_t k_keypad_decimal = 0xFFAE;
constexpr std::uint32_t k_f1 = 0xFFBE;
constexpr std::uint32_t k_f24 = 0xFFD5;

bool keypad_number(std::uint32_t keysym) {
    return (keysym >= k_keypad_0 && keysym <= k_keypad_9) || keysym == k_keypad_decimal;
}

int of_one_level(std::uint32_t keysym) {
    if (keysym >= 'a' && keysym <= 'z') {
        // Letter virtual keys are the upper-case ASCII codes: 'q' (0x71) gives 0x51.
        return static_cast<int>(keysym - 'a' + 'A');
    }
    if ((keysym >= 'A' && keysym <= 'Z') || (keysym >= '0' && keysym <= '9')) {
        return static_cast<int>(keysym);
    }
    if (keysym >= k_keypad_0 && keysym <= k_keypad_9) {
        return VK_NUMPAD0 + static_cast<int>(keysym - k_keypad_0);
    }
    if (keysym >= k_f1 && keysym <= k_f24) {
        // The range is contiguous: 0xFFC0 lies 2 above k_f1 and gives VK_F1 + 2, which is F3.
        return VK_F1 + static_cast<int>(keysym - k_f1);
    }
    for (const auto& row : k_keysyms) {
        if (row.keysym == keysym) {
            return row.virtual_key;
        }
    }
    return 0;
}

} // namespace

int virtual_key_of_keysym(std::uint32_t level0, std::uint32_t level1, bool num_lock) {
    // With Num Lock on, a key with levels 0xFF95 and 0xFFB7 gives VK_NUMPAD0 + 7; with it off,
    // VK_HOME. Other keys use level 0 whatever the modifiers, so Shift does not change the virtual
    // key.
    if (num_lock && keypad_number(level1)) {
        return of_one_level(level1);
    }
    return of_one_level(level0);
}

} // namespace win32::detail
