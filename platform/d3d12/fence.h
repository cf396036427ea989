#pragma once
// A fence: its completed value, the values queues hold Signals of, and the events waiting
// for values. A wait for a value no queued Signal can reach is reported ("wait can never
// complete") instead of hanging; before a wait would block, the test hook sees it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/d3d12/device_child.h"

namespace win32::d3d12 {

class fence final : public device_child<ID3D12Fence> {
public:
    fence(std::shared_ptr<device_state> state, UINT64 initial);

    UINT64 GetCompletedValue() override { return m_completed.load(std::memory_order_acquire); }
    HRESULT SetEventOnCompletion(UINT64 value, HANDLE event) override;
    HRESULT Signal(UINT64 value) override;

    // A queue holds a Signal of this value.
    void queued(UINT64 value);
    // The timeline reached a Signal: the completed value becomes `value`, and the events of
    // every reached value are set.
    void complete(UINT64 value);

private:
    bool reachable(UINT64 value) const;

    std::atomic<UINT64> m_completed;
    std::atomic<UINT64> m_highest_queued;
    std::mutex m_mutex;
    std::condition_variable m_reached;
    std::vector<std::pair<UINT64, HANDLE>> m_waiting;
};

fence* as_fence(ID3D12Fence* f);

// Called on the thread about to block, with the fence and the value it waits for; tests
// release work from it (d3d12_test::set_wait_hook).
using wait_hook = std::function<void(ID3D12Fence*, UINT64)>;
void set_wait_hook(wait_hook hook);

} // namespace win32::d3d12
