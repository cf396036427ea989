/*
 * Allocates device memory and creates the buffers and images bound to it. Each buffer gets an
 * allocation of its own, while images share one arena that is allocated when the first image is
 * bound. Buffer updates copy the caller's bytes into a temporary source buffer, submit a copy with
 * a fence, and keep the source until that fence has signalled. Buffers and textures handed out are
 * not tracked, so their owners must destroy them before this object goes.
 */
#include "engine/graphics/vulkan/native_memory_utility.h"

#include <cstring>

#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

namespace {

// Coherent memory makes CPU writes visible without an explicit flush, and copy_into performs none.
constexpr VkMemoryPropertyFlags host_visible =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

void copy_into(VkDevice m_native_device, VkDeviceMemory memory, VkDeviceSize size,
               const void* data) {
    void* mapped = nullptr;
    VYRE_VK_CHECK(vkMapMemory(m_native_device, memory, 0, size, 0, &mapped));
    std::memcpy(mapped, data, size);
    vkUnmapMemory(m_native_device, memory);
}

} // namespace

// Bit i of `allowed_types` stands for memory type i. With allowed bits 0b1010 only types 1 and 3
// are considered, and if type 1 lacks a wanted flag, 3 is returned when it has them all. Extra
// flags on a type do not rule it out.
std::uint32_t find_memory_type_index(const VkPhysicalDeviceMemoryProperties& properties,
                                     VkMemoryPropertyFlags wanted, std::uint32_t allowed_types) {
    for (std::uint32_t i = 0; i < properties.memoryTypeCount; ++i) {
        if ((allowed_types & (1u << i)) != 0 &&
            (properties.memoryTypes[i].propertyFlags & wanted) == wanted) {
            return i;
        }
    }
    VYRE_VK_FAIL("Invalid memory type value!");
}

// Flags combine, so a buffer bound as both vertex and index gets both usages plus the copy target.
// An unknown bit fails instead of being dropped.
VkBufferUsageFlags native_buffer_usage(std::uint32_t bind) {
    constexpr std::uint32_t known =
        bind_flags::vertex_buffer | bind_flags::index_buffer | bind_flags::constant_buffer;
    if ((bind & ~known) != 0) VYRE_VK_FAIL("Unknown bind flag for Vulkan buffer");
    if (bind == 0) return VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    VkBufferUsageFlags usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    if ((bind & bind_flags::vertex_buffer) != 0) usage |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    if ((bind & bind_flags::index_buffer) != 0) usage |= VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
    if ((bind & bind_flags::constant_buffer) != 0) usage |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
    return usage;
}

VkMemoryPropertyFlags native_property_flags(resource_usage usage) {
    switch (usage) {
    case resource_usage::default_usage: return VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    // Immutable buffers are written once, at creation, through a mapping.
    case resource_usage::immutable:
    case resource_usage::dynamic:
    case resource_usage::staging_read:
    case resource_usage::staging_read_write: return host_visible;
    }
    VYRE_VK_FAIL("Unknown usage for Vulkan buffer");
}

// Only the arena's size is set here; its memory waits for the first image, whose requirements
// decide the memory type.
native_memory_utility::native_memory_utility(const memory_utility_setup& setup)
    : m_native_device(setup.device), m_queue(setup.queue), m_arena(setup.arena_size) {
    vkGetPhysicalDeviceMemoryProperties(setup.physical_device, &m_properties);
    m_upload_pool = create_command_pool(m_native_device, setup.queue_family);
}

native_memory_utility::~native_memory_utility() {
    // Nothing here may throw; a lost device leaves nothing to wait for.
    for (upload& batch : m_uploads) {
        // The result is ignored and the wait is bounded by the timeout. Sources and fence may go
        // only after the wait, since the GPU could still be using them.
        if (batch.pending) vkWaitForFences(m_native_device, 1, &batch.fence, VK_TRUE, fence_timeout);
        for (vulkan_buffer& source : batch.sources) destroy_buffer(source);
        vkDestroyFence(m_native_device, batch.fence, nullptr);
    }
    // Destroying the pool also frees the command buffers of all the batches.
    vkDestroyCommandPool(m_native_device, m_upload_pool, nullptr);
    if (m_arena_memory != VK_NULL_HANDLE) free_memory(m_arena_memory);
}

std::uint32_t native_memory_utility::find_memory_type_index(VkMemoryPropertyFlags wanted,
                                                            std::uint32_t allowed_types) const {
    // The namespace qualifier is needed because the member's name hides the free function.
    return vulkan::find_memory_type_index(m_properties, wanted, allowed_types);
}

