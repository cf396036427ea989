#pragma once
// The last task of a frame's task graph: pinned to the main thread, which waits in
// run_batch, it clears the flag that keeps the wait going. Every task of the flat graph is
// one of its predecessors.
#include "engine/concurrent/dispatching.h"

namespace vyre::graphics::rendering {

class exit_loop_task final : public concurrent::dispatching_task {
public:
    explicit exit_loop_task(bool& loop_flag) : m_loop_flag(&loop_flag) {}

    bool has_thread_affinity() const override { return true; }
    std::size_t thread_index() const override { return 0; }

protected:
    void execute() override { *m_loop_flag = false; }

private:
    bool* m_loop_flag;
};

// Re-arms a task for the next batch with `last` (the exit task) as its only dependant.
void rearm_before(concurrent::dispatching_task& task,
                  const std::shared_ptr<concurrent::dispatching_task>& last);

} // namespace vyre::graphics::rendering
