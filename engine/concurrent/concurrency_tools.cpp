/*
 * Builds the dispatcher behind the task system, after checking that the requested thread count
 * fits the hazard table.
 */
#include "engine/concurrent/concurrency_tools.h"

#include "engine/concurrent/hazard_pointer_table.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"

namespace vyre::graphics {
namespace {

std::uint64_t checked_thread_count(std::uint64_t thread_count) {
    // The type is unsigned: a 0 let through would wrap in the dispatcher's thread_count - 1 for
    // its pool. 128 passes, 129 throws before any thread starts.
    if (thread_count == 0 || thread_count > concurrent::hazard_pointer_table::k_threads) {
        throw exceptions::any_error(format_message(
            "Invalid thread count %1% (the task system runs 1 to %2% threads)", thread_count,
            concurrent::hazard_pointer_table::k_threads));
    }
    return thread_count;
}

} // namespace

concurrency_tools::concurrency_tools(std::uint64_t thread_count)
    : m_dispatcher(std::make_unique<concurrent::task_dispatcher>(
          checked_thread_count(thread_count), "workers")) {}

concurrency_tools::~concurrency_tools() = default;

} // namespace vyre::graphics
