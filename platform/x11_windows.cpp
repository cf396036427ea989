#include "platform/x11_windows.h"

namespace win32::detail {

std::unique_ptr<window_backend> make_x11_backend() { return nullptr; }

} // namespace win32::detail
