#include "engine/concurrent/run_batch.h"

#include <exception>

#include "engine/core/exceptions.h"
#include "platform/threads.h"

namespace vyre::concurrent {
namespace {

void run_until_exit(thread_aware_task_sink& sink,
                    std::span<const std::shared_ptr<dispatching_task>> roots,
                    const bool& loop_flag) {
    for (const auto& root : roots) {
        root->dispatch(sink);
    }
    int empty_polls = 0;
    while (loop_flag && !sink.stopped()) {
        if (sink.run_one(empty_polls >= task_executer::k_polls_before_sleep)) {
            empty_polls = 0;
        } else {
            win32::SwitchToThread();
            ++empty_polls;
        }
    }
}

// The exit task can run while workers are still inside their tasks' run (releasing
// dependants, which touches the graph's counts and vectors). The pending count drops only
// after a run has returned, so 0 means nothing of the batch is left anywhere. Tasks still
// queued for this thread are run here, or the count could never reach 0.
void wait_until_idle(thread_aware_task_sink& sink, std::exception_ptr& first_error) {
    while (sink.pending_count() != 0) {
        try {
            if (sink.run_one(false)) {
                continue;
            }
        } catch (...) {
            if (!first_error) {
                first_error = std::current_exception();
            }
            continue;
        }
        win32::SwitchToThread();
    }
}

} // namespace

void run_batch(graphics::concurrency_tools& tools,
               std::span<const std::shared_ptr<dispatching_task>> roots, bool& loop_flag) {
    thread_aware_task_sink& sink = tools.sink();
    loop_flag = true;
    std::exception_ptr first_error;
    try {
        run_until_exit(sink, roots, loop_flag);
    } catch (...) {
        first_error = std::current_exception();
    }
    wait_until_idle(sink, first_error);
    loop_flag = true;
    if (first_error) {
        std::rethrow_exception(first_error);
    }
    const task_executer& executer = tools.executer();
    if (sink.stopped() && executer.failed()) {
        throw exceptions::any_error(executer.exception_type() + ": " +
                                    executer.exception_message());
    }
}

} // namespace vyre::concurrent