VkDeviceMemory native_memory_utility::allocate_memory(VkDeviceSize size,
                                                      VkMemoryPropertyFlags flags,
                                                      std::uint32_t allowed_types) {
    VkMemoryAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    info.allocationSize = size;
    info.memoryTypeIndex = find_memory_type_index(flags, allowed_types);
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkAllocateMemory(m_native_device, &info, nullptr, &memory));
    // Counted only after success, so a failed allocation leaves the count unchanged.
    ++m_allocations;
    return memory;
}

// Each call lowers the count, even for a null handle, which is why callers here test for null
// first.
void native_memory_utility::free_memory(VkDeviceMemory memory) {
    vkFreeMemory(m_native_device, memory, nullptr);
    --m_allocations;
}

vulkan_buffer native_memory_utility::create_buffer(const buffer_desc& desc,
                                                   const subresource_data* data) {
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = desc.byte_size;
    info.usage = native_buffer_usage(desc.bind_flags);
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VkMemoryPropertyFlags flags = native_property_flags(desc.usage);
    // Initial data is written through a mapping, which needs host-visible memory.
    const bool has_data = data != nullptr && data->data != nullptr;
    // The flags are added, not exchanged: default usage with data asks for one type that is
    // device-local, host-visible and coherent, and the call fails when no allowed type has all
    // three.
    if (has_data) flags |= host_visible;

    vulkan_buffer native_buffer;
    native_buffer.size = desc.byte_size;
    VYRE_VK_CHECK(vkCreateBuffer(m_native_device, &info, nullptr, &native_buffer.buffer));
    try {
        VkMemoryRequirements requirements{};
        vkGetBufferMemoryRequirements(m_native_device, native_buffer.buffer, &requirements);
        // The required size can exceed byte_size, so the allocation uses the requirements while
        // the copy below writes byte_size bytes. The caller's data must hold at least that many.
        native_buffer.memory =
            allocate_memory(requirements.size, flags, requirements.memoryTypeBits);
        VYRE_VK_CHECK(vkBindBufferMemory(m_native_device, native_buffer.buffer,
                                         native_buffer.memory, 0));
        if (has_data) copy_into(m_native_device, native_buffer.memory, desc.byte_size, data->data);
    } catch (...) {
        // Works for a half-built buffer: memory that was never allocated is still null and gets
        // skipped.
        destroy_buffer(native_buffer);
        throw;
    }
    return native_buffer;
}

// Nothing waits for the GPU here, so submitted work must be done with the buffer. Clearing the
// struct makes a repeated call harmless.
void native_memory_utility::destroy_buffer(vulkan_buffer& buffer) {
    vkDestroyBuffer(m_native_device, buffer.buffer, nullptr);
    if (buffer.memory != VK_NULL_HANDLE) free_memory(buffer.memory);
    buffer = {};
}

void native_memory_utility::set_buffer_segment(const vulkan_buffer& buffer, VkDeviceSize offset,
                                               VkDeviceSize size, const void* data) {
    if (size == 0) return;
    // Subtracting avoids the overflow that offset + size could have, and the first test keeps the
    // subtraction from wrapping. For a 256-byte buffer, offset 200 leaves 56 bytes, so a size of
    // 100 fails.
    if (offset > buffer.size || size > buffer.size - offset) {
        VYRE_VK_FAIL("Buffer segment lies outside the buffer");
    }
    // Collecting first, without waiting, lets a finished batch be reused below instead of growing
    // the list.
    collect_uploads(false);
    upload& batch = free_upload();
    buffer_desc source_desc;
    source_desc.byte_size = static_cast<std::uint32_t>(size);
    source_desc.usage = resource_usage::staging_read_write;
    subresource_data source_data;
    source_data.data = data;
    // The bytes are copied before this returns, so the caller may release `data` right after the
    // call.
    batch.sources.push_back(create_buffer(source_desc, &source_data));
    record_copy(batch, batch.sources.back(), buffer, offset, size);
    // A reused fence is still signalled from its last copy, and a submit needs an unsignalled one.
    VYRE_VK_CHECK(vkResetFences(m_native_device, 1, &batch.fence));
    VkSubmitInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    info.commandBufferCount = 1;
    info.pCommandBuffers = &batch.commands;
    VYRE_VK_CHECK(vkQueueSubmit(m_queue, 1, &info, batch.fence));
    // Set only once the submit has succeeded. After a failure the batch stays free, and its source
    // remains listed until a later collection of that batch or the destructor.
    batch.pending = true;
}

