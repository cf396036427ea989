#include "engine/concurrent/thread_data.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>

#include "engine/concurrent/hazard_pointer_table.h"
#include "engine/concurrent/thread.h"
#include "engine/concurrent/thread_index_allocator.h"
#include "engine/core/exceptions.h"

namespace vyre::concurrent {
namespace {

thread_local std::unique_ptr<thread_data> t_record;

// Retired nodes that a thread still saw guarded when its record ended. The next record to end
// takes them over and frees those no longer guarded, so they are not lost with the record
// that retired them. Only nodes found guarded in one scan stay here, and no scan finds more
// than one per hazard slot, so the list never outgrows the table. Constant-initialised and
// trivially destructible, like the hazard table, for threads that end during static
// destruction.
struct orphaned_nodes {
    std::mutex mutex;
    std::array<void*, hazard_pointer_table::k_threads * hazard_pointer_table::k_slots> nodes{};
    std::size_t count = 0;
};

constinit orphaned_nodes g_orphans;

} // namespace

thread_data::thread_data(std::uint64_t index)
    : m_index(index), m_free(k_node_class + 1), m_retired(k_node_class + 1) {
    if (index >= hazard_pointer_table::k_threads) {
        throw exceptions::any_error("Too many engine threads (limit 128)");
    }
    for (std::size_t k = 0; k < hazard_pointer_table::k_slots; ++k) {
        m_hazards[k] = &hazard_pointer_table::slot(index, k);
    }
}

thread_data::~thread_data() {
    for (auto* slot : m_hazards) {
        slot->store(nullptr);
    }
    std::lock_guard lock(g_orphans.mutex);
    adopt_orphans();
    for (std::size_t c = 0; c < m_retired.size(); ++c) {
        scan(c);
    }
    leave_orphans();
    for (auto& list : m_free) {
        for (void* node : list) {
            std::free(node);
        }
    }
}

thread_data& thread_data::get_or_create() {
    if (!t_record) {
        thread& owner = current_thread();
        if (&owner == &main_thread && !on_process_main_thread()) {
            throw exceptions::any_error(
                "Only engine threads and the main thread may use the task system");
        }
        t_record = std::make_unique<thread_data>(owner.index());
    }
    return *t_record;
}

thread_data& thread_data::current() {
    if (!t_record) {
        throw exceptions::any_error("The calling thread has no task-system record");
    }
    return *t_record;
}

bool thread_data::exists() noexcept { return t_record != nullptr; }

void thread_data::destroy_current() { t_record.reset(); }

void* thread_data::allocate_new_node() {
    void* node = std::malloc(k_node_size);
    if (node == nullptr) {
        throw std::bad_alloc();
    }
    ++m_allocated;
    return node;
}

void thread_data::scan(std::size_t size_class) {
    if (size_class >= m_retired.size()) {
        return;
    }
    ++m_scans;
    m_scan_buffer.clear();
    hazard_pointer_table::collect(thread_index_allocator::instance().next(), m_scan_buffer);
    std::sort(m_scan_buffer.begin(), m_scan_buffer.end());
    if (m_free.size() <= size_class) {
        m_free.resize(size_class + 1);
    }
    auto& retired = m_retired[size_class];
    if (m_scan_buffer.empty()) {
        // Nothing is guarded, which is the common case: every retired node is free.
        for (void* node : retired) {
            release(size_class, node);
        }
        retired.clear();
        return;
    }
    for (std::size_t i = 0; i < retired.size();) {
        if (std::binary_search(m_scan_buffer.begin(), m_scan_buffer.end(), retired[i])) {
            ++i;
            continue;
        }
        void* node = retired[i];
        retired[i] = retired.back();
        retired.pop_back();
        release(size_class, node);
    }
}

// Both under the orphan list's lock.
void thread_data::adopt_orphans() {
    auto& retired = m_retired[k_node_class];
    retired.insert(retired.end(), g_orphans.nodes.begin(),
                   g_orphans.nodes.begin() + static_cast<std::ptrdiff_t>(g_orphans.count));
    g_orphans.count = 0;
}

void thread_data::leave_orphans() {
    for (void* node : m_retired[k_node_class]) {
        if (g_orphans.count == g_orphans.nodes.size()) {
            return; // cannot happen (see orphaned_nodes); losing a node beats freeing it early
        }
        g_orphans.nodes[g_orphans.count++] = node;
    }
    m_retired[k_node_class].clear();
}

std::size_t thread_data::orphan_count() {
    std::lock_guard lock(g_orphans.mutex);
    return g_orphans.count;
}

std::size_t thread_data::free_count(std::size_t size_class) const {
    return size_class < m_free.size() ? m_free[size_class].size() : 0;
}

std::size_t thread_data::retired_count(std::size_t size_class) const {
    return size_class < m_retired.size() ? m_retired[size_class].size() : 0;
}

void* allocate_node() { return thread_data::current().allocate_node(); }

void free_node(void* node) { thread_data::current().free_node(node); }

void retire(void* node) { thread_data::current().retire(node); }

} // namespace vyre::concurrent
