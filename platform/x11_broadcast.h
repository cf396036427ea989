#pragma once
// Delivery of broadcast window messages to the X display, so a host on the same display
// can follow them: a ClientMessage of the message's name as atom type, format 32, with
// data32[0] = wParam and data32[1] = lParam, sent to every direct child of the root
// window except the program's own, which hear it directly. Runs on the shared connection
// (x11_connection.h), so only when DISPLAY names a display that can be opened.
#include <string>

#include "platform/window_messages.h"

namespace win32::detail {

void x11_broadcast(const std::string& message_name, WPARAM w_param, LPARAM l_param);

} // namespace win32::detail
