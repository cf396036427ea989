#pragma once
// One batch of a task graph on the task system, as the renderer and the scene run theirs:
// the caller has re-armed the graph and made a loop-exit task, pinned to the main thread,
// clear `loop_flag` after the graph's last tasks.
#include <memory>
#include <span>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/dispatching.h"

namespace vyre::concurrent {

// Dispatches the roots and runs tasks on the calling thread until `loop_flag` is cleared or
// the sink stops. Before it returns or throws, it waits until no task of the batch is still
// running anywhere, so the caller may re-arm or destroy the graph at once. Then:
// - an exception of a task run here is rethrown (the first one);
// - when a worker's task failed (which stops the sink for good), throws any_error
//   "<type>: <message>" of the first failure, in this batch and every later one.
// `loop_flag` is true again on return.
void run_batch(graphics::concurrency_tools& tools,
               std::span<const std::shared_ptr<dispatching_task>> roots, bool& loop_flag);

} // namespace vyre::concurrent
