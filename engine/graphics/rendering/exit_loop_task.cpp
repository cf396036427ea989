/*
 * Drops a task's earlier dependants before adding the exit task, so repeated batches do not pile
 * them up.
 */
#include "engine/graphics/rendering/exit_loop_task.h"

namespace vyre::graphics::rendering {

void rearm_before(concurrent::dispatching_task& task,
                  const std::shared_ptr<concurrent::dispatching_task>& last) {
    task.clear_dependants();
    task.add_dependant(last);
    task.mark();
}

} // namespace vyre::graphics::rendering
