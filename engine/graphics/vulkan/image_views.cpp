/*
 * Fills in view descriptions and wraps the resulting native views. The two attachment helpers pass
 * a fixed subresource range through view_info_for and hand the result to create_image_view. A
 * wrapper has no destructor that frees the native handle, so each view needs destroy_image_view
 * before it is dropped.
 */
#include "engine/graphics/vulkan/image_views.h"

#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

VkImageViewCreateInfo view_info_for(const vulkan_texture& texture, VkImageSubresourceRange range) {
    VkImageViewCreateInfo view_info{};
    view_info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    view_info.image = texture.image;
    view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view_info.format = texture.description.format;
    view_info.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B,
                            VK_COMPONENT_SWIZZLE_A};
    view_info.subresourceRange = range;
    return view_info;
}

std::unique_ptr<vulkan_view> create_image_view(VkDevice device, vulkan_texture& texture,
                                               std::uint32_t kind,
                                               const VkImageViewCreateInfo& view_info) {
    auto view = std::make_unique<vulkan_view>();
    view->kind = kind;
    // The view keeps a plain pointer, so the texture object must stay at this address for as long
    // as the view is used.
    view->texture = &texture;
    // If creation fails, the unique_ptr frees the wrapper.
    VYRE_VK_CHECK(vkCreateImageView(device, &view_info, nullptr, &view->view));
    return view;
}

// A framebuffer attachment is one level of one layer.
std::unique_ptr<vulkan_view> create_render_target_view(VkDevice device, vulkan_texture& texture) {
    return create_image_view(device, texture, view_kind::render_target,
                             view_info_for(texture, {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}));
}

std::unique_ptr<vulkan_view> create_depth_stencil_view(VkDevice device, vulkan_texture& texture) {
    return create_image_view(device, texture, view_kind::depth_stencil,
                             view_info_for(texture, {VK_IMAGE_ASPECT_DEPTH_BIT, 0, 1, 0, 1}));
}

void destroy_image_view(VkDevice device, vulkan_view& view) {
    vkDestroyImageView(device, view.view, nullptr);
    // Vulkan ignores a null handle on destruction, so a second call does nothing.
    view.view = VK_NULL_HANDLE;
}

} // namespace vyre::graphics::vulkan
