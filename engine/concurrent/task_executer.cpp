/*
 * Runs the workers' polling loop and turns the first exception that escapes a task into a stored
 * type and text. Recording it also stops the sink, which ends the other workers' loops.
 */
#include "engine/concurrent/task_executer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/exceptions.h"
#include "platform/threads.h"

namespace vyre::concurrent {

std::string exception_type_name(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

task_executer::task_executer(task_sink& sink) : m_task_sink(&sink) { VYRE_CHECK(m_task_sink); }

void task_executer::run() {
    int polls = 0;
    while (m_running.load() != 0) {
        ++polls;
        try {
            // With a limit of 1000, empty polls 1 to 1000 return at once and the 1001st may sleep.
            // Only a task that ran resets the count.
            if (m_task_sink->run_one(polls > k_polls_before_sleep)) {
                polls = 0;
                continue;
            }
        } catch (const std::exception& e) {
            record_failure(exception_type_name(e), e.what());
            return;
        } catch (...) {
            record_failure("unknown", "unknown");
            return;
        }
        win32::SwitchToThread();
    }
}

void task_executer::record_failure(std::string type, std::string message) {
    light_lock lock(m_mutex);
    // Several workers can fail at nearly the same time; the lock lets one record its failure and
    // the rest leave it untouched.
    if (m_failed) {
        return;
    }
    m_exception_type = std::move(type);
    m_exception_message = std::move(message);
    m_failed = true;
    // Called with m_mutex held, so stop must not lock it.
    stop();
}

void task_executer::stop() {
    // Cleared before the sink stops, so a worker woken by that stop finds 0 and leaves its loop.
    m_running.store(0);
    try {
        m_task_sink->stop();
    } catch (...) {
        // Stopping is best effort: the running flag alone already ends every worker.
    }
}

bool task_executer::failed() const {
    light_lock lock(m_mutex);
    return m_failed;
}

std::string task_executer::exception_type() const {
    light_lock lock(m_mutex);
    if (!m_failed) {
        throw exceptions::any_error("No exception has been thrown.");
    }
    return m_exception_type;
}

std::string task_executer::exception_message() const {
    light_lock lock(m_mutex);
    if (!m_failed) {
        throw exceptions::any_error("No exception has been thrown.");
    }
    return m_exception_message;
}

} // namespace vyre::concurrent
