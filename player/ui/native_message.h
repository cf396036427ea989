#pragma once
// One message as the window procedure received it, and what handles it.
#include <cstdint>

#include "platform/window_types.h"

namespace player::ui {

struct native_message {
    win32::HWND hwnd = nullptr;
    std::uint32_t message = 0;
    win32::WPARAM wparam = 0;
    win32::LPARAM lparam = 0;
};

class native_window_message_handler {
public:
    virtual ~native_window_message_handler() = default;
    // The window procedure's result.
    virtual win32::LRESULT handle_message(const native_message& message) = 0;
};

} // namespace player::ui
