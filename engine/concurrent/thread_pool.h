#pragma once
// A named set of engine threads sharing one body. The threads are all created before any
// starts, so a refused thread leaves none running.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/concurrent/thread.h"
#include "engine/concurrent/thread_front.h"

namespace vyre::concurrent {

class thread_pool {
public:
    // Threads <name>_thread_0 to <name>_thread_<count - 1>.
    thread_pool(std::shared_ptr<thread_front> runnable, std::size_t count, std::string name);
    // Stops the body, then joins and destroys the threads.
    ~thread_pool();
    thread_pool(const thread_pool&) = delete;
    thread_pool& operator=(const thread_pool&) = delete;

    std::size_t size() const { return m_threads.size(); }
    const thread& at(std::size_t i) const { return *m_threads.at(i); }

private:
    std::shared_ptr<thread_front> m_runnable;
    std::string m_name;
    std::vector<std::unique_ptr<thread>> m_threads;
};

} // namespace vyre::concurrent
