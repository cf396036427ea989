#pragma once
// A ring of fences, one per frame in flight: a frame waits for the fence its ring slot was
// last submitted with before it reuses that slot's objects.
#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/native_utility.h"

namespace vyre::graphics::vulkan {

class vulkan_fence_array {
public:
    vulkan_fence_array() = default;
    ~vulkan_fence_array();
    vulkan_fence_array(const vulkan_fence_array&) = delete;
    vulkan_fence_array& operator=(const vulkan_fence_array&) = delete;

    // n fences, created signalled.
    void initialize(VkDevice device, int count);
    // Waits for the current fence; throws vulkan_error on anything but success, a time-out
    // included.
    void wait(std::uint64_t timeout = fence_timeout);
    // Resets the current fence and returns it for a submit; the next one becomes current.
    VkFence enqueue();
    int current_index() const { return m_index; }
    int size() const { return static_cast<int>(m_fences.size()); }

private:
    VkDevice m_device = VK_NULL_HANDLE;
    std::vector<VkFence> m_fences;
    int m_index = 0;
};

} // namespace vyre::graphics::vulkan
