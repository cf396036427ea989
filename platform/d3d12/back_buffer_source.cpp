/*
 * Lets a DXGI swap chain take its buffers and its present timing from a command queue. Identity
 * and reference counts go straight to the queue, buffers come from the device in the queue's
 * state, and a present becomes a callback on the queue that checks the buffer's state, counts the
 * present and then calls `done`.
 */
#include "platform/d3d12/back_buffer_source.h"

#include "platform/d3d12/command_queue.h"
#include "platform/d3d12/device.h"
#include "platform/d3d12/resource.h"

namespace win32::d3d12 {

HRESULT back_buffer_source::QueryInterface(REFIID riid, void** object) { return m_owner.QueryInterface(riid, object); }
ULONG back_buffer_source::AddRef() { return m_owner.AddRef(); }
ULONG back_buffer_source::Release() { return m_owner.Release(); }

// Past the first check, `*buffer` is null whenever the call fails, so the caller never sees a
// stale pointer.
HRESULT back_buffer_source::create_back_buffer(const DXGI_SWAP_CHAIN_DESC1& desc, IUnknown** buffer) {
    if (buffer == nullptr) return E_INVALIDARG;
    *buffer = nullptr;
    ID3D12Device* owner = m_owner.state().device();
    if (owner == nullptr) return DXGI_ERROR_INVALID_CALL;
    ID3D12Resource* made = nullptr;
    const HRESULT result = as_device(owner)->create_back_buffer(desc.Width, desc.Height, desc.Format, &made);
    if (result == S_OK) *buffer = made;
    return result;
}

IDXGIAdapter* back_buffer_source::adapter() {
    com_ptr<IDXGIAdapter> found;
    if (IUnknown* adapter = m_owner.state().adapter()) adapter->QueryInterface(found.receive());
    // The device holds the adapter, so the pointer outlives this call.
    return found.get();
}

void back_buffer_source::queue_present(IUnknown* buffer, std::function<void()> done) {
    com_ptr<ID3D12Resource> presented = com_ptr<IUnknown>(buffer).as<ID3D12Resource>();
    device_state& state = m_owner.state();
    // The state is read inside the callback because work queued ahead of the present can still
    // change it; capturing `presented` holds the buffer until then.
    m_owner.queue_present(buffer, [presented, done = std::move(done), &state] {
        // With no resource the state reads as 0, which equals PRESENT, so no error is raised.
        const D3D12_RESOURCE_STATES current = presented ? as_resource(presented.get())->current_state() : 0;
        if (state.validates() && current != D3D12_RESOURCE_STATE_PRESENT) {
            state.sink().error("PRESENT_BACK_BUFFER_STATE", "Present: the back buffer is not in the PRESENT (COMMON) state");
        }
        state.counters().presents.fetch_add(1, std::memory_order_relaxed);
        done();
    });
}

} // namespace win32::d3d12
