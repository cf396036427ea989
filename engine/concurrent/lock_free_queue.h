#pragma once
// The task sink's queue: the optimistic FIFO of Ladan-Mozes and Shavit (a push is one
// compare-and-swap on the tail; the back links a push writes afterwards are repaired on
// demand by a pop), with hazard pointers of the calling thread's record in place of tagged
// pointers. Slot 0 guards the head or tail being read, slot 1 the node the repair walks.
//
// Every thread that pushes or pops needs a record (thread_data); a thread without one gets
// any_error instead of sharing another thread's hazard slots.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/concurrent/task.h"

namespace vyre::concurrent {

class thread_data;

class lock_free_queue {
public:
    lock_free_queue();
    // Only when no other thread uses the queue any more.
    ~lock_free_queue();
    lock_free_queue(const lock_free_queue&) = delete;
    lock_free_queue& operator=(const lock_free_queue&) = delete;

    void push(std::shared_ptr<task> value);
    // False when the queue was empty.
    bool pop(std::shared_ptr<task>& out);
    // The same with the calling thread's record, for callers that already hold it.
    void push(thread_data& record, std::shared_ptr<task> value);
    bool pop(thread_data& record, std::shared_ptr<task>& out) {
        // An empty queue costs one read of a counter that only pushes and pops write.
        return m_count.load() != 0 && pop_counted(record, out);
    }

    // Pushes minus completed pops; a push counts before its node is linked.
    std::int32_t count() const { return m_count.load(); }

private:
    struct node;

    bool pop_counted(thread_data& record, std::shared_ptr<task>& out);
    node* load_guarded(std::atomic<node*>& source, std::atomic<void*>& slot);
    void fix_list(thread_data& record, node* tail, node* head);

    alignas(64) std::atomic<std::int32_t> m_count{0};
    alignas(64) std::atomic<node*> m_head{nullptr};
    alignas(64) std::atomic<node*> m_tail{nullptr};
};

} // namespace vyre::concurrent
