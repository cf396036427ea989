/*
 * Paces frames with fences while the swap chain decides which back buffer comes next. A frame
 * calls next_render_target, submits its work, then calls present; the first waits on the current
 * fence pair and the second signals that pair and moves on. The fence pair and the buffer index
 * advance independently, so fence_count need not equal buffer_count.
 */
#include "engine/graphics/dx12/dx12_presenter.h"

#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/native_utility.h"

namespace vyre::graphics::dx12 {

namespace {

texture_desc buffer_desc(const win32::D3D12_RESOURCE_DESC& resource) {
    texture_desc desc;
    desc.width = static_cast<std::uint32_t>(resource.Width);
    desc.height = resource.Height;
    desc.depth = desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = resource.Format;
    desc.bind_flags = bind_flags::render_target;
    return desc;
}

} // namespace

dx12_single_device_presenter::dx12_single_device_presenter(dx12_device* device, const math::vector<int, 2>& size,
                                                           win32::HWND window, int flags, unsigned fence_count)
    : m_device(device) {
    m_swap_chain = std::make_unique<graphics::dx12::swap_chain>(device->command_queue(), size, window, flags);
    m_fences.initialize(device->native(), device->command_queue(), fence_count);
    for (unsigned i = 0; i < buffer_count; ++i) {
        win32::com_ptr<win32::ID3D12Resource> buffer = m_swap_chain->buffer_at_index(i);
        const texture_desc desc = buffer_desc(buffer->GetDesc());
        m_textures[i] = std::make_unique<texture>(*device, device->wrap_texture(std::move(buffer)), desc);
    }
}

dx12_single_device_presenter::~dx12_single_device_presenter() {
    // Releases the back-buffer textures before the members, the swap chain among them, are
    // destroyed.
    for (auto& slot : m_textures) slot.reset();
}

bool dx12_single_device_presenter::is_occluded() {
    return m_swap_chain->native()->Present(0, win32::DXGI_PRESENT_TEST) == win32::DXGI_STATUS_OCCLUDED;
}

texture* dx12_single_device_presenter::next_render_target() {
    fence_array::pair& frame = m_fences.current();
    wait_for_fence(frame.fence.get(), frame.value, "Waiting for a frame fence");
    return m_textures[m_swap_chain->native()->GetCurrentBackBufferIndex()].get();
}

void dx12_single_device_presenter::present() {
    fence_array::pair& frame = m_fences.current();
    // Raised before the signal so that the pair holds the value its next user must wait for: a
    // pair at 4 signals 5, and next_render_target waits for 5 when that pair is current again.
    ++frame.value;
    m_fences.queue()->Signal(frame.fence.get(), frame.value);
    m_fences.advance();
    m_swap_chain->present();
}

} // namespace vyre::graphics::dx12
