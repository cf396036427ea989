#pragma once
// The engine's task sink: per priority level one lock-free queue shared by every thread,
// plus per thread one queue per level for tasks pinned to it, and one wake-up semaphore per
// thread. Serves thread indices 0 to thread count - 1; every thread that pushes or runs
// needs a thread_data record.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/concurrent/false_sharing_protection.h"
#include "engine/concurrent/light_binary_semaphore.h"
#include "engine/concurrent/lock_free_queue.h"
#include "engine/concurrent/task_sink.h"

namespace vyre::concurrent {

class thread_data;

class thread_aware_task_sink : public task_sink {
public:
    static constexpr int k_levels = 2;

    explicit thread_aware_task_sink(std::uint64_t thread_count);
    ~thread_aware_task_sink() override;

    // Throws any_error for a priority above the last level or a pinned task whose thread
    // index the sink does not serve; nothing is pushed then.
    void push(std::shared_ptr<task> pushed) override;
    void push(const std::shared_ptr<task>* tasks, std::size_t count) override;
    // Throws any_error when the calling thread has no record or its index is not served.
    bool run_one(bool wait) override;
    void stop() override;
    bool stopped() const override;

    // Tasks pushed and not yet finished or dropped.
    std::uint64_t pending_count() const;
    std::uint64_t thread_count() const { return m_thread_count; }
    // How often thread `index` was woken; for tests.
    std::uint64_t signal_count(std::size_t index) const;

private:
    struct per_thread {
        per_thread();
        char padding[64];
        std::vector<lock_free_queue> queues;
        std::shared_ptr<false_sharing_protection<light_binary_semaphore>> semaphore;
    };

    std::size_t level_of(const task& pushed) const;
    std::size_t pinned_index(const task& pushed) const;
    void push_counted(thread_data& record, lock_free_queue& queue,
                      const std::shared_ptr<task>& pushed, std::size_t remaining);
    void finish_pending() { m_pending.fetch_sub(1); }
    bool drop_pending() { return m_pending.fetch_sub(1) == 1; }
    void drain();
    void signal_all();
    bool take(thread_data& record, std::size_t index, std::shared_ptr<task>& out);

    alignas(64) std::atomic<std::uint16_t> m_stop{0};
    const std::uint64_t m_thread_count;
    std::vector<lock_free_queue> m_shared;
    std::vector<per_thread> m_threads;
    // Nothing waits for the pending count to reach 0 but run_batch, which polls it, so no
    // event follows it: setting and resetting one would cost two kernel-object calls a task.
    alignas(64) std::atomic<std::int64_t> m_pending{0};
};

} // namespace vyre::concurrent
