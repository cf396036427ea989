#include "engine/concurrent/thread_aware_task_sink.h"

#include <algorithm>
#include <bitset>

#include "engine/concurrent/hazard_pointer_table.h"
#include "engine/concurrent/thread.h"
#include "engine/concurrent/thread_data.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre::concurrent {

thread_aware_task_sink::per_thread::per_thread()
    : padding{}, queues(k_levels),
      semaphore(std::make_shared<false_sharing_protection<light_binary_semaphore>>()) {}

thread_aware_task_sink::thread_aware_task_sink(std::uint64_t thread_count)
    : m_thread_count(thread_count), m_shared(k_levels), m_threads(thread_count) {}

thread_aware_task_sink::~thread_aware_task_sink() = default;

std::size_t thread_aware_task_sink::level_of(const task& pushed) const {
    const int level = std::max(pushed.priority(), 0);
    if (level >= k_levels) {
        throw exceptions::any_error(
            format_message("Task priority %1% is above the task sink's last level %2%", level,
                           k_levels - 1));
    }
    return static_cast<std::size_t>(level);
}

std::size_t thread_aware_task_sink::pinned_index(const task& pushed) const {
    const std::size_t index = pushed.thread_index();
    if (index >= m_thread_count) {
        throw exceptions::any_error(
            format_message("Task pinned to thread %1%, but the task sink serves %2% threads",
                           index, m_thread_count));
    }
    return index;
}

void thread_aware_task_sink::signal_all() {
    for (auto& record : m_threads) {
        record.semaphore->value.signal();
    }
}

void thread_aware_task_sink::push(std::shared_ptr<task> pushed) {
    const std::size_t level = level_of(*pushed);
    const bool pinned = pushed->has_thread_affinity();
    const std::size_t index = pinned ? pinned_index(*pushed) : 0;
    lock_free_queue& queue = pinned ? m_threads[index].queues[level] : m_shared[level];
    thread_data& record = thread_data::current();
    m_pending.fetch_add(1);
    try {
        queue.push(record, std::move(pushed));
    } catch (...) {
        finish_pending();
        throw;
    }
    if (pinned) {
        m_threads[index].semaphore->value.signal();
    } else {
        signal_all();
    }
    if (m_stop.load() != 0) {
        drain();
    }
}

void thread_aware_task_sink::push(const std::shared_ptr<task>* tasks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        level_of(*tasks[i]);
        if (tasks[i]->has_thread_affinity()) {
            pinned_index(*tasks[i]);
        }
    }
    thread_data& record = thread_data::current();
    m_pending.fetch_add(static_cast<std::int64_t>(count));
    std::bitset<hazard_pointer_table::k_threads> woken;
    bool any_shared = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t level = level_of(*tasks[i]);
        if (!tasks[i]->has_thread_affinity()) {
            push_counted(record, m_shared[level], tasks[i], count - i);
            any_shared = true;
            continue;
        }
        const std::size_t index = tasks[i]->thread_index();
        push_counted(record, m_threads[index].queues[level], tasks[i], count - i);
        if (index < woken.size()) {
            woken.set(index);
        } else {
            m_threads[index].semaphore->value.signal();
        }
    }
    if (any_shared) {
        signal_all();
    } else {
        for (std::size_t index = 0; index < woken.size() && index < m_threads.size(); ++index) {
            if (woken.test(index)) {
                m_threads[index].semaphore->value.signal();
            }
        }
    }
    if (m_stop.load() != 0) {
        drain();
    }
}

// Pushes one task of a counted batch; when the push fails, the tasks of the batch not yet
// queued (`remaining`, this one included) leave the pending count again.
void thread_aware_task_sink::push_counted(thread_data& record, lock_free_queue& queue,
                                          const std::shared_ptr<task>& pushed,
                                          std::size_t remaining) {
    try {
        queue.push(record, pushed);
    } catch (...) {
        for (std::size_t i = 0; i < remaining; ++i) {
            finish_pending();
        }
        throw;
    }
}

bool thread_aware_task_sink::take(thread_data& record, std::size_t index,
                                  std::shared_ptr<task>& out) {
    auto& own = m_threads[index].queues;
    for (int level = k_levels - 1; level >= 0; --level) {
        if (own[level].pop(record, out) || m_shared[level].pop(record, out)) {
            return true;
        }
    }
    return false;
}

bool thread_aware_task_sink::run_one(bool wait) {
    // Checked up front, not only by the first pop that finds a task: a thread without a
    // record reads index 0 and would otherwise sleep on the main thread's semaphore.
    thread_data& record = thread_data::current();
    const std::uint64_t index = current_thread().index();
    if (index >= m_thread_count) {
        throw exceptions::any_error(
            format_message("Thread index %1% runs tasks, but the task sink serves %2% threads",
                           index, m_thread_count));
    }
    std::shared_ptr<task> next;
    while (m_stop.load() == 0) {
        if (take(record, index, next)) {
            try {
                next->run();
            } catch (...) {
                next.reset();
                finish_pending();
                throw;
            }
            next.reset();
            finish_pending();
            return true;
        }
        if (!wait || !m_threads[index].semaphore->value.wait()) {
            return false;
        }
    }
    return false;
}

void thread_aware_task_sink::stop() {
    m_stop.store(1);
    try {
        drain();
    } catch (...) {
        // Sleeping threads must still wake and see the flag, or nobody could join them.
        signal_all();
        throw;
    }
    signal_all();
}

bool thread_aware_task_sink::stopped() const { return m_stop.load() != 0; }

void thread_aware_task_sink::drain() {
    std::shared_ptr<task> dropped;
    for (std::size_t level = 0; level < k_levels; ++level) {
        while (m_shared[level].pop(dropped)) {
            dropped.reset();
            if (drop_pending()) {
                return;
            }
        }
        for (auto& record : m_threads) {
            while (record.queues[level].pop(dropped)) {
                dropped.reset();
                if (drop_pending()) {
                    return;
                }
            }
        }
    }
}

std::uint64_t thread_aware_task_sink::pending_count() const {
    return static_cast<std::uint64_t>(m_pending.load());
}

std::uint64_t thread_aware_task_sink::signal_count(std::size_t index) const {
    return m_threads.at(index).semaphore->value.signal_count();
}

} // namespace vyre::concurrent
