/*
 * Wraps std::function objects as sink tasks, thread fronts and dispatching graph nodes, so that a
 * test can state its work in place. The classes store the callable with its scheduling values and
 * hand them back through the overridden methods, and the make_ functions put them into shared
 * pointers. Callables mostly capture locals of a test by reference, so those locals must outlive
 * the run.
 */
#pragma once
// Small tasks, thread bodies and graph nodes made from lambdas.
#include <functional>
#include <memory>
#include <string>

#include "engine/concurrent/dispatching.h"
#include "engine/concurrent/task.h"
#include "engine/concurrent/thread_front.h"

namespace vyre::concurrent::testing {

// The index matters when the task is pinned. By default a task is shared and has priority 0.
class lambda_task : public task {
public:
    explicit lambda_task(std::function<void()> work, int priority = 0, bool pinned = false,
                         std::size_t index = 0)
        : m_work(std::move(work)), m_priority(priority), m_pinned(pinned), m_index(index) {}
    void run() override { m_work(); }
    int priority() const override { return m_priority; }
    bool has_thread_affinity() const override { return m_pinned; }
    std::size_t thread_index() const override { return m_index; }

private:
    std::function<void()> m_work;
    int m_priority;
    bool m_pinned;
    std::size_t m_index;
};

inline std::shared_ptr<task> make_task(std::function<void()> work) {
    return std::make_shared<lambda_task>(std::move(work));
}

inline std::shared_ptr<task> make_pinned(std::size_t index, std::function<void()> work) {
    return std::make_shared<lambda_task>(std::move(work), 0, true, index);
}

// stop() does nothing, so a body has to end by itself or joining its thread hangs. The front
// reports no failure either: what the body finds out must leave through captured variables.
class lambda_front : public thread_front {
public:
    explicit lambda_front(std::function<void()> body) : m_body(std::move(body)) {}
    void run() override { m_body(); }
    void stop() override {}
    bool failed() const override { return false; }
    std::string exception_type() const override { return {}; }
    std::string exception_message() const override { return {}; }

private:
    std::function<void()> m_body;
};

inline std::shared_ptr<thread_front> make_front(std::function<void()> body) {
    return std::make_shared<lambda_front>(std::move(body));
}

// The callable runs in execute(), the hook of dispatching_task, where lambda_task overrides run()
// directly.
class graph_node : public dispatching_task {
public:
    explicit graph_node(std::function<void()> work = [] {}, int priority = 0, bool pinned = false,
                        std::size_t index = 0)
        : m_work(std::move(work)), m_priority(priority), m_pinned(pinned), m_index(index) {}
    int priority() const override { return m_priority; }
    bool has_thread_affinity() const override { return m_pinned; }
    std::size_t thread_index() const override { return m_index; }

protected:
    void execute() override { m_work(); }

private:
    std::function<void()> m_work;
    int m_priority;
    bool m_pinned;
    std::size_t m_index;
};

inline std::shared_ptr<graph_node> make_node(std::function<void()> work = [] {}) {
    return std::make_shared<graph_node>(std::move(work));
}

// The loop-exit task: pinned to the main thread, it ends the batch loop.
inline std::shared_ptr<graph_node> make_exit(bool& loop_flag) {
    // The flag is a plain bool. That works because pinning to index 0 makes the main thread the
    // one writer, the same thread that reads it in its loop.
    return std::make_shared<graph_node>([&loop_flag] { loop_flag = false; }, 0, true, 0);
}

} // namespace vyre::concurrent::testing
