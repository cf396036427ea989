// The device conformance suite on lavapipe with the validation layer, on an X window.
#include <cstring>
#include <memory>

#include "engine/graphics/device_context.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "platform/xcb_window.h"
#include "tests/engine/graphics/conformance/device_conformance.h"
#include "tests/engine/graphics/vulkan/support/vulkan_draw_scene.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

namespace vyre::graphics::testing {
namespace {

// Backend for the suite on Vulkan. It owns a window besides the device, because the device is
// initialised on the window's handle.
class vulkan_backend final : public conformance_backend {
public:
    // start() opens an X window, so a missing display is reported here as a reason instead of
    // surfacing there as a failure.
    std::string unavailable() const override {
        return vulkan::testing::display_available() ? "" : "No X display (DISPLAY unset)";
    }
    void start() override {
        // The driver choice precedes the construction of the device, which it is meant to affect.
        vulkan::testing::use_lavapipe();
        m_window = std::make_unique<win32::xcb_window>(64, 64);
        m_device = std::make_unique<vulkan::vulkan_device>(nullptr, true, 0);
        // The handle requires the window to exist already, and the size repeats the window's 64 by
        // 64.
        m_device->initialize(m_window->handle(), 64, 64, 3);
    }
    void stop() override {
        // The device was set up on the window's handle, so it is released before the window. The
        // errors are read last, which includes those logged during teardown.
        m_device.reset();
        m_window.reset();
        for (const std::string& error : log.errors()) ADD_FAILURE() << error;
    }
    graphics::device& device() override { return *m_device; }
    std::vector<std::uint8_t> read_texture(native_texture texture, std::uint32_t level) override {
        return vulkan::testing::read_texture(*m_device, vulkan::testing::native_texture_of(texture), level);
    }
    // Buffers are host-visible here: a map reads them.
    std::vector<std::uint8_t> read_buffer(native_buffer buffer, std::uint32_t size) override {
        device_context& context = *m_device->immediate_context();
        const mapped_subresource mapped = context.map(buffer, 0, map_type::read, 0, static_cast<int>(size), 0);
        std::vector<std::uint8_t> bytes(size);
        // The bytes are copied out before unmap(), because the mapped pointer is valid only while
        // the buffer is mapped.
        std::memcpy(bytes.data(), mapped.data, size);
        context.unmap(buffer, 0);
        return bytes;
    }
    draw_scene_texts scene_texts() const override {
        return {vulkan::testing::fullscreen_vs, vulkan::testing::sampling_ps, vulkan::testing::geometry_vs,
                vulkan::testing::geometry_ps};
    }
    bool binding_kinds() const override { return true; }
    // Depth images are sampled as they are.
    std::uint32_t shadow_format() const override { return 55; }
    std::uint32_t shadow_depth_view_format() const override { return 55; }
    std::uint32_t shadow_sampled_view_format() const override { return 55; }

private:
    // Members are destroyed in reverse order, so without stop() the device would still go before
    // the window, and the log last.
    log_capture log;
    std::unique_ptr<win32::xcb_window> m_window;
    std::unique_ptr<vulkan::vulkan_device> m_device;
};

// The lambda defers construction, so listing the suite opens no window.
INSTANTIATE_TEST_SUITE_P(vulkan, device_conformance,
                         ::testing::Values(conformance_entry{"lavapipe", [] {
                             return std::make_unique<vulkan_backend>();
                         }}),
                         entry_name);

} // namespace
} // namespace vyre::graphics::testing
