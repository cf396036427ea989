#pragma once
// The body of every worker thread: runs tasks of one sink, polls politely while it is empty
// and then sleeps, and keeps the first exception a task throws. That exception stops the
// executer and the sink for good, so every worker ends and the waiting thread can report it.
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/concurrent/task_sink.h"
#include "engine/concurrent/thread_front.h"
#include "engine/core/light_mutex.h"

namespace vyre::concurrent {

class task_executer : public thread_front {
public:
    explicit task_executer(task_sink& sink);

    void run() override;
    // Stops this executer and its sink.
    void stop() override;
    bool failed() const override;
    // The first exception's type ("std::runtime_error"; "unknown" for a non-standard one) and
    // text. Throw any_error "No exception has been thrown." before any failure.
    std::string exception_type() const override;
    std::string exception_message() const override;

    // Empty polls before a worker sleeps on its semaphore.
    static constexpr int k_polls_before_sleep = 1000;

private:
    void record_failure(std::string type, std::string message);

    std::atomic<std::uint16_t> m_running{1};
    task_sink* m_task_sink;
    mutable light_mutex m_mutex;
    bool m_failed = false;
    std::string m_exception_type;
    std::string m_exception_message;
};

// The readable name of an exception's dynamic type.
std::string exception_type_name(const std::exception& e);

} // namespace vyre::concurrent
