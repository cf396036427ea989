/*
 * Ties an observer's registration to an object's lifetime: reset or destruction calls the stored
 * remove function. A move empties its source, so removal runs once. Observer and source must both
 * outlive the connection.
 */
#include "engine/core/observer_connection.h"

#include <utility>

namespace vyre {

observer_connection::observer_connection(observer_connection&& other) noexcept
    : m_observer(std::exchange(other.m_observer, nullptr)),
      m_source(std::exchange(other.m_source, nullptr)),
      m_remove(std::exchange(other.m_remove, nullptr)) {}

observer_connection& observer_connection::operator=(observer_connection&& other) noexcept {
    // Without this test a self-move would end the registration.
    if (this != &other) {
        // Ends the registration held so far before its pointers are overwritten.
        reset();
        m_observer = std::exchange(other.m_observer, nullptr);
        m_source = std::exchange(other.m_source, nullptr);
        m_remove = std::exchange(other.m_remove, nullptr);
    }
    return *this;
}

observer_connection::~observer_connection() { reset(); }

void observer_connection::reset() noexcept {
    if (m_observer != nullptr && m_source != nullptr) {
        m_remove(m_source, *m_observer);
    }
    m_observer = nullptr;
    m_source = nullptr;
    m_remove = nullptr;
}

} // namespace vyre
