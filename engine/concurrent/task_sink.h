#pragma once
// Where tasks go to be run by whichever thread asks for work.
#include <cstddef>
#include <memory>

#include "engine/concurrent/task.h"

namespace vyre::concurrent {

class task_sink {
public:
    virtual ~task_sink() = default;
    // Pushes the tasks one by one.
    virtual void push(const std::shared_ptr<task>* tasks, std::size_t count);
    virtual void push(std::shared_ptr<task> pushed) = 0;
    // Runs one task of the calling thread; with `wait`, sleeps until one comes. False when
    // nothing was run (no task, the sink stopped, or the wait failed). A task's exception
    // leaves through here.
    virtual bool run_one(bool wait) = 0;
    // For good: queued and later tasks are dropped, sleeping threads wake.
    virtual void stop() = 0;
    virtual bool stopped() const = 0;
};

} // namespace vyre::concurrent
