#pragma once
// A sink for n threads with an executer and a pool of n - 1 workers on it; the thread that
// owns the dispatcher (index 0) is the n-th participant. Members are destroyed in reverse:
// the pool first (stops the executer and the sink, joins the workers), then the sink.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/concurrent/task_executer.h"
#include "engine/concurrent/thread_aware_task_sink.h"
#include "engine/concurrent/thread_pool.h"

namespace vyre::concurrent {

class task_dispatcher {
public:
    task_dispatcher(std::uint64_t thread_count, const std::string& pool_name);

    thread_aware_task_sink& sink() { return m_sink; }
    const task_executer& executer() const { return *m_executer; }
    const thread_pool& pool() const { return m_pool; }
    std::uint64_t thread_count() const { return m_thread_count; }

private:
    thread_aware_task_sink m_sink;
    std::shared_ptr<task_executer> m_executer;
    thread_pool m_pool;
    std::uint64_t m_thread_count;
};

} // namespace vyre::concurrent
