#pragma once
// Task graphs. Every node counts its predecessors still to run in this batch; a node that
// has run releases its dependants, and the last predecessor of a dependant pushes it into the
// sink. The owner re-arms the graph between batches, when none of its tasks runs (see
// run_batch): clear_dependants and add_dependant to rebuild edges, or mark on the roots to
// count the same edges again.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/concurrent/task.h"
#include "engine/concurrent/task_sink.h"

namespace vyre::concurrent {

class dispatching_task;

class dispatching {
public:
    virtual ~dispatching() = default;
    virtual void dispatch(task_sink& sink) = 0;

    // Adds an edge, counted once for the coming batch.
    void add_dependant(std::shared_ptr<dispatching_task> dependant);
    // Counts every edge below the nodes that ran since they were last armed.
    void mark();
    // Removes every edge, uncounting each.
    void clear_dependants();

    std::int32_t pending_count() const { return m_pending.load(); }
    bool marked() const { return m_marked; }
    const std::vector<std::shared_ptr<dispatching_task>>& dependants() const {
        return m_dependants;
    }

protected:
    std::atomic<std::int32_t> m_pending{0};
    std::vector<std::shared_ptr<dispatching_task>> m_dependants;
    bool m_marked = true;
};

class dispatching_task : public dispatching,
                         public task,
                         public std::enable_shared_from_this<dispatching_task> {
public:
    // Pushes this node into the sink, which its dependants will be pushed into as well.
    // Throws std::bad_weak_ptr when no shared_ptr owns the node.
    void dispatch(task_sink& sink) override;
    // Executes, then releases the dependants. When execute throws, the dependants are not
    // released, so they never run in this batch.
    void run() override;

protected:
    virtual void execute() = 0;

private:
    task_sink* m_sink = nullptr;
};

} // namespace vyre::concurrent
