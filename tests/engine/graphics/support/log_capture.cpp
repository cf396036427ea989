/*
 * Collects log messages by attaching a listener to the global logger for the lifetime of the
 * capture object. Writers on other threads and readers share one message list behind a mutex.
 */
#include "tests/engine/graphics/support/log_capture.h"

#include <mutex>

#include "engine/core/log_listener.h"
#include "engine/core/logger.h"

namespace vyre::graphics::testing {

class log_capture::listener : public logging::log_listener {
public:
    // The validation layer reports on whichever thread made the call.
    void write(const logging::log_entry& entry) override {
        std::lock_guard lock(m_lock);
        m_messages.push_back(entry.message);
    }
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // writing.
    std::vector<std::string> messages() const {
        std::lock_guard lock(m_lock);
        return m_messages;
    }
    void clear() {
        std::lock_guard lock(m_lock);
        m_messages.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_messages;
};

log_capture::log_capture() : m_listener(std::make_shared<listener>()) {
    logging::global_logger().attach(m_listener);
}

log_capture::~log_capture() { logging::global_logger().detach(m_listener); }

std::vector<std::string> log_capture::messages() const { return m_listener->messages(); }

// Filters a snapshot; the prefix must stand at the very start of the message.
std::vector<std::string> log_capture::errors() const {
    std::vector<std::string> found;
    for (const std::string& message : messages()) {
        if (message.starts_with("ERROR: ")) found.push_back(message);
    }
    return found;
}

void log_capture::clear() { m_listener->clear(); }

} // namespace vyre::graphics::testing
