#pragma once
// The Direct3D 11 or 11.1 device on the first DXGI adapter, and its window. The windows
// of the Direct3D platforms are headless: the software device presents to no display.
#include <memory>

#include "graphics_test/graphics_session.h"

namespace vyre::dxgi {
class factory;
}

namespace vyre::graphics::dx {
class dx_device;
}

namespace player::ui {
class dx_window;
}

namespace graphics_test {

class dx11_session : public graphics_session {
public:
    explicit dx11_session(const session_request& request);
    ~dx11_session() override;

    vyre::graphics::device& device() override;
    vyre::ui::window& window() override;

private:
    vyre::globals& m_registry;
    std::unique_ptr<vyre::dxgi::factory> m_factory;
    std::unique_ptr<vyre::graphics::dx::dx_device> m_device;
    std::unique_ptr<player::ui::dx_window> m_window;
};

} // namespace graphics_test
