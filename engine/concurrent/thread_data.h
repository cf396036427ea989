#pragma once
// The per-thread record of every thread that touches the lock-free queues: its thread index,
// its free and retired node lists, and its three hazard slots. Nodes are retired rather than
// freed, and a scan of every thread's slots frees the ones no thread guards.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace vyre::concurrent {

class thread_data {
public:
    // The only size class in use: the task queue's 40-byte nodes.
    static constexpr std::size_t k_node_class = 4;
    static constexpr std::size_t k_node_size = 40;
    static constexpr std::size_t k_retire_threshold = 256;
    // Reclaimed nodes are kept for reuse up to this many. Sanitizer builds keep none, so
    // that a node read after its reclamation is a use of freed memory the sanitizer sees.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr std::size_t k_free_list_limit = 0;
#else
    static constexpr std::size_t k_free_list_limit = 2048;
#endif

    explicit thread_data(std::uint64_t index);
    // Clears the slots, takes over the nodes earlier records left guarded, scans once more
    // and frees the free lists. Nodes still guarded by another thread are left for the next
    // record that ends.
    ~thread_data();
    thread_data(const thread_data&) = delete;
    thread_data& operator=(const thread_data&) = delete;

    // The calling thread's record, created on first use with the index of its current
    // thread object. Throws any_error on a thread that the engine did not create, which
    // would otherwise share the main thread's index and hazard slots.
    static thread_data& get_or_create();
    // The calling thread's record; throws any_error when it has none.
    static thread_data& current();
    static bool exists() noexcept;
    static void destroy_current();

    std::uint64_t index() const { return m_index; }
    std::atomic<void*>& hazard(std::size_t k) { return *m_hazards[k]; }

    // Inline: a task's push and run take and retire two nodes.
    // Raw storage of k_node_size bytes; throws std::bad_alloc when none is left.
    void* allocate_node() {
        auto& list = m_free[k_node_class];
        if (list.empty()) {
            return allocate_new_node();
        }
        void* node = list.back();
        list.pop_back();
        ++m_reused;
        return node;
    }
    // Storage that no other thread can still read.
    void free_node(void* node) { release(k_node_class, node); }
    // Storage that other threads may still read until a scan finds it unguarded.
    void retire(void* node) {
        auto& list = m_retired[k_node_class];
        list.push_back(node);
        if (list.size() >= k_retire_threshold) {
            scan(k_node_class);
        }
    }
    void scan(std::size_t size_class);

    std::uint64_t scans() const { return m_scans; }
    std::uint64_t nodes_reused() const { return m_reused; }
    std::uint64_t nodes_allocated() const { return m_allocated; }
    std::size_t free_count(std::size_t size_class) const;
    std::size_t retired_count(std::size_t size_class) const;
    // Nodes that ended records left guarded, not yet taken over; for tests.
    static std::size_t orphan_count();

private:
    void adopt_orphans();
    void leave_orphans();
    void* allocate_new_node();
    void release(std::size_t size_class, void* node) {
        auto& list = m_free[size_class];
        if (list.size() < k_free_list_limit) {
            list.push_back(node);
        } else {
            std::free(node);
        }
    }

    std::uint64_t m_index;
    std::uint64_t m_reused = 0;
    std::uint64_t m_allocated = 0;
    std::uint64_t m_scans = 0;
    std::vector<std::vector<void*>> m_free;
    std::vector<std::vector<void*>> m_retired;
    std::vector<void*> m_scan_buffer;
    std::atomic<void*>* m_hazards[3];
};

// Node operations of the calling thread's record (which must exist).
void* allocate_node();
void free_node(void* node);
void retire(void* node);

} // namespace vyre::concurrent
