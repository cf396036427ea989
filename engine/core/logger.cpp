/*
 * Filters log calls and delivers the accepted entries to the attached listeners one at a time. The
 * free functions forward to a single shared logger, whose log overloads meet in the one that
 * applies the filter; write does not filter. Delivery and changes to the listener list share one
 * mutex, while the enabled flag and the indentation are atomics that can change without it.
 */
#include "engine/core/logger.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "engine/core/scoped_lock.h"

namespace vyre::logging {
namespace {

local_time current_local_time() {
    using namespace std::chrono;
    // One clock reading supplies both parts. Two readings could straddle a second and pair the old
    // second with the new fraction.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    local_time result;
    if (::localtime_r(&seconds, &result.calendar) == nullptr) {
        throw std::runtime_error("could not convert calendar time to local time");
    }
    const auto since_second = now - system_clock::from_time_t(seconds);
    result.microsecond = static_cast<int>(duration_cast<microseconds>(since_second).count());
    return result;
}

// Formats in two passes: the first only measures, the second writes into a buffer of that size.
std::string format_arguments(const char* format, va_list arguments) {
    va_list measure;
    // vsnprintf uses up the va_list it is given, so measuring works on a copy and leaves
    // `arguments` for the second pass.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        throw std::runtime_error("log_format: invalid format string");
    }
    // The extra byte takes the terminator vsnprintf writes. For "%d" with 42 the length is 2, the
    // buffer 3, and the resize below cuts it back to 2.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

// The extern declarations in the header give these const objects external linkage. Without them
// each source file would have its own copy, and comparing addresses would fail.
const category warning;
const category error;

void logger::log(const char* message) { log(nullptr, std::string(message)); }

void logger::log(const std::string& message) { log(nullptr, message); }

void logger::log(const logging::category* category, const std::string& message) {
    if (passes(category)) {
        write(category, message);
    }
}

bool logger::passes(const logging::category* category) const {
    return m_enabled && (m_muted.empty() || m_muted.count(category) == 0);
}

void logger::write(const logging::category* category, const std::string& message) {
    concurrent::scoped_lock lock(m_mutex);
    // The time is taken with the mutex held, so entries are stamped in the order they are
    // delivered.
    log_entry entry{message, m_indentation.load(), category, current_local_time()};
    // By index, holding each listener: a listener that attaches or detaches while it writes
    // must not invalidate the loop.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        const std::shared_ptr<log_listener> listener = m_listeners[i];
        listener->write(entry);
    }
    lock.unlock();
}

void logger::attach(std::shared_ptr<log_listener> listener) {
    concurrent::scoped_lock lock(m_mutex);
    m_listeners.push_back(std::move(listener));
    lock.unlock();
}

void logger::detach(const std::shared_ptr<log_listener>& listener) {
    concurrent::scoped_lock lock(m_mutex);
    // Removes the first match only: a listener attached twice must be detached twice. An unknown
    // listener is ignored.
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end()) {
        m_listeners.erase(found);
    }
    lock.unlock();
}

logger& global_logger() {
    static logger instance;
    return instance;
}

void log(const char* message) { global_logger().log(message); }

void log(const std::string& message) { global_logger().log(message); }

void log(const category* category, const std::string& message) {
    global_logger().log(category, message);
}

void log_error(const char* message) { global_logger().log(&error, std::string(message)); }

void log_format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text;
    try {
        // Formatting can throw, and va_end has to run before this function is left on either path.
        text = format_arguments(format, arguments);
    } catch (...) {
        va_end(arguments);
        throw;
    }
    va_end(arguments);
    global_logger().log(text);
}

} // namespace vyre::logging
