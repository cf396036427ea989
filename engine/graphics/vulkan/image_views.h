#pragma once
// The default render-target and depth-stencil views of a texture: one 2D view of the whole
// image, made and destroyed here for the device and for the swap chain's back buffers.
#include <memory>

#include <vulkan/vulkan.h>

#include "engine/graphics/vulkan/native_objects.h"

namespace vyre::graphics::vulkan {

// A 2D view of `range` of the image, in its own format with the identity swizzle.
VkImageViewCreateInfo view_info_for(const vulkan_texture& texture, VkImageSubresourceRange range);

// Colour aspect, mip 0, one level, one layer.
std::unique_ptr<vulkan_view> create_render_target_view(VkDevice m_native_device,
                                                       vulkan_texture& texture);
// Depth aspect, mip 0, one level, one layer.
std::unique_ptr<vulkan_view> create_depth_stencil_view(VkDevice m_native_device,
                                                       vulkan_texture& texture);
void destroy_image_view(VkDevice device, vulkan_view& view);

} // namespace vyre::graphics::vulkan
