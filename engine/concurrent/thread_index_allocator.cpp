#include "engine/concurrent/thread_index_allocator.h"

#include <algorithm>
#include <functional>

#include "engine/core/exceptions.h"

namespace vyre::concurrent {

thread_index_allocator& thread_index_allocator::instance() {
    static thread_index_allocator allocator;
    return allocator;
}

std::uint64_t thread_index_allocator::acquire() {
    light_lock lock(m_mutex);
    if (m_returned.empty()) {
        const std::uint64_t index = m_next.load();
        if (index >= k_limit) {
            throw exceptions::any_error("Too many engine threads (limit 128)");
        }
        m_next.store(index + 1);
        return index;
    }
    std::pop_heap(m_returned.begin(), m_returned.end(), std::greater<>{});
    const std::uint64_t index = m_returned.back();
    m_returned.pop_back();
    return index;
}

void thread_index_allocator::release(std::uint64_t index) {
    light_lock lock(m_mutex);
    m_returned.push_back(index);
    std::push_heap(m_returned.begin(), m_returned.end(), std::greater<>{});
}

} // namespace vyre::concurrent
