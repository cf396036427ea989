#pragma once
// A command queue: one in-order timeline of batches, Signals and presents. By default a
// thread of the queue's own plays the GPU; tests may run each item on the queuing thread as
// it is queued (synchronous) or hold items until they release them (manual).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d12/back_buffer_source.h"
#include "platform/d3d12/command_list.h"
#include "platform/d3d12/fence.h"
#include "platform/d3d12/queue_log.h"

namespace win32::d3d12 {

class command_queue final : public device_child<ID3D12CommandQueue> {
public:
    command_queue(std::shared_ptr<device_state> state, const D3D12_COMMAND_QUEUE_DESC& desc);
    // Runs what is still queued, then stops the thread.
    ~command_queue() override;

    void ExecuteCommandLists(UINT count, ID3D12CommandList* const* lists) override;
    HRESULT Signal(ID3D12Fence* fence, UINT64 value) override;
    D3D12_COMMAND_QUEUE_DESC GetDesc() override { return m_desc; }

    // A present of a swap chain: `run` is called when the timeline reaches it.
    void queue_present(const void* swap_chain, std::function<void()> run);

    void set_mode(gpu_mode mode);
    gpu_mode mode() const;
    // Manual mode: run up to `count` items; run until the fence reaches the value (false when
    // the queue ran dry first); run everything.
    UINT step(UINT count);
    bool run_until(ID3D12Fence* fence, UINT64 value);
    void run_all();
    std::size_t pending() const;
    queue_log& log() { return m_log; }

private:
    struct batch_entry {
        com_ptr<command_list> list;
        com_ptr<command_allocator> allocator;
        const recording* commands;
    };
    struct item {
        std::vector<batch_entry> batch;
        com_ptr<fence> signalled;
        UINT64 value = 0;
        const void* swap_chain = nullptr;
        std::function<void()> present;
    };

    void* query_extra(REFIID riid) override;
    void enqueue(item work);
    // Runs the front item, if any; false when there was none.
    bool run_one();
    void execute(item& work);
    void execute_batch(std::vector<batch_entry>& batch);
    void worker();
    bool refuse_batch(UINT count, ID3D12CommandList* const* lists);

    D3D12_COMMAND_QUEUE_DESC m_desc;
    queue_log m_log;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<item> m_items;
    gpu_mode m_mode;
    bool m_stopping = false;
    // One item runs at a time, whichever thread runs it.
    std::mutex m_run;
    std::thread m_thread;
    back_buffer_source m_back_buffers{*this};
};

command_queue* as_command_queue(ID3D12CommandQueue* queue);

} // namespace win32::d3d12
