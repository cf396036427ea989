#pragma once
// The Vulkan device and its window. The device is initialised by the window, for its
// surface.
#include <memory>

#include "graphics_test/graphics_session.h"

namespace vyre::graphics::vulkan {
class vulkan_device;
}

namespace player::ui {
class vulkan_window;
}

namespace graphics_test {

class vulkan_session : public graphics_session {
public:
    // Throws graphics_error "Error! Vulkan not supported." when the Vulkan loader is missing.
    explicit vulkan_session(const session_request& request);
    ~vulkan_session() override;

    vyre::graphics::device& device() override;
    vyre::ui::window& window() override;
    void wait_after_load() override;
    void before_contents_cleared() override;
    void after_contents_cleared() override;
    void wait_until_idle() override;
    std::optional<vulkan_result> vulkan_details() const override;

    vyre::graphics::vulkan::vulkan_device& vulkan_device() { return *m_device; }

private:
    vyre::globals& m_registry;
    std::unique_ptr<vyre::graphics::vulkan::vulkan_device> m_device;
    std::unique_ptr<player::ui::vulkan_window> m_window;
};

} // namespace graphics_test
