#pragma once
// Image views, made and destroyed here for the device and for the swap chain's back buffers:
// every view is 2D, and the default render-target and depth-stencil views see mip 0 of
// layer 0.
#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/native_objects.h"

namespace vyre::graphics::vulkan {

// A 2D view of `range` of the image, in its own format with the identity swizzle.
VkImageViewCreateInfo view_info_for(const vulkan_texture& texture, VkImageSubresourceRange range);

// A view of `kind` (a view_kind value) over the texture, made from `view_info`.
std::unique_ptr<vulkan_view> create_image_view(VkDevice device, vulkan_texture& texture,
                                               std::uint32_t kind,
                                               const VkImageViewCreateInfo& view_info);

// Colour aspect, mip 0, one level, one layer.
std::unique_ptr<vulkan_view> create_render_target_view(VkDevice device,
                                                       vulkan_texture& texture);
// Depth aspect, mip 0, one level, one layer.
std::unique_ptr<vulkan_view> create_depth_stencil_view(VkDevice device,
                                                       vulkan_texture& texture);
void destroy_image_view(VkDevice device, vulkan_view& view);

} // namespace vyre::graphics::vulkan
