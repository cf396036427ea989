#pragma once
// The task system of one run: a sink for n threads, its executer and the pool "workers" of
// n - 1 threads. The creating thread (the main thread) is the remaining participant and runs
// tasks itself while it waits for a batch.
#include <cstdint>
#include <memory>

#include "engine/concurrent/task_dispatcher.h"

namespace vyre::graphics {

class concurrency_tools {
public:
    // Throws any_error unless 1 <= thread_count <= 128 (the thread indices the hazard table
    // serves, the main thread's included).
    explicit concurrency_tools(std::uint64_t thread_count);
    ~concurrency_tools();
    concurrency_tools(const concurrency_tools&) = delete;
    concurrency_tools& operator=(const concurrency_tools&) = delete;

    concurrent::thread_aware_task_sink& sink() { return m_dispatcher->sink(); }
    // The workers' failure record: the first exception a task threw on a worker.
    const concurrent::task_executer& executer() const { return m_dispatcher->executer(); }
    std::uint64_t thread_count() const { return m_dispatcher->thread_count(); }

private:
    std::unique_ptr<concurrent::task_dispatcher> m_dispatcher;
};

} // namespace vyre::graphics
