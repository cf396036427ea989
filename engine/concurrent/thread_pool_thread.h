#pragma once
// One standard thread that runs posted jobs one after another, in posting order. It has no
// thread index and no task-system record, so its jobs must not use the task sink.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vyre::concurrent {

class thread_pool_thread {
public:
    thread_pool_thread();
    // Runs every job already posted, then ends the thread.
    ~thread_pool_thread();
    thread_pool_thread(const thread_pool_thread&) = delete;
    thread_pool_thread& operator=(const thread_pool_thread&) = delete;

    void post(std::function<void()> job);
    // Returns once every job posted so far has run. A job's exception ends the process.
    void wait_idle();

private:
    void run_loop();

    bool m_stop = false;
    std::deque<std::function<void()>> m_jobs;
    std::mutex m_mutex;
    // Serves both the worker (work waiting) and wait_idle (queue empty); notify_all, so that
    // neither can take the other's wake-up.
    std::condition_variable m_changed;
    std::thread m_thread;
};

} // namespace vyre::concurrent
