/*
 * Hands out the window's images one at a time and paces the CPU against the queue. A frame runs
 * get_next_backbuffer_texture, then one submit that takes its semaphores from
 * consume_acquired_image, then present, which makes that submit itself if none came. m_acquired
 * and m_consumed track this cycle, m_frame picks the per-frame objects and m_image_index the
 * per-image ones. A suboptimal or out-of-date present sets m_recreate, and the rebuild waits for
 * the next acquire, when no image is held.
 */
#include "engine/graphics/vulkan/vulkan_swapchain.h"

#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/image_views.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

vulkan_swapchain::vulkan_swapchain(device_core& core, const swapchain_setup& setup)
    : m_core(&core),
      m_device(core.native_device()),
      m_queue(core.handles().queue),
      m_surface(setup.surface),
      m_requested{setup.width, setup.height},
      m_frame_count(setup.frame_count) {
    try {
        recreate_native_swapchain();
        m_fences.initialize(m_device, m_frame_count);
        m_pool = create_command_pool(m_device, core.handles().queue_family);
        for (int i = 0; i < m_frame_count; ++i) {
            m_image_available.push_back(create_semaphore(m_device));
            m_fill_ins.push_back(
                create_command_buffer(m_device, m_pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY));
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so whatever was
        // built so far is released here.
        release();
        throw;
    }
    // Registered last, so the core gets this object only once its semaphores and command buffers
    // exist.
    core.set_present_synchronisation(this);
}

vulkan_swapchain::~vulkan_swapchain() { release(); }

void vulkan_swapchain::release() {
    m_core->set_present_synchronisation(nullptr);
    // Queued work may still use the views, semaphores and command buffers, and Vulkan allows
    // destroying them only when that work is done.
    vkDeviceWaitIdle(m_device);
    destroy_views();
    // The images belong to the chain and die with it.
    m_textures.clear();
    m_image_count = 0;
    if (m_swapchain != VK_NULL_HANDLE) vkDestroySwapchainKHR(m_device, m_swapchain, nullptr);
    m_swapchain = VK_NULL_HANDLE;
    for (const VkSemaphore semaphore : m_image_available) vkDestroySemaphore(m_device, semaphore, nullptr);
    for (const VkSemaphore semaphore : m_render_finished) vkDestroySemaphore(m_device, semaphore, nullptr);
    m_image_available.clear();
    m_render_finished.clear();
    // Destroying the pool frees its command buffers too, so m_fill_ins only needs clearing.
    if (m_pool != VK_NULL_HANDLE) vkDestroyCommandPool(m_device, m_pool, nullptr);
    m_pool = VK_NULL_HANDLE;
    m_fill_ins.clear();
}

void vulkan_swapchain::recreate_native_swapchain() {
    wait_for_device(m_device);
    // Views go first: their framebuffers must leave the cache before new views can reuse
    // the addresses. The records stay for the new images.
    destroy_views();
    const VkPhysicalDevice physical_device = m_core->handles().physical_device;
    m_format = get_surface_format(physical_device, m_surface);
    swapchain_request request;
    request.surface = m_surface;
    request.format = m_format;
    request.present_mode = get_present_mode(physical_device, m_surface);
    request.requested = m_requested;
    // Null on the first build. On later ones it lets the driver take over resources from the chain
    // being replaced, which is retired by the call but must still be destroyed. m_swapchain keeps
    // the old handle until then, so release() can still destroy it if creation throws.
    request.old_swapchain = m_swapchain;
    const created_swapchain created = create_swapchain(
        m_device, get_surface_capabilities(physical_device, m_surface), request);
    if (m_swapchain != VK_NULL_HANDLE) vkDestroySwapchainKHR(m_device, m_swapchain, nullptr);
    m_swapchain = created.swapchain;
    m_extent = created.extent;
    make_textures();
    prepare_framebuffers();
    m_recreate = false;
    // Counted last, so a build that throws part-way does not pass for a new generation.
    ++m_generation;
}

void vulkan_swapchain::make_textures() {
    // The chain may hold more images than were asked for.
    const std::vector<VkImage> images = get_swapchain_images(m_device, m_swapchain);
    while (m_textures.size() < images.size()) {
        m_textures.push_back(std::make_unique<vulkan_texture>());
    }
    for (const std::unique_ptr<vulkan_texture>& texture : m_textures) {
        // A record the new chain has no image for names none.
        *texture = vulkan_texture{};
        texture->swapchain_owned = true;
    }
    // May be smaller than m_textures.size(): a chain rebuilt from 3 images to 2 keeps 3 records,
    // the third one blank, and this count is 2.
    m_image_count = images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        vulkan_texture* texture = m_textures[i].get();
        texture->image = images[i];
        VkImageCreateInfo& description = texture->description;
        description.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
        description.imageType = VK_IMAGE_TYPE_2D;
        description.format = m_format.format;
        description.extent = {m_extent.width, m_extent.height, 1};
        description.mipLevels = 1;
        description.arrayLayers = 1;
        description.samples = VK_SAMPLE_COUNT_1_BIT;
        description.usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
        m_views.push_back(create_render_target_view(m_device, *texture));
    }
    // One per image, since no fence tells when a present has finished waiting on its semaphore;
    // getting the same image back from an acquire does. The list only grows here, so a rebuild
    // with fewer images leaves the extra ones idle until release().
    while (m_render_finished.size() < m_image_count) {
        m_render_finished.push_back(create_semaphore(m_device));
    }
}

