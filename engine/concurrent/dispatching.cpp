/*
 * Keeps the edges of a task graph as counts: arming an edge adds one to its dependant, and a
 * finished predecessor takes one off.
 */
#include "engine/concurrent/dispatching.h"

namespace vyre::concurrent {

void dispatching::add_dependant(std::shared_ptr<dispatching_task> dependant) {
    dependant->m_pending.fetch_add(1);
    m_dependants.push_back(std::move(dependant));
}

void dispatching::mark() {
    // A node reached by two paths has both incoming edges counted by its callers, but counts its
    // own outgoing edges once.
    if (m_marked) {
        return;
    }
    for (auto& dependant : m_dependants) {
        dependant->m_pending.fetch_add(1);
        dependant->mark();
    }
    m_marked = true;
}

void dispatching::clear_dependants() {
    for (auto& dependant : m_dependants) {
        dependant->m_pending.fetch_sub(1);
    }
    m_dependants.clear();
}

void dispatching_task::dispatch(task_sink& sink) {
    m_sink = &sink;
    sink.push(std::shared_ptr<task>(shared_from_this(), static_cast<task*>(this)));
}

void dispatching_task::run() {
    execute();
    m_marked = false;
    for (auto& dependant : m_dependants) {
        // fetch_sub returns the old count: of two predecessors one sees 2, the other sees 1 and
        // dispatches.
        if (dependant->m_pending.fetch_sub(1) == 1) {
            dependant->dispatch(*m_sink);
        }
    }
}

} // namespace vyre::concurrent
