#pragma once
// What an object implements to be told of another object's changes.

namespace vyre {

// The event-independent part of every observer; lets a connection hold observers of any
// event type.
class observer_base {
public:
    virtual ~observer_base() = default;

protected:
    observer_base() = default;
    observer_base(const observer_base&) = default;
    observer_base& operator=(const observer_base&) = default;
};

template <typename E>
class observer : public observer_base {
public:
    // Receives one event from an observable this observer was added to.
    virtual void on_notify(const E& event) = 0;
};

} // namespace vyre
