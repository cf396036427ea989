#pragma once
// Real Vulkan for tests: lavapipe with the validation layer, every report of which reaches
// the log, where the fixtures count the errors. Test-only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/vulkan/device_core.h"
#include "engine/graphics/vulkan/framebuffer_cache.h"
#include "engine/graphics/vulkan/native_memory_utility.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "platform/xcb_window.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::vulkan::testing {

using graphics::testing::log_capture;

// Points the loader at lavapipe alone, unless the caller chose a driver.
void use_lavapipe();

// Instance (validation on, reports to the log), first physical device, device and queue.
// With a window it also makes the window's surface and picks a family that presents to it.
class vulkan_environment {
public:
    explicit vulkan_environment(const win32::xcb_window* window = nullptr);
    ~vulkan_environment();
    vulkan_environment(const vulkan_environment&) = delete;
    vulkan_environment& operator=(const vulkan_environment&) = delete;

    const device_handles& handles() const { return m_handles; }
    VkDevice device() const { return m_handles.device; }
    VkSurfaceKHR surface() const { return m_surface; }
    bool mirror_clamp_to_edge() const { return m_mirror_clamp; }

private:
    void release();

    device_handles m_handles;
    debug_callback m_callback;
    VkSurfaceKHR m_surface = VK_NULL_HANDLE;
    bool m_mirror_clamp = false;
};

// A device core with the three render passes and a framebuffer cache, owned by a
// recording engine device.
class core_environment {
public:
    core_environment(vulkan_environment& vulkan, VkFormat colour_format, bool secondary);
    ~core_environment();

    device_core& core() { return *m_core; }
    framebuffer_cache& framebuffers() { return *m_cache; }
    const render_pass_set& passes() const { return m_passes; }
    native_memory_utility& memory() { return *m_memory; }
    graphics::device& owner() { return m_owner; }

private:
    vulkan_environment* m_vulkan;
    graphics::testing::recording_device m_owner;
    render_pass_set m_passes;
    std::unique_ptr<framebuffer_cache> m_cache;
    std::unique_ptr<device_core> m_core;
    std::unique_ptr<native_memory_utility> m_memory;
};

// A 2D image in the arena with its default view; readable and clearable.
struct test_target {
    vulkan_texture texture;
    std::unique_ptr<vulkan_view> view;
};
std::unique_ptr<test_target> make_colour_target(core_environment& environment,
                                                std::uint32_t width, std::uint32_t height,
                                                VkFormat format);
std::unique_ptr<test_target> make_depth_target(core_environment& environment,
                                               std::uint32_t width, std::uint32_t height);
void destroy_target(core_environment& environment, test_target& target);

// The text of the vulkan_error `call` throws; fails the test when it throws nothing.
template <typename Call>
std::string vulkan_error_text(Call call) {
    try {
        call();
    } catch (const vulkan_error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no vulkan_error";
    return {};
}

// Where a test reads images back: the device and the queue it waits on.
struct image_reader {
    VkDevice device = VK_NULL_HANDLE;
    VkPhysicalDevice physical_device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
};

// One mip level's bytes (rows of texel blocks), read through a buffer once all queued work
// is done. The image is left in its layout, or in the transfer-source layout when it had none.
std::vector<std::uint8_t> read_image_level(const image_reader& reader, vulkan_texture& texture,
                                           std::uint32_t level);
// Level 0 of the image.
std::vector<std::uint8_t> read_pixels(const vulkan_environment& vulkan, vulkan_texture& texture);

// Fails the test with every validation error logged from its start to the end of its
// fixture, whose Vulkan objects die before this base.
class validated_test : public ::testing::Test {
protected:
    ~validated_test() override;
    log_capture log;
};

} // namespace vyre::graphics::vulkan::testing
