#pragma once
// The window backend on the X display (xcb), over the shared connection.
#include <memory>

#include "platform/window_backend.h"

namespace win32::detail {

// Null when the display cannot serve windows.
std::unique_ptr<window_backend> make_x11_backend();

} // namespace win32::detail