// The bound is the image count, as at() on m_textures would also accept a blank record left from a
// larger build.
std::size_t vulkan_swapchain::checked(std::size_t index) const {
    if (index >= m_image_count) VYRE_VK_FAIL("No back buffer of this index in the swap chain");
    return index;
}

void vulkan_swapchain::destroy_views() {
    for (const std::unique_ptr<vulkan_view>& view : m_views) {
        m_core->framebuffers().evict(view.get());
        destroy_image_view(m_device, *view);
    }
    m_views.clear();
}

void vulkan_swapchain::prepare_framebuffers() {
    for (const std::unique_ptr<vulkan_view>& view : m_views) {
        m_core->framebuffers().prepare(view.get(), nullptr);
    }
}

// Blocks without a timeout. The returned index can precede the image being ready, so the work that
// draws to it has to wait on the frame's semaphore.
VkResult vulkan_swapchain::acquire() {
    return vkAcquireNextImageKHR(m_device, m_swapchain, UINT64_MAX, m_image_available[m_frame],
                                 VK_NULL_HANDLE, &m_image_index);
}

vulkan_texture* vulkan_swapchain::get_next_backbuffer_texture() {
    if (m_acquired) VYRE_VK_FAIL("A back buffer is already acquired and not yet presented");
    if (m_recreate) recreate_native_swapchain();
    // The frame's semaphore was last waited on by the submit this fence guards.
    m_fences.wait();
    VkResult result = acquire();
    if (result == VK_ERROR_OUT_OF_DATE_KHR) {
        // The failed acquire left the semaphore unsignalled, so the second try can use it again.
        // There is one retry: a chain out of date again ends in the throw below.
        recreate_native_swapchain();
        result = acquire();
    }
    // Suboptimal still acquired the image: it is used, the chain rebuilt afterwards.
    if (result == VK_SUBOPTIMAL_KHR) {
        m_recreate = true;
    } else if (result != VK_SUCCESS) {
        throw_call_failed(result, __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__,
                          "vkAcquireNextImageKHR(m_device, m_swapchain, UINT64_MAX, "
                          "m_image_available[m_frame], VK_NULL_HANDLE, &m_image_index)");
    }
    // Set only after a successful acquire, so a throw above leaves no image marked as held.
    m_acquired = true;
    m_consumed = false;
    return m_textures[m_image_index].get();
}

// Gives out the pair once per acquired image: the submit must wait on the first and signal the
// second, which present() then waits on. The two indices are independent: frame 1 may hold image 0
// and gets m_image_available[1] with m_render_finished[0].
present_semaphores vulkan_swapchain::consume_acquired_image() {
    if (!m_acquired) VYRE_VK_FAIL("Present-pending submit without an acquired back buffer");
    if (m_consumed) VYRE_VK_FAIL("Second present-pending submit for one acquired back buffer");
    m_consumed = true;
    return {m_image_available[m_frame], m_render_finished[m_image_index]};
}

// Stands in for the missing submit, since the present needs its semaphore signalled and the image
// in the present layout. Going through consume_acquired_image marks the image as used up.
void vulkan_swapchain::finish_unused_image() {
    const present_semaphores semaphores = consume_acquired_image();
    VkCommandBuffer commands = m_fill_ins[m_frame];
    // The fence wait in get_next_backbuffer_texture covers this frame's last use of the buffer, so
    // it is no longer executing.
    VYRE_VK_CHECK(vkResetCommandBuffer(commands, 0));
    begin_command_buffer(commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
    vulkan_texture& texture = *m_textures[m_image_index];
    // Nothing was drawn, so the contents may go.
    texture.layout = VK_IMAGE_LAYOUT_UNDEFINED;
    transition_image(commands, texture, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    end_command_buffer(commands);
    const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VkSubmitInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    info.waitSemaphoreCount = 1;
    info.pWaitSemaphores = &semaphores.image_available;
    info.pWaitDstStageMask = &wait_stage;
    info.commandBufferCount = 1;
    info.pCommandBuffers = &commands;
    info.signalSemaphoreCount = 1;
    info.pSignalSemaphores = &semaphores.render_finished;
    // No fence here, because the one present() submits next on the same queue covers this work as
    // well.
    VYRE_VK_CHECK(vkQueueSubmit(m_queue, 1, &info, VK_NULL_HANDLE));
}

void vulkan_swapchain::present() {
    if (!m_acquired) VYRE_VK_FAIL("Present without an acquired back buffer");
    if (!m_consumed) finish_unused_image();
    m_acquired = false;
    // A fence submitted after all of the frame's work signals when all of it is done.
    const VkFence fence = m_fences.enqueue();
    VYRE_VK_CHECK(vkQueueSubmit(m_queue, 0, nullptr, fence));
    VkPresentInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    info.waitSemaphoreCount = 1;
    info.pWaitSemaphores = &m_render_finished[m_image_index];
    info.swapchainCount = 1;
    info.pSwapchains = &m_swapchain;
    info.pImageIndices = &m_image_index;
    const VkResult result = vkQueuePresentKHR(m_queue, &info);
    // Moves on before the result is looked at, so a chain that needs rebuilding still ends its
    // frame. With 3 frames, 2 is followed by 0.
    m_frame = (m_frame + 1) % m_frame_count;
    // Neither result is an error: the rebuild is left to the next acquire.
    if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) {
        m_recreate = true;
    } else if (result != VK_SUCCESS) {
        throw_call_failed(result, __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__,
                          "vkQueuePresentKHR(m_queue, &info)");
    }
}

} // namespace vyre::graphics::vulkan