void native_memory_utility::record_copy(const upload& batch, const vulkan_buffer& source,
                                        const vulkan_buffer& target, VkDeviceSize offset,
                                        VkDeviceSize size) {
    begin_command_buffer(batch.commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
    // Earlier submitted work that reads or writes the range finishes first.
    VkMemoryBarrier before{};
    before.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    before.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
    before.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    // A barrier outside a render pass also covers earlier submissions to the same queue, so work
    // in other command buffers is ordered too.
    vkCmdPipelineBarrier(batch.commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                         VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1, &before, 0, nullptr, 0, nullptr);
    // The source holds just the segment and is read from 0, while `offset` applies to the target.
    const VkBufferCopy region{0, offset, size};
    vkCmdCopyBuffer(batch.commands, source.buffer, target.buffer, 1, &region);
    // Later draws see the new bytes.
    VkMemoryBarrier after{};
    after.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    after.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    // These reads and the stages below match the vertex, index and constant uses a buffer can be
    // created with.
    after.dstAccessMask = VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT | VK_ACCESS_INDEX_READ_BIT |
                          VK_ACCESS_UNIFORM_READ_BIT;
    vkCmdPipelineBarrier(batch.commands, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_VERTEX_INPUT_BIT | VK_PIPELINE_STAGE_VERTEX_SHADER_BIT |
                             VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                         0, 1, &after, 0, nullptr, 0, nullptr);
    end_command_buffer(batch.commands);
}

// The reference points into a vector, so it holds only until the next call that adds a batch.
native_memory_utility::upload& native_memory_utility::free_upload() {
    for (upload& batch : m_uploads) {
        if (!batch.pending) return batch;
    }
    upload batch;
    batch.fence = create_fence(m_native_device);
    try {
        batch.commands =
            create_command_buffer(m_native_device, m_upload_pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY);
    } catch (...) {
        // The new batch is not in the list yet, so nothing else would destroy its fence.
        vkDestroyFence(m_native_device, batch.fence, nullptr);
        throw;
    }
    m_uploads.push_back(std::move(batch));
    return m_uploads.back();
}

// Without `wait`, a batch whose fence is not signalled is passed over and stays pending, and later
// ones are still checked, so batches can be freed in any order.
void native_memory_utility::collect_uploads(bool wait) {
    for (upload& batch : m_uploads) {
        if (!batch.pending) continue;
        if (wait) {
            wait_for_fence(m_native_device, batch.fence);
        } else if (vkGetFenceStatus(m_native_device, batch.fence) != VK_SUCCESS) {
            continue;
        }
        for (vulkan_buffer& source : batch.sources) destroy_buffer(source);
        batch.sources.clear();
        batch.pending = false;
    }
}

vulkan_texture native_memory_utility::create_texture(const VkImageCreateInfo& description) {
    vulkan_texture texture;
    texture.description = description;
    VYRE_VK_CHECK(vkCreateImage(m_native_device, &description, nullptr, &texture.image));
    try {
        bind_texture_to_memory(texture);
    } catch (...) {
        // No arena space needs returning here, because a failed bind has already released its own.
        vkDestroyImage(m_native_device, texture.image, nullptr);
        throw;
    }
    return texture;
}

void native_memory_utility::bind_texture_to_memory(vulkan_texture& texture) {
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(m_native_device, texture.image, &requirements);
    if (m_arena_memory == VK_NULL_HANDLE) {
        m_arena_memory = allocate_memory(m_arena.size(), VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT,
                                         requirements.memoryTypeBits);
        // Keeps the arena's type as a single bit. If the first image allows 0b0110 and type 2 is
        // chosen, this is 0b0100, and a later image allowing only 0b0011 is refused.
        m_arena_type_bits =
            1u << find_memory_type_index(VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT,
                                         requirements.memoryTypeBits);
    }
    if ((requirements.memoryTypeBits & m_arena_type_bits) == 0) {
        VYRE_VK_FAIL("Unexpected memory type");
    }
    const VkDeviceSize offset = m_arena.place(requirements.size, requirements.alignment);
    try {
        VYRE_VK_CHECK(vkBindImageMemory(m_native_device, texture.image, m_arena_memory, offset));
    } catch (...) {
        // The offset is not yet stored in the texture, so destroy_texture could not give it back.
        m_arena.release(offset);
        throw;
    }
    texture.arena_offset = offset;
}

// The space becomes reusable at once, so the GPU must have finished with the image. Resetting the
// offset stops a second call from releasing it twice, and images without one skip the arena.
void native_memory_utility::destroy_texture(vulkan_texture& texture) {
    if (texture.arena_offset) m_arena.release(*texture.arena_offset);
    texture.arena_offset.reset();
    if (!texture.swapchain_owned) vkDestroyImage(m_native_device, texture.image, nullptr);
    texture.image = VK_NULL_HANDLE;
}

} // namespace vyre::graphics::vulkan
