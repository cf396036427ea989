#pragma once
// Layout transitions of whole images: the access masks and stages of one barrier, and the
// barrier itself. A texture records one layout, so every barrier covers all its levels and
// layers.
#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/native_objects.h"

namespace vyre::graphics::vulkan {

struct transition_masks {
    VkAccessFlags source_access = 0;
    VkAccessFlags destination_access = 0;
    VkPipelineStageFlags source_stages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    VkPipelineStageFlags destination_stages = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
};

transition_masks masks_for_transition(VkImageLayout old_layout, VkImageLayout new_layout);
// Depth for D16 images, colour otherwise.
VkImageAspectFlags image_aspect(VkFormat format);
// Records the barrier when the texture is not already in `new_layout`; the texture then
// records the new layout. UNDEFINED is never a target.
void transition_image(VkCommandBuffer commands, vulkan_texture& texture, VkImageLayout new_layout);

} // namespace vyre::graphics::vulkan
