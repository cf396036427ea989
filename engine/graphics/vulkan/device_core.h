#pragma once
// The part of the Vulkan device that contexts and the swap chain work against: the native
// handles, the queue submission of a context's command buffer, and the framebuffer lookup.
// The device composes one; tests build one from the native wrappers alone.
#include <cstdint>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/framebuffer_cache.h"

namespace vyre::graphics {
class device;
}

namespace vyre::graphics::vulkan {

class vulkan_device_context;

struct device_handles {
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physical_device = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
};

// The semaphores of the one submit per acquired image that renders into it.
struct present_semaphores {
    VkSemaphore image_available = VK_NULL_HANDLE;
    VkSemaphore render_finished = VK_NULL_HANDLE;
};

// The swap chain's side of a present-pending submit.
class present_synchronisation {
public:
    virtual ~present_synchronisation() = default;
    // Throws vulkan_error when no image is acquired or its submit already happened.
    virtual present_semaphores consume_acquired_image() = 0;
};

struct device_core_settings {
    // Render threads record secondary command buffers; the render passes then clear on load.
    bool uses_secondary_command_buffers = false;
    int frames_in_flight = 3;
};

class device_core {
public:
    // `owner` is the engine device the contexts belong to.
    device_core(const device_handles& handles, graphics::device& owner,
                framebuffer_cache& framebuffers, const device_core_settings& settings);
    virtual ~device_core() = default;
    device_core(const device_core&) = delete;
    device_core& operator=(const device_core&) = delete;

    const device_handles& handles() const { return m_handles; }
    VkDevice native_device() const { return m_handles.device; }
    graphics::device& owner() const { return *m_owner; }
    const device_core_settings& settings() const { return m_settings; }
    framebuffer_cache& framebuffers() const { return *m_framebuffers; }

    // The immediate context registers itself; secondary contexts inherit its render pass.
    void set_immediate_context(vulkan_device_context* context) { m_immediate = context; }
    vulkan_device_context* immediate_context() const { return m_immediate; }
    void set_present_synchronisation(present_synchronisation* sync) { m_present = sync; }

    // One submit of one command buffer with the fence; a present-pending one waits for the
    // acquired image and signals that its rendering finished.
    virtual void execute_command_buffer(VkCommandBuffer buffer, VkFence fence, bool present);
    virtual const framebuffer_entry& find_framebuffer(const vulkan_view* render_target,
                                                      const vulkan_view* depth_stencil) const;

private:
    device_handles m_handles;
    graphics::device* m_owner;
    framebuffer_cache* m_framebuffers;
    device_core_settings m_settings;
    vulkan_device_context* m_immediate = nullptr;
    present_synchronisation* m_present = nullptr;
};

} // namespace vyre::graphics::vulkan
