/*
 * Creates, hands out and destroys the ring's fences; a slot is waited on first, then reset and
 * passed to a submit.
 */
#include "engine/graphics/vulkan/vulkan_fence_array.h"

#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

vulkan_fence_array::~vulkan_fence_array() {
    for (const VkFence fence : m_fences) vkDestroyFence(m_device, fence, nullptr);
}

void vulkan_fence_array::initialize(VkDevice device, int count) {
    m_device = device;
    for (int i = 0; i < count; ++i) m_fences.push_back(create_fence(device));
}

void vulkan_fence_array::wait(std::uint64_t timeout) {
    VYRE_VK_CHECK(vkWaitForFences(m_device, 1, &m_fences[m_index], VK_TRUE, timeout));
}

VkFence vulkan_fence_array::enqueue() {
    VkFence fence = m_fences[m_index];
    VYRE_VK_CHECK(vkResetFences(m_device, 1, &fence));
    // With three fences the index runs 0, 1, 2, 0; initialize must have added at least one.
    m_index = (m_index + 1) % size();
    return fence;
}

} // namespace vyre::graphics::vulkan
