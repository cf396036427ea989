/*
 * Translates an engine sampler description into a Vulkan create info, leaving the caller to create
 * the sampler itself.
 */
#include "engine/graphics/vulkan/vulkan_sampler.h"

#include "engine/graphics/vulkan/native_utility.h"

namespace vyre::graphics::vulkan {

VkSamplerCreateInfo sampler_create_info(const sampler_desc& desc, bool mirror_clamp_to_edge) {
    VkSamplerCreateInfo create_info{};
    create_info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    create_info.magFilter = VK_FILTER_LINEAR;
    create_info.minFilter = VK_FILTER_LINEAR;
    create_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    create_info.addressModeU = sampler_address_mode(desc.address_u, mirror_clamp_to_edge);
    create_info.addressModeV = sampler_address_mode(desc.address_v, mirror_clamp_to_edge);
    create_info.addressModeW = sampler_address_mode(desc.address_w, mirror_clamp_to_edge);
    create_info.mipLodBias = 0.0f;
    create_info.anisotropyEnable = VK_FALSE;
    create_info.maxAnisotropy = 1.0f;
    create_info.compareOp = native_comparison_function(desc.comparison);
    // "Never" and "always" count as no comparison, so sampling returns the texel itself and not a
    // constant 0 or 1.
    const bool compare = desc.comparison != comparison_function::never &&
                         desc.comparison != comparison_function::always;
    create_info.compareEnable = compare ? VK_TRUE : VK_FALSE;
    create_info.minLod = 0.0f;
    // A full upload of 15 mip levels ends at level 14, so this limit does not cut off its smallest
    // levels.
    create_info.maxLod = 16.0f;
    create_info.borderColor = VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
    return create_info;
}

} // namespace vyre::graphics::vulkan
