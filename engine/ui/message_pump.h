#pragma once
// The message pump and what it calls while the queue is empty. Pumps are used through
// their own type, never deleted through these bases.
namespace vyre::ui {

class message_pump_controller {
public:
    // Ends the pump call it is made in (from a listener callback or an event handler).
    virtual void request_stop() = 0;

protected:
    ~message_pump_controller() = default;
};

struct pump_result {
    // A quit message was taken from the queue.
    bool quit = false;
    // Its code; valid when quit.
    int exit_code = 0;
};

class message_pump_listener {
public:
    virtual ~message_pump_listener() = default;
    // Called while nothing waits; true asks to be called again while the queue stays empty.
    virtual bool on_idle() = 0;
    // Called once the waiting messages were handled.
    virtual void on_queue_drained() = 0;
    // Never called by the pump.
    virtual void reserved_3() {}
    virtual void reserved_4() {}
};

class message_pump : public message_pump_controller {
public:
    // Gives the listener at least one chance to work, handles everything queued, returns.
    virtual pump_result pump(message_pump_listener& listener) = 0;

protected:
    ~message_pump() = default;
};

} // namespace vyre::ui
