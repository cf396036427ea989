/*
 * Brings a window and a lavapipe-backed Vulkan device up and down around a test, and copies
 * texture levels back to the CPU for comparison. SetUp first decides whether the test can run at
 * all, then creates the window and initialises the device on its handle; TearDown releases them in
 * the opposite order. Reading back uses the device's own queue with a command pool, buffer and
 * fence made for that one call, and it blocks until the copy has finished. The texture's earlier
 * layout is put back in the same submission, so a test can go on using the texture afterwards.
 */
#include "tests/engine/graphics/vulkan/vulkan_device_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/native_memory_utility.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_texture_upload.h"

namespace vyre::graphics::vulkan::testing {

// An empty DISPLAY counts as no display, the same as an unset one.
bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Returns one level of array layer 0 as tightly packed bytes, with no padding between rows. For
// block formats these are the compressed blocks, not decoded texels.
std::vector<std::uint8_t> read_texture(vulkan_device& device, vulkan_texture& texture,
                                       std::uint32_t level) {
    const VkDevice native = device.native_device();
    const texel_block block = texel_block_of(texture.description.format);
    // Each level halves the edge but stops at 1, so a 4 x 1 texture has a level 1 of 2 x 1.
    const std::uint32_t width = std::max(texture.description.extent.width >> level, 1u);
    const std::uint32_t height = std::max(texture.description.extent.height >> level, 1u);
    // Partial blocks count as whole ones: a 2 x 2 level with a block edge of 4 gives (2 + 3) / 4 =
    // 1 block each way. The braces start the product in 64 bits.
    const VkDeviceSize size = VkDeviceSize{(width + block.edge - 1) / block.edge} *
                              ((height + block.edge - 1) / block.edge) * block.bytes;

    VkBufferCreateInfo buffer_info{};
    buffer_info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    buffer_info.size = size;
    buffer_info.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    VkBuffer buffer = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateBuffer(native, &buffer_info, nullptr, &buffer));
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(native, buffer, &requirements);
    VkPhysicalDeviceMemoryProperties properties{};
    vkGetPhysicalDeviceMemoryProperties(device.native_physical_device(), &properties);
    VkMemoryAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocate.allocationSize = requirements.size;
    // Host visible memory can be mapped below, and host coherent memory needs no explicit
    // invalidation before the CPU reads it.
    allocate.memoryTypeIndex = find_memory_type_index(
        properties, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
        requirements.memoryTypeBits);
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkAllocateMemory(native, &allocate, nullptr, &memory));
    VYRE_VK_CHECK(vkBindBufferMemory(native, buffer, memory, 0));

    const VkCommandPool pool = create_command_pool(native, device.queue_family_index());
    const VkCommandBuffer commands =
        create_command_buffer(native, pool, VK_COMMAND_BUFFER_LEVEL_PRIMARY);
    begin_command_buffer(commands, VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT, nullptr);
    // Remembered before the transition so that the layout can be restored after the copy.
    const VkImageLayout old_layout = texture.layout;
    transition_image(commands, texture, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    // The zeroed row length and image height tell Vulkan that the buffer is tightly packed, which
    // matches the size computed above. The extent is given in texels even for block formats.
    VkBufferImageCopy region{};
    region.imageSubresource = {image_aspect(texture.description.format), level, 0, 1};
    region.imageExtent = {width, height, 1};
    vkCmdCopyImageToBuffer(commands, texture.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1,
                           &region);
    // Vulkan does not allow a transition into the undefined layout, so a texture that came in
    // undefined stays in the transfer source layout.
    if (old_layout != VK_IMAGE_LAYOUT_UNDEFINED) transition_image(commands, texture, old_layout);
    end_command_buffer(commands);
    const VkFence fence = create_fence(native);
    // A fence must be unsignalled when it is submitted; the reset ensures that whichever state it
    // was created in.
    VYRE_VK_CHECK(vkResetFences(native, 1, &fence));
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commands;
    VYRE_VK_CHECK(vkQueueSubmit(device.native_queue(), 1, &submit, fence));
    // The wait has to come before the mapping, which would otherwise read an unfinished copy, and
    // before the pool and buffer are destroyed, which the GPU may still be using.
    wait_for_fence(native, fence);

    std::vector<std::uint8_t> bytes(size);
    void* mapped = nullptr;
    VYRE_VK_CHECK(vkMapMemory(native, memory, 0, size, 0, &mapped));
    std::memcpy(bytes.data(), mapped, size);
    vkUnmapMemory(native, memory);
    vkDestroyFence(native, fence, nullptr);
    vkDestroyCommandPool(native, pool, nullptr);
    vkDestroyBuffer(native, buffer, nullptr);
    vkFreeMemory(native, memory, nullptr);
    return bytes;
}

// Both early exits leave window and device null. Derived fixtures must therefore check for a skip
// or a fatal failure before they touch the device.
void device_test::SetUp() {
    if (!display_available()) {
        const char* required = std::getenv("REQUIRE_VULKAN_TESTS");
        // Just the exact value 1 turns the skip into a failure, so a run that must cover Vulkan
        // cannot pass by skipping everything.
        if (required != nullptr && std::string(required) == "1") {
            FAIL() << "REQUIRE_VULKAN_TESTS is set but DISPLAY is not";
        }
        GTEST_SKIP() << "No X display (DISPLAY unset): Vulkan device tests skipped";
    }
    use_lavapipe();
    window = std::make_unique<win32::xcb_window>(window_width, window_height);
    device = std::make_unique<vulkan_device>(nullptr, true, secondary_mode());
    device->initialize(window->handle(), window_width, window_height, 3);
}

// GoogleTest calls this after a skipped or failed SetUp as well, when both pointers are null and
// the resets do nothing. The device goes first because it was initialised on the window's handle.
void device_test::TearDown() {
    device.reset();
    window.reset();
}

} // namespace vyre::graphics::vulkan::testing
