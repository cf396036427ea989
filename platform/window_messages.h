#pragma once
// Registered window messages and their broadcast, the channel through which the program
// tells a host about its progress. Names compare without regard to case, as in the Win32
// atom table. A broadcast reaches a process-wide observer, so tests can follow it without
// any display.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace win32 {

struct window_object;
using HWND = window_object*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// Stands for "every top-level window"; never a real window.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(std::uintptr_t{0xffff});

// The same name gives the same id, counting up from 0xC000 in order of first registration.
// A null or empty name gives 0 with ERROR_INVALID_PARAMETER.
UINT RegisterWindowMessageW(const wchar_t* name);

// Only HWND_BROADCAST is served: the message goes to the procedure of each window of the
// calling thread (hidden ones too), then to the broadcast observer, then, when DISPLAY is
// set, to the other top-level windows of the X display (x11_broadcast.h). Returns TRUE.
BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM w_param, LPARAM l_param);

struct broadcast_message {
    UINT message;
    WPARAM w_param;
    LPARAM l_param;

    bool operator==(const broadcast_message&) const = default;
};

// Receives every broadcast, in order, on the sending thread. Pass an empty function to clear.
void set_broadcast_observer(std::function<void(const broadcast_message&)> observer);

// Records broadcasts while it lives (it installs itself as the observer).
class broadcast_recorder {
public:
    broadcast_recorder();
    ~broadcast_recorder();
    broadcast_recorder(const broadcast_recorder&) = delete;
    broadcast_recorder& operator=(const broadcast_recorder&) = delete;

    std::vector<broadcast_message> take();

private:
    struct state;
    std::shared_ptr<state> m_state;
};

} // namespace win32
