#pragma once
// Small process-wide thread indices. An index names a block of the hazard-pointer table and
// a thread's queues in the task sink, so live indices must stay distinct and below the
// table's size. The smallest returned index is handed out first, so that a pool built after
// a larger one was destroyed gets indices 1 to n - 1 again, the ones its sink serves.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/light_mutex.h"

namespace vyre::concurrent {

class thread_index_allocator {
public:
    // The table has blocks for indices 0 to 127.
    static constexpr std::uint64_t k_limit = 128;

    // The process-wide allocator, made on first use (the main thread's descriptor asks first,
    // so the allocator outlives it).
    static thread_index_allocator& instance();

    // The smallest returned index, or a new one. Throws any_error "Too many engine threads
    // (limit 128)" rather than hand out an index without a hazard block.
    std::uint64_t acquire();
    void release(std::uint64_t index);

    // How many indices were ever handed out; read without the lock by hazard scans.
    std::uint64_t next() const { return m_next.load(); }

private:
    light_mutex m_mutex;
    std::vector<std::uint64_t> m_returned;
    std::atomic<std::uint64_t> m_next{0};
};

} // namespace vyre::concurrent
