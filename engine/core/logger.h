#pragma once
// The process-wide logger: entries go, in order, to the attached listeners.
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log_category.h"
#include "engine/core/log_listener.h"
#include "engine/core/mutex.h"

namespace vyre::logging {

class logger {
public:
    logger() = default;
    logger(const logger&) = delete;
    logger& operator=(const logger&) = delete;

    // A plain entry, unless filtered out.
    void log(const char* message);
    void log(const std::string& message);
    // An entry of `category` (null for plain), unless filtered out.
    void log(const logging::category* category, const std::string& message);

    // Hands one entry to every listener under the mutex. Listener errors leave the call
    // (the mutex is released on the way out); a failed release throws win32_error
    // "ReleaseMutex".
    void write(const logging::category* category, const std::string& message);

    // Both take the mutex, which is recursive: callers holding it may attach and detach.
    void attach(std::shared_ptr<log_listener> listener);
    void detach(const std::shared_ptr<log_listener>& listener);

    void set_enabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // Shared by all threads; indent_scope raises and lowers it.
    unsigned indentation() const { return m_indentation; }
    void indent() { ++m_indentation; }
    void outdent() { --m_indentation; }

    concurrent::mutex& mutex() { return m_mutex; }

private:
    bool passes(const logging::category* category) const;

    std::atomic<bool> m_enabled{true};
    // Entries of these categories are dropped; nothing fills it.
    std::set<const logging::category*> m_muted;
    std::atomic<unsigned> m_indentation{0};
    std::vector<std::shared_ptr<log_listener>> m_listeners;
    concurrent::mutex m_mutex;
};

// The process-wide logger, created on first use and destroyed at exit.
logger& global_logger();

// Entries on the global logger.
void log(const char* message);
void log(const std::string& message);
void log(const category* category, const std::string& message);
void log_error(const char* message);
// printf-style; the text is never truncated.
void log_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vyre::logging
