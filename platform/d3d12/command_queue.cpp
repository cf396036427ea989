/*
 * Batches, Signals and presents become items in one deque; run_one takes the front item and
 * executes it on whichever thread asked. m_mutex guards the deque, the mode and the stop flag and
 * is never held while an item executes. m_run is held for the whole item and is taken before
 * m_mutex. Allocators are told of a batch before it is queued and again once it has been replayed.
 */
#include "platform/d3d12/command_queue.h"

#include <shared_mutex>

#include "platform/d3d12/replay.h"

namespace win32::d3d12 {

command_queue::command_queue(std::shared_ptr<device_state> state, const D3D12_COMMAND_QUEUE_DESC& desc)
    : device_child(std::move(state)), m_desc(desc), m_mode(this->state().default_gpu_mode()) {
    // Started in the body, when every member is built, because worker uses them at once.
    m_thread = std::thread([this] { worker(); });
}

command_queue::~command_queue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    // The worker returns on m_stopping even with items left, so those run here on the destroying
    // thread, held manual items included.
    run_all();
}

void command_queue::worker() {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || (m_mode == gpu_mode::threaded && !m_items.empty()); });
            if (m_stopping) return;
        }
        // Another thread may have taken the item since the lock was released; run_one then returns
        // false and the loop waits again.
        run_one();
    }
}

void command_queue::set_mode(gpu_mode mode) {
    {
        std::lock_guard lock(m_mutex);
        m_mode = mode;
    }
    m_changed.notify_all();
    if (mode == gpu_mode::synchronous) run_all();
}

gpu_mode command_queue::mode() const {
    std::lock_guard lock(m_mutex);
    return m_mode;
}

std::size_t command_queue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

void command_queue::enqueue(item work) {
    gpu_mode mode;
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(work));
        mode = m_mode;
    }
    if (mode == gpu_mode::threaded) {
        m_changed.notify_all();
    } else if (mode == gpu_mode::synchronous) {
        run_all();
    }
}

bool command_queue::run_one() {
    // Locked before the pop, so items finish in queue order. The mutex is not recursive: a present
    // callback must not run items of this queue.
    std::lock_guard running(m_run);
    item work;
    {
        std::lock_guard lock(m_mutex);
        if (m_items.empty()) return false;
        work = std::move(m_items.front());
        m_items.pop_front();
    }
    execute(work);
    return true;
}

// With two items queued, step(3) returns 2.
UINT command_queue::step(UINT count) {
    UINT ran = 0;
    while (ran < count && run_one()) ++ran;
    return ran;
}

// The fence is read before each item, so a value already reached runs nothing and later items stay
// queued.
bool command_queue::run_until(ID3D12Fence* target, UINT64 value) {
    while (target->GetCompletedValue() < value) {
        if (!run_one()) return false;
    }
    return true;
}

void command_queue::run_all() {
    while (run_one()) {
    }
}

void command_queue::execute(item& work) {
    if (!work.batch.empty()) {
        execute_batch(work.batch);
    } else if (work.signalled) {
        state().counters().signals.fetch_add(1, std::memory_order_relaxed);
        m_log.add({queue_event::kind::signal, 0, work.signalled.get(), work.value});
        work.signalled->complete(work.value);
    } else if (work.present) {
        m_log.add({queue_event::kind::present, 0, work.swap_chain});
        work.present();
    }
}

void command_queue::execute_batch(std::vector<batch_entry>& batch) {
    m_log.add({queue_event::kind::batch, 0, nullptr, 0, 0, batch.size()});
    {
        std::shared_lock objects(state().objects_mutex());
        replayer player(state(), m_log);
        for (const batch_entry& entry : batch) player.run(*entry.commands);
        player.finish_batch();
    }
    // Told only after the whole replay, because the recordings just read belong to these
    // allocators.
    for (const batch_entry& entry : batch) entry.allocator->completed();
    // The entries' references go outside the objects lock: the last one may free objects.
    batch.clear();
}

// Checks the whole batch before any allocator is told, so a refusal leaves nothing to undo. A null
// array with a nonzero count is refused without a message.
bool command_queue::refuse_batch(UINT count, ID3D12CommandList* const* lists) {
    if (count > 0 && lists == nullptr) return true;
    for (UINT i = 0; i < count; ++i) {
        const command_list* list = lists[i] != nullptr ? as_command_list(lists[i]) : nullptr;
        if (list == nullptr || !list->is_closed() || list->is_marked() || list->commands() == nullptr) {
            state().sink().error("EXECUTECOMMANDLISTS_OPENCOMMANDLIST",
                                 "ExecuteCommandLists: command list " + std::to_string(i) +
                                     " is open, was closed with errors, or is missing; the batch is refused");
            return true;
        }
    }
    return false;
}

void command_queue::ExecuteCommandLists(UINT count, ID3D12CommandList* const* lists) {
    if (refuse_batch(count, lists)) return;
    item work;
    work.batch.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        command_list* list = as_command_list(lists[i]);
        // Called once per entry, matching the one completed() per entry in execute_batch, even
        // when lists share an allocator.
        list->allocator()->queued();
        work.batch.push_back({com_ptr<command_list>(list), com_ptr<command_allocator>(list->allocator()), list->commands()});
    }
    if (count > 0) enqueue(std::move(work));
}

HRESULT command_queue::Signal(ID3D12Fence* target, UINT64 value) {
    if (target == nullptr) return E_INVALIDARG;
    fence* signalled = as_fence(target);
    // Must precede enqueue, which in synchronous mode completes the value before it returns.
    signalled->queued(value);
    item work;
    work.signalled = com_ptr<fence>(signalled);
    work.value = value;
    enqueue(std::move(work));
    return S_OK;
}

void* command_queue::query_extra(REFIID riid) {
    if (riid == swap_chain_backend::iid) return static_cast<swap_chain_backend*>(&m_back_buffers);
    return nullptr;
}

// The swap_chain pointer only labels the log entry; nothing here dereferences it.
void command_queue::queue_present(const void* swap_chain, std::function<void()> run) {
    item work;
    work.swap_chain = swap_chain;
    work.present = std::move(run);
    enqueue(std::move(work));
}

command_queue* as_command_queue(ID3D12CommandQueue* queue) { return static_cast<command_queue*>(queue); }

} // namespace win32::d3d12
