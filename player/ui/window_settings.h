#pragma once
// Where a window goes and what it looks like by default.
#include "platform/window_types.h"

namespace player::ui {

struct window_settings {
    win32::HICON icon = nullptr;
    int x = 0;
    int y = 0;
    // The client area.
    int width = 1024;
    int height = 768;
};

} // namespace player::ui
