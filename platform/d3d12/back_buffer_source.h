#pragma once
// What a DXGI swap chain made on a command queue asks of the queue: back buffers, made by
// the queue's device as render-target textures in COMMON, and presents queued on the
// queue's timeline, which check that the buffer is back in COMMON (PRESENT) when they run.
#include "platform/dxgi/swap_chain_backend.h"

namespace win32::d3d12 {

class command_queue;

// A view of the queue, not an object of its own: it counts on the queue's references.
class back_buffer_source final : public swap_chain_backend {
public:
    explicit back_buffer_source(command_queue& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT create_back_buffer(const DXGI_SWAP_CHAIN_DESC1& desc, IUnknown** buffer) override;
    IDXGIAdapter* adapter() override;
    bool presents_on_queue() override { return true; }
    void queue_present(IUnknown* buffer, std::function<void()> done) override;

private:
    command_queue& m_owner;
};

} // namespace win32::d3d12
