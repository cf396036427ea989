#pragma once
// The Direct3D 12 device on the default adapter (WARP's with use_warp), and its window.
// Like the other Direct3D windows it is headless: the software device presents to no
// display.
#include <memory>

#include "graphics_test/graphics_session.h"

namespace vyre::graphics::dx12 {
class dx12_device;
}

namespace player::ui {
class dx12_window;
}

namespace graphics_test {

class dx12_session : public graphics_session {
public:
    // Throws graphics_error "Error! DirectX 12 not supported." when the runtime is missing.
    explicit dx12_session(const session_request& request);
    ~dx12_session() override;

    vyre::graphics::device& device() override;
    vyre::ui::window& window() override;
    void wait_after_load() override;
    void before_contents_cleared() override;
    void after_contents_cleared() override;

private:
    vyre::globals& m_registry;
    std::unique_ptr<vyre::graphics::dx12::dx12_device> m_device;
    std::unique_ptr<player::ui::dx12_window> m_window;
};

} // namespace graphics_test
