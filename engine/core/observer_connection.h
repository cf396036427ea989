#pragma once
// Keeps one observer added to one observable for the connection's lifetime. Not a template,
// so objects can keep connections to observables of different event types in one vector.
#include "engine/core/observable.h"
#include "engine/core/observer.h"

namespace vyre {

// The observable must outlive the connection (or the connection be reset first).
class observer_connection {
public:
    observer_connection() = default;
    template <typename E>
    observer_connection(observer<E>& o, observable<E>& source) {
        connect(o, source);
    }
    observer_connection(observer_connection&& other) noexcept;
    observer_connection& operator=(observer_connection&& other) noexcept;
    observer_connection(const observer_connection&) = delete;
    observer_connection& operator=(const observer_connection&) = delete;
    ~observer_connection();

    // Adds the observer to the observable and remembers both, dropping an earlier
    // connection first.
    template <typename E>
    void connect(observer<E>& o, observable<E>& source) {
        reset();
        source.add(o);
        m_observer = &o;
        m_source = &source;
        m_remove = &remove_from<E>;
    }

    // Removes the observer; afterwards the connection is empty. Does nothing when empty.
    void reset() noexcept;

    bool connected() const { return m_observer != nullptr; }

private:
    template <typename E>
    static void remove_from(void* source, observer_base& o) {
        static_cast<observable<E>*>(source)->remove(static_cast<observer<E>&>(o));
    }

    observer_base* m_observer = nullptr;
    void* m_source = nullptr; // an observable<E> of the E that m_remove was made for
    void (*m_remove)(void*, observer_base&) = nullptr;
};

} // namespace vyre
