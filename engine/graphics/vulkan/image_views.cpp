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

std::unique_ptr<vulkan_view> create_render_target_view(VkDevice m_native_device,
                                                       vulkan_texture& texture) {
    const VkImageViewCreateInfo view_info =
        view_info_for(texture, {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1});
    auto native_rtv = std::make_unique<vulkan_view>();
    native_rtv->kind = view_kind::render_target;
    native_rtv->texture = &texture;
    VYRE_VK_CHECK(vkCreateImageView(m_native_device, &view_info, nullptr, &native_rtv->view));
    return native_rtv;
}

std::unique_ptr<vulkan_view> create_depth_stencil_view(VkDevice m_native_device,
                                                       vulkan_texture& texture) {
    // A framebuffer attachment is one level of one layer.
    const VkImageViewCreateInfo view_info =
        view_info_for(texture, {VK_IMAGE_ASPECT_DEPTH_BIT, 0, 1, 0, 1});
    auto native_dsv = std::make_unique<vulkan_view>();
    native_dsv->kind = view_kind::depth_stencil;
    native_dsv->texture = &texture;
    VYRE_VK_CHECK(vkCreateImageView(m_native_device, &view_info, nullptr, &native_dsv->view));
    return native_dsv;
}

void destroy_image_view(VkDevice device, vulkan_view& view) {
    vkDestroyImageView(device, view.view, nullptr);
    view.view = VK_NULL_HANDLE;
}

} // namespace vyre::graphics::vulkan
