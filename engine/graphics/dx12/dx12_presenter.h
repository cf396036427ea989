#pragma once
// How Direct3D 12 frames reach the window: the presenter hands out the back buffer of each
// frame, after the frame that last used its fence pair has finished, and presents it. Main
// thread only.
#include <array>
#include <memory>

#include "engine/core/math_vector.h"
#include "engine/graphics/dx12/fence_array.h"
#include "engine/graphics/dx12/swap_chain.h"
#include "engine/graphics/texture.h"

namespace vyre::graphics::dx12 {

class dx12_device;

class dx12_presenter {
public:
    virtual ~dx12_presenter() = default;
    // Present(0, DXGI_PRESENT_TEST) reports DXGI_STATUS_OCCLUDED.
    virtual bool is_occluded() = 0;
    // Waits for the frame's fence ("Waiting for a frame fence"), then the current buffer.
    virtual texture* next_render_target() = 0;
    // Signals the frame's fence after the submitted work, moves to the next pair, presents.
    virtual void present() = 0;
};

class dx12_single_device_presenter : public dx12_presenter {
public:
    static constexpr unsigned buffer_count = 4;

    // `fence_count` frames may be in flight: the constant ring's size.
    dx12_single_device_presenter(dx12_device* device, const math::vector<int, 2>& size, win32::HWND window, int flags,
                                 unsigned fence_count);
    ~dx12_single_device_presenter() override;

    bool is_occluded() override;
    texture* next_render_target() override;
    void present() override;

    graphics::dx12::swap_chain& swap_chain() { return *m_swap_chain; }
    fence_array& fences() { return m_fences; }

private:
    std::unique_ptr<graphics::dx12::swap_chain> m_swap_chain;
    std::array<std::unique_ptr<texture>, buffer_count> m_textures;
    fence_array m_fences;
    dx12_device* m_device;
};

} // namespace vyre::graphics::dx12
