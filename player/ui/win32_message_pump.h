#pragma once
// The program's message pump over the main thread's queue: idles with the listener while
// nothing waits, then handles everything queued and returns.
#include "engine/ui/message_pump.h"

namespace player::ui {

class win32_message_pump : public vyre::ui::message_pump {
public:
    // Leaves with quit and the exit code at a quit message, or after the drain. Raises
    // vyre::win32_error "GetMessage".
    vyre::ui::pump_result pump(vyre::ui::message_pump_listener& listener) override;
    // Ends the pump call it is made in; outside one it does nothing.
    void request_stop() override;
    bool running() const { return m_running; }

private:
    bool m_stop_requested = false;
    bool m_running = false;
};

} // namespace player::ui
