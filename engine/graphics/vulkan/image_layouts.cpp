/*
 * Turns a change of image layout into a pipeline barrier. The old and new layouts are mapped to
 * access masks and stages, which go into one barrier over the whole image, and the texture then
 * remembers the new layout as the start of its next transition.
 */
#include "engine/graphics/vulkan/image_layouts.h"

namespace vyre::graphics::vulkan {

namespace {

// Layouts outside the list, UNDEFINED among them, yield 0: there is no access to make available or
// visible, and only the stages order the work.
VkAccessFlags access_of(VkImageLayout layout) {
    switch (layout) {
    case VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL: return VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    case VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL:
        return VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    case VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL:
        return VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_INPUT_ATTACHMENT_READ_BIT;
    case VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL: return VK_ACCESS_TRANSFER_WRITE_BIT;
    case VK_IMAGE_LAYOUT_PRESENT_SRC_KHR: return VK_ACCESS_MEMORY_READ_BIT;
    default: return 0;
    }
}

} // namespace

// Pairs not matched below keep ALL_COMMANDS on both sides, which waits for more than needed but
// supports the access bits of every layout. A narrowed stage must still support its access mask,
// as Vulkan requires.
transition_masks masks_for_transition(VkImageLayout old_layout, VkImageLayout new_layout) {
    transition_masks masks;
    masks.source_access = access_of(old_layout);
    masks.destination_access = access_of(new_layout);
    constexpr auto colour = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    constexpr auto depth = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    constexpr auto shader = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
    constexpr auto present = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    if (old_layout == colour && new_layout == shader) {
        masks.source_stages = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        masks.destination_stages = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
    } else if (old_layout == present && new_layout == colour) {
        // Only the destination is narrowed; the source stays at ALL_COMMANDS, which permits the
        // memory read of the present layout.
        masks.destination_stages = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    } else if (old_layout == shader && new_layout == colour) {
        masks.source_stages = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
        masks.destination_stages = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    } else if (old_layout == shader && new_layout == depth) {
        masks.source_stages = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
        masks.destination_stages = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT;
    } else if (old_layout == depth && new_layout == shader) {
        // Depth writes can happen as late as the late fragment tests, so sampling in the fragment
        // shader has to wait for that stage.
        masks.source_stages = VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
        masks.destination_stages = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
    }
    return masks;
}

VkImageAspectFlags image_aspect(VkFormat format) {
    return format == VK_FORMAT_D16_UNORM ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// The tracked layout changes when the barrier is recorded, not when the GPU runs it, so command
// buffers touching one texture must execute in the order they were recorded. Call it outside a
// render pass, where Vulkan allows layout changes.
void transition_image(VkCommandBuffer commands, vulkan_texture& texture, VkImageLayout new_layout) {
    if (texture.layout == new_layout || new_layout == VK_IMAGE_LAYOUT_UNDEFINED) return;
    const transition_masks masks = masks_for_transition(texture.layout, new_layout);
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = masks.source_access;
    barrier.dstAccessMask = masks.destination_access;
    barrier.oldLayout = texture.layout;
    barrier.newLayout = new_layout;
    // Both indices ignored means no transfer of queue family ownership takes place.
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = texture.image;
    barrier.subresourceRange = {image_aspect(texture.description.format), 0,
                                VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
    vkCmdPipelineBarrier(commands, masks.source_stages, masks.destination_stages, 0, 0, nullptr, 0,
                         nullptr, 1, &barrier);
    texture.layout = new_layout;
}

} // namespace vyre::graphics::vulkan
