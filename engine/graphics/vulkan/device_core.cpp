/*
 * Submits command buffers to the device's queue and looks up framebuffers in a cache it does not
 * own. A submit that precedes a present is also tied to the swap chain's semaphores, while others
 * carry just the fence. The owner and the cache are held by pointer and must outlive the core.
 */
#include "engine/graphics/vulkan/device_core.h"

#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

device_core::device_core(const device_handles& handles, graphics::device& owner,
                         framebuffer_cache& framebuffers, const device_core_settings& settings)
    : m_handles(handles), m_owner(&owner), m_framebuffers(&framebuffers), m_settings(settings) {}

void device_core::execute_command_buffer(VkCommandBuffer buffer, VkFence fence, bool present) {
    VkSubmitInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    info.commandBufferCount = 1;
    info.pCommandBuffers = &buffer;
    // Only colour output waits for the acquired image; earlier pipeline stages may already run.
    const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    // Declared outside the branch because the submit info points into it until vkQueueSubmit
    // returns.
    present_semaphores semaphores;
    if (present) {
        if (m_present == nullptr) VYRE_VK_FAIL("Present-pending submit without a swap chain");
        semaphores = m_present->consume_acquired_image();
        info.waitSemaphoreCount = 1;
        info.pWaitSemaphores = &semaphores.image_available;
        info.pWaitDstStageMask = &wait_stage;
        info.signalSemaphoreCount = 1;
        info.pSignalSemaphores = &semaphores.render_finished;
    }
    const VkQueue m_queue = m_handles.queue;
    VYRE_VK_CHECK(vkQueueSubmit(m_queue, 1, &info, fence));
}

const framebuffer_entry& device_core::find_framebuffer(const vulkan_view* render_target,
                                                       const vulkan_view* depth_stencil) const {
    return m_framebuffers->find(render_target, depth_stencil);
}

} // namespace vyre::graphics::vulkan
