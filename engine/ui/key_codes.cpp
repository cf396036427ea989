#include "engine/ui/key_codes.h"

#include "platform/window_constants.h"

namespace vyre::ui::events {
namespace {

struct key_row {
    int virtual_key;
    int code;
};

// The keys that are neither in a run nor in order.
constexpr key_row k_single_keys[] = {
    {win32::VK_CANCEL, keys::cancel},     {win32::VK_BACK, keys::back},
    {win32::VK_TAB, keys::tab},           {win32::VK_CLEAR, keys::clear},
    {win32::VK_RETURN, keys::enter},      {win32::VK_SHIFT, keys::shift},
    {win32::VK_CONTROL, keys::control},   {win32::VK_MENU, keys::alt},
    {win32::VK_PAUSE, keys::pause},       {win32::VK_CAPITAL, keys::caps_lock},
    {win32::VK_ESCAPE, keys::escape},     {win32::VK_SPACE, keys::space},
    {win32::VK_PRIOR, keys::page_up},     {win32::VK_NEXT, keys::page_down},
    {win32::VK_END, keys::end},           {win32::VK_HOME, keys::home},
    {win32::VK_LEFT, keys::left},         {win32::VK_RIGHT, keys::right},
    {win32::VK_UP, keys::up},             {win32::VK_DOWN, keys::down},
    {win32::VK_SELECT, keys::select},     {win32::VK_PRINT, keys::print},
    {win32::VK_EXECUTE, keys::execute},   {win32::VK_SNAPSHOT, keys::print_screen},
    {win32::VK_INSERT, keys::insert},     {win32::VK_DELETE, keys::del},
    {win32::VK_HELP, keys::help},         {win32::VK_SLEEP, keys::sleep},
    {win32::VK_MULTIPLY, keys::multiply}, {win32::VK_ADD, keys::add},
    {win32::VK_SEPARATOR, keys::separator}, {win32::VK_SUBTRACT, keys::subtract},
    {win32::VK_DECIMAL, keys::decimal},   {win32::VK_DIVIDE, keys::divide},
    {win32::VK_NUMLOCK, keys::num_lock},  {win32::VK_SCROLL, keys::scroll_lock},
    {win32::VK_OEM_PERIOD, keys::period}, {win32::VK_OEM_COMMA, keys::comma},
};

} // namespace

int virtual_key_to_key_code(unsigned virtual_key) {
    const int key = static_cast<int>(virtual_key);
    if (key >= '0' && key <= '9') {
        return keys::digit(key - '0');
    }
    if (key >= 'A' && key <= 'Z') {
        return keys::letter(static_cast<char>(key));
    }
    if (key >= win32::VK_NUMPAD0 && key <= win32::VK_NUMPAD9) {
        return keys::numpad(key - win32::VK_NUMPAD0);
    }
    if (key >= win32::VK_F1 && key <= win32::VK_F24) {
        return keys::function(key - win32::VK_F1 + 1);
    }
    for (const auto& row : k_single_keys) {
        if (row.virtual_key == key) {
            return row.code;
        }
    }
    return 0;
}

} // namespace vyre::ui::events
