#pragma once
// The swap chain of the window surface, its back-buffer textures with their default
// render-target views, and the frame pacing: one image-available semaphore and one fence
// per frame in flight, one render-finished semaphore per image. A resize makes the chain
// suboptimal; it is then rebuilt before the next acquire, never while an image is out.
// A back buffer's record lives as long as the chain and a rebuild refills it in place: an
// engine texture wrapped round it before the rebuild (an acquire can find the chain out of
// date and rebuild it at once) still points at the chain's record when it goes, never at
// freed memory or at a texture of the device's own that took the address.
#include <cstdint>
#include <memory>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/device_core.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/vulkan_fence_array.h"

namespace vyre::graphics::vulkan {

struct swapchain_setup {
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    // Used only where the surface leaves the size to the swap chain.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int frame_count = 3;
};

class vulkan_swapchain : public present_synchronisation {
public:
    // Registers itself with the core as the source of present semaphores.
    vulkan_swapchain(device_core& core, const swapchain_setup& setup);
    ~vulkan_swapchain() override;
    vulkan_swapchain(const vulkan_swapchain&) = delete;
    vulkan_swapchain& operator=(const vulkan_swapchain&) = delete;

    // Waits until the frame's objects are free, then acquires the next image.
    vulkan_texture* get_next_backbuffer_texture();
    // Presents the acquired image and moves to the next frame.
    void present();
    present_semaphores consume_acquired_image() override;
    // Makes the framebuffer of every back buffer's render-target view.
    void prepare_framebuffers();

    std::uint32_t image_index() const { return m_image_index; }
    VkExtent2D extent() const { return m_extent; }
    VkFormat format() const { return m_format.format; }
    std::size_t image_count() const { return m_image_count; }
    vulkan_texture& texture(std::size_t index) { return *m_textures.at(checked(index)); }
    vulkan_view& render_target_view(std::size_t index) { return *m_views.at(index); }
    // A resize was seen; the chain is rebuilt at the next acquire.
    bool recreation_pending() const { return m_recreate; }
    // Counts the builds of the chain: a change means new images (also after an acquire that
    // found the chain out of date and rebuilt it at once).
    std::uint64_t generation() const { return m_generation; }

private:
    void recreate_native_swapchain();
    void make_textures();
    std::size_t checked(std::size_t index) const;
    void destroy_views();
    VkResult acquire();
    void finish_unused_image();
    // Everything native, in an order that also suits a half-built chain.
    void release();

    device_core* m_core;
    VkDevice m_device;
    VkQueue m_queue;
    VkSurfaceKHR m_surface;
    VkSwapchainKHR m_swapchain = VK_NULL_HANDLE;
    VkExtent2D m_requested;
    VkExtent2D m_extent{};
    VkSurfaceFormatKHR m_format{VK_FORMAT_R8G8B8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    std::uint32_t m_image_index = 0;
    int m_frame = 0;
    int m_frame_count;
    bool m_acquired = false;
    bool m_consumed = false;
    bool m_recreate = false;
    std::uint64_t m_generation = 0;
    std::vector<VkSemaphore> m_image_available;
    std::vector<VkSemaphore> m_render_finished;
    vulkan_fence_array m_fences;
    // At least one record per image of the current build; a smaller build keeps the rest.
    std::vector<std::unique_ptr<vulkan_texture>> m_textures;
    std::size_t m_image_count = 0;
    std::vector<std::unique_ptr<vulkan_view>> m_views;
    // Moves an image nobody rendered to into the present layout, one per frame.
    VkCommandPool m_pool = VK_NULL_HANDLE;
    std::vector<VkCommandBuffer> m_fill_ins;
};

} // namespace vyre::graphics::vulkan
