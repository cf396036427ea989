#pragma once
// A Vulkan device on an X window (Xvfb in CI) with validation on, every validation error
// failing the test, and the readback of any texture it made. Test-only.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/viewport.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "platform/xcb_window.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan::testing {

// Skips unless a display is set; REQUIRE_VULKAN_TESTS=1 turns the skip into a failure.
bool display_available();

// The bytes of one mip level of layer 0, row after row (block rows for compressed
// formats), read once all queued work is done; the texture keeps its layout.
std::vector<std::uint8_t> read_texture(vulkan_device& device, vulkan_texture& texture,
                                       std::uint32_t level = 0);

template <typename Handle>
vulkan_texture& native_texture_of(Handle handle) {
    return *static_cast<vulkan_texture*>(handle.pointer);
}

class device_test : public validated_test {
protected:
    static constexpr int window_width = 160;
    static constexpr int window_height = 120;

    void SetUp() override;
    void TearDown() override;
    // The secondary-command-buffer mode; 0 unless a test says otherwise.
    virtual int secondary_mode() const { return 0; }
    // The window's and the swap chain's size; window_width x window_height unless a test
    // says otherwise.
    virtual pixel_size window_size() const { return {window_width, window_height}; }

    std::unique_ptr<win32::xcb_window> window;
    std::unique_ptr<vulkan_device> device;
};

} // namespace vyre::graphics::vulkan::testing
