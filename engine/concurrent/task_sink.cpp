/*
 * Feeds a batch to the single-task push in array order; a zero count pushes nothing.
 */
#include "engine/concurrent/task_sink.h"

namespace vyre::concurrent {

void task_sink::push(const std::shared_ptr<task>* tasks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        push(tasks[i]);
    }
}

} // namespace vyre::concurrent
