/*
 * Opens a window and a validated device on it for each test, and reads textures back through the
 * device's own queue. Without a display, SetUp skips the test or fails it if the environment
 * demands Vulkan, leaving both pointers null.
 */
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"

#include <cstdlib>
#include <string>

#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan::testing {

bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

std::vector<std::uint8_t> read_texture(vulkan_device& device, vulkan_texture& texture,
                                       std::uint32_t level) {
    const image_reader reader{device.native_device(), device.native_physical_device(),
                              device.native_queue(), device.queue_family_index()};
    return read_image_level(reader, texture, level);
}

void device_test::SetUp() {
    if (!display_available()) {
        const char* required = std::getenv("REQUIRE_VULKAN_TESTS");
        if (required != nullptr && std::string(required) == "1") {
            FAIL() << "REQUIRE_VULKAN_TESTS is set but DISPLAY is not";
        }
        GTEST_SKIP() << "No X display (DISPLAY unset): Vulkan device tests skipped";
    }
    // Has to precede the creation of the device, which is meant to run on this driver.
    use_lavapipe();
    const pixel_size size = window_size();
    window = std::make_unique<win32::xcb_window>(size.width, size.height);
    device = std::make_unique<vulkan_device>(nullptr, true, secondary_mode());
    device->initialize(window->handle(), size.width, size.height, 3);
}

void device_test::TearDown() {
    // The device goes first, because its swap chain presents to the window.
    device.reset();
    window.reset();
}

} // namespace vyre::graphics::vulkan::testing
