#include "engine/concurrent/thread_pool.h"

#include "engine/core/logger.h"

namespace vyre::concurrent {

thread_pool::thread_pool(std::shared_ptr<thread_front> runnable, std::size_t count,
                         std::string name)
    : m_runnable(std::move(runnable)), m_name(std::move(name)) {
    m_threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string thread_name = m_name + "_thread_" + std::to_string(i);
        logging::log("Creating thread " + thread_name);
        m_threads.push_back(std::make_unique<thread>(m_runnable, thread_name));
    }
    for (auto& created : m_threads) {
        created->start();
    }
}

thread_pool::~thread_pool() {
    m_runnable->stop();
    for (auto& created : m_threads) {
        try {
            created->join();
        } catch (...) {
            // The thread's destructor waits once more; nothing can be reported from here.
        }
    }
    m_threads.clear();
}

} // namespace vyre::concurrent
