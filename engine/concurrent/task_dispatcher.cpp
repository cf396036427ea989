/*
 * Wires up sink, executer and pool in that order, as each needs the one before; one thread means
 * zero workers.
 */
#include "engine/concurrent/task_dispatcher.h"

namespace vyre::concurrent {

task_dispatcher::task_dispatcher(std::uint64_t thread_count, const std::string& pool_name)
    : m_sink(thread_count), m_executer(std::make_shared<task_executer>(m_sink)),
      m_pool(m_executer, thread_count - 1, pool_name), m_thread_count(thread_count) {}

} // namespace vyre::concurrent
