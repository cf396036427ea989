#include "engine/concurrent/lock_free_queue.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "engine/concurrent/thread_data.h"

namespace vyre::concurrent {

// Memory order: everything is sequentially consistent except three kinds of stores that need
// no more than release, which matters because a sequentially consistent store is a full
// barrier on x86:
// - fields of a node not yet published (the publishing compare-and-swap releases them);
// - back links (a reader acquires the link before it uses the node, and the node's fields
//   were written before the writer of the link could see the node);
// - clearing a hazard slot (the reads it guarded only have to happen before the scanner that
//   sees the slot empty frees the node).
// Publishing a hazard slot stays sequentially consistent: the re-read that validates it must
// not be ordered before it.
//
// Nodes live in raw storage of the thread records' node lists. Only the value needs its
// destructor, and it is emptied before a node is retired or freed, so storage is reused by
// constructing a new node over it.
struct lock_free_queue::node {
    std::atomic<node*> next{nullptr}; // towards the older end, the head
    std::atomic<node*> prev{nullptr}; // towards the newer end, the tail
    std::atomic<bool> dummy{false};
    std::shared_ptr<task> value;
};

namespace {

template <typename Node>
Node* make_node(thread_data& record, std::shared_ptr<task>&& value, bool dummy, Node* next) {
    static_assert(sizeof(Node) <= thread_data::k_node_size);
    void* storage = record.allocate_node();
    auto* made = new (storage) Node;
    made->next.store(next, std::memory_order_relaxed);
    made->dummy.store(dummy, std::memory_order_relaxed);
    made->value = std::move(value);
    return made;
}

} // namespace

lock_free_queue::lock_free_queue() {
    node* dummy = make_node<node>(thread_data::current(), nullptr, true, nullptr);
    m_head.store(dummy);
    m_tail.store(dummy);
}

lock_free_queue::~lock_free_queue() {
    thread_data* record = thread_data::exists() ? &thread_data::current() : nullptr;
    node* head = m_head.load();
    for (node* current = m_tail.load(); current != nullptr;) {
        node* older = current->next.load();
        current->value.reset();
        if (record != nullptr) {
            record->free_node(current);
        } else {
            std::free(current);
        }
        if (current == head) {
            break;
        }
        current = older;
    }
}

lock_free_queue::node* lock_free_queue::load_guarded(std::atomic<node*>& source,
                                                     std::atomic<void*>& slot) {
    node* seen = source.load();
    for (;;) {
        slot.store(seen);
        node* again = source.load();
        if (again == seen) {
            return seen;
        }
        seen = again;
    }
}

void lock_free_queue::push(std::shared_ptr<task> value) {
    push(thread_data::current(), std::move(value));
}

bool lock_free_queue::pop(std::shared_ptr<task>& out) {
    return m_count.load() != 0 && pop_counted(thread_data::current(), out);
}

void lock_free_queue::push(thread_data& record, std::shared_ptr<task> value) {
    node* added = make_node<node>(record, std::move(value), false, nullptr);
    m_count.fetch_add(1);
    auto& guard = record.hazard(0);
    for (;;) {
        node* tail = load_guarded(m_tail, guard);
        added->next.store(tail, std::memory_order_relaxed);
        if (m_tail.compare_exchange_strong(tail, added)) {
            tail->prev.store(added, std::memory_order_release);
            break;
        }
    }
    guard.store(nullptr, std::memory_order_release);
}

bool lock_free_queue::pop_counted(thread_data& record, std::shared_ptr<task>& out) {
    auto& head_guard = record.hazard(0);
    for (;;) {
        node* head = load_guarded(m_head, head_guard);
        node* tail = m_tail.load();
        if (head->dummy.load()) {
            if (head == tail) {
                head_guard.store(nullptr, std::memory_order_release);
                return false;
            }
            node* newer = head->prev.load();
            if (newer == nullptr) {
                fix_list(record, tail, head);
                continue;
            }
            node* expected = head;
            if (m_head.compare_exchange_strong(expected, newer)) {
                head_guard.store(nullptr, std::memory_order_release);
                record.retire(head);
            }
            continue;
        }
        if (head == tail) {
            // The last value cannot leave while it is also the tail: put a dummy behind it.
            // The tail is the head, which slot 0 already guards.
            if (m_tail.load() == tail) {
                node* dummy = make_node<node>(record, nullptr, true, tail);
                node* expected = tail;
                if (m_tail.compare_exchange_strong(expected, dummy)) {
                    tail->prev.store(dummy, std::memory_order_release);
                } else {
                    record.free_node(dummy);
                }
            }
            continue;
        }
        node* newer = head->prev.load();
        if (newer == nullptr) {
            fix_list(record, tail, head);
            continue;
        }
        node* expected = head;
        if (m_head.compare_exchange_strong(expected, newer)) {
            // Only the winner of the head touches the value.
            out = std::move(head->value);
            m_count.fetch_sub(1);
            head_guard.store(nullptr, std::memory_order_release);
            record.retire(head);
            return true;
        }
    }
}

// Rebuilds missing back links from the tail towards the head. The walk is valid only while
// the head is unchanged: then every node between it and the tail is still in the queue.
void lock_free_queue::fix_list(thread_data& record, node* tail, node* head) {
    auto& walk_guard = record.hazard(1);
    walk_guard.store(tail);
    node* current = tail;
    while (m_head.load() == head && current != head) {
        node* older = current->next.load();
        if (older == nullptr) {
            break;
        }
        walk_guard.store(older);
        if (m_head.load() != head) {
            break;
        }
        older->prev.store(current, std::memory_order_release);
        current = older;
    }
    walk_guard.store(nullptr, std::memory_order_release);
}

} // namespace vyre::concurrent
