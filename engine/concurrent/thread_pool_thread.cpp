#include "engine/concurrent/thread_pool_thread.h"

namespace vyre::concurrent {

thread_pool_thread::thread_pool_thread() : m_thread(&thread_pool_thread::run_loop, this) {}

thread_pool_thread::~thread_pool_thread() {
    if (m_thread.joinable()) {
        wait_idle();
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }
}

void thread_pool_thread::post(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void thread_pool_thread::wait_idle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty(); });
}

void thread_pool_thread::run_loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stop; });
            if (m_stop) {
                return;
            }
            job = m_jobs.front();
        }
        // The job stays queued while it runs, so wait_idle also waits for it.
        job();
        std::lock_guard lock(m_mutex);
        m_jobs.pop_front();
        m_changed.notify_all();
    }
}

} // namespace vyre::concurrent
