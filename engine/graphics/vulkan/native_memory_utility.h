#pragma once
// Memory types, buffers and images, and the arena every image lives in. Buffer updates go
// through a command buffer of their own, submitted at once, so they never depend on what a
// device context has open; their source buffers are freed once the GPU has copied them.
#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/resource_descs.h"
#include "engine/graphics/vulkan/native_objects.h"
#include "engine/graphics/vulkan/texture_arena.h"

namespace vyre::graphics::vulkan {

// The first type that has every wanted flag and whose bit is allowed.
std::uint32_t find_memory_type_index(const VkPhysicalDeviceMemoryProperties& properties,
                                     VkMemoryPropertyFlags wanted, std::uint32_t allowed_types);
// Vertex, index and constant buffers can also be copied into; 0 is a staging buffer.
VkBufferUsageFlags native_buffer_usage(std::uint32_t bind_flags);
VkMemoryPropertyFlags native_property_flags(resource_usage usage);

struct memory_utility_setup {
    VkDevice device = VK_NULL_HANDLE;
    VkPhysicalDevice physical_device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
    std::uint64_t arena_size = 0;
};

class native_memory_utility {
public:
    explicit native_memory_utility(const memory_utility_setup& setup);
    // Waits for the pending updates; frees the arena. Runs before the device is destroyed.
    ~native_memory_utility();
    native_memory_utility(const native_memory_utility&) = delete;
    native_memory_utility& operator=(const native_memory_utility&) = delete;

    std::uint32_t find_memory_type_index(VkMemoryPropertyFlags wanted,
                                         std::uint32_t allowed_types) const;
    VkDeviceMemory allocate_memory(VkDeviceSize size, VkMemoryPropertyFlags flags,
                                   std::uint32_t allowed_types);
    void free_memory(VkDeviceMemory memory);

    // Initial data fills the buffer from byte 0.
    vulkan_buffer create_buffer(const buffer_desc& desc, const subresource_data* data);
    void destroy_buffer(vulkan_buffer& buffer);
    // Writes bytes [offset, offset + size) of the buffer, ordered after all work submitted
    // so far and before all work submitted later.
    void set_buffer_segment(const vulkan_buffer& buffer, VkDeviceSize offset, VkDeviceSize size,
                            const void* data);
    // Frees the sources of finished updates; waits for all of them when `wait`.
    void collect_uploads(bool wait);

    vulkan_texture create_texture(const VkImageCreateInfo& description);
    void bind_texture_to_memory(vulkan_texture& texture);
    // vkDestroyImage, unless the swap chain owns the image; its arena space can be reused.
    void destroy_texture(vulkan_texture& texture);
    // The device's stage change: back to the end of the highest image still alive.
    void rewind_arena() { m_arena.rewind(); }
    const texture_arena& arena() const { return m_arena; }

    // Live VkDeviceMemory objects, arena included.
    std::uint64_t allocation_count() const { return m_allocations; }

private:
    struct upload {
        VkCommandBuffer commands = VK_NULL_HANDLE;
        VkFence fence = VK_NULL_HANDLE;
        std::vector<vulkan_buffer> sources;
        bool pending = false;
    };
    upload& free_upload();
    void record_copy(const upload& batch, const vulkan_buffer& source, const vulkan_buffer& target,
                     VkDeviceSize offset, VkDeviceSize size);

    VkDevice m_native_device;
    VkQueue m_queue;
    VkPhysicalDeviceMemoryProperties m_properties{};
    texture_arena m_arena;
    VkDeviceMemory m_arena_memory = VK_NULL_HANDLE;
    std::uint32_t m_arena_type_bits = 0;
    VkCommandPool m_upload_pool = VK_NULL_HANDLE;
    std::vector<upload> m_uploads;
    std::uint64_t m_allocations = 0;
};

} // namespace vyre::graphics::vulkan
