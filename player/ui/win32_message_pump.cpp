/*
 * Idles with the listener until a message waits or the listener declines to go on, then dispatches
 * what is queued and reports the drain. A stop asked for while idling returns at once without that
 * report; one asked for by a message handler still gets it.
 */
#include "player/ui/win32_message_pump.h"

#include <utility>

#include "engine/core/win32_error.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/window_constants.h"

namespace player::ui {
namespace {

// Leaves the message in the queue for GetMessageW to take.
bool message_waits() {
    win32::MSG message;
    return win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_NOREMOVE) != win32::FALSE;
}

} // namespace

vyre::ui::pump_result win32_message_pump::pump(vyre::ui::message_pump_listener& listener) {
    // Puts the former value back on every way out, exceptions included, so a nested call leaves
    // the flag true for the outer one.
    struct restore_running {
        bool& running;
        bool before;
        ~restore_running() { running = before; }
    } restore{m_running, std::exchange(m_running, true)};
    // A stop ends only the call it was asked in.
    m_stop_requested = false;
    while (!message_waits()) {
        const bool again = listener.on_idle();
        if (m_stop_requested) {
            return {};
        }
        if (!again) {
            break;
        }
    }
    while (!m_stop_requested && message_waits()) {
        win32::MSG message;
        const win32::BOOL got = win32::GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW gives -1 on failure, so its result is no plain truth value.
        if (got == -1) {
            throw vyre::win32_error("GetMessage");
        }
        if (message.message == win32::WM_QUIT) {
            return {true, static_cast<int>(message.wParam)};
        }
        win32::TranslateMessage(&message);
        win32::DispatchMessageW(&message);
    }
    listener.on_queue_drained();
    return {};
}

void win32_message_pump::request_stop() {
    if (m_running) {
        m_stop_requested = true;
    }
}

} // namespace player::ui
