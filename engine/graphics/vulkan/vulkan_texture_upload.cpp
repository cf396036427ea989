/*
 * Works out buffer-to-image copy regions for a texture's mip levels without touching the upload
 * buffer. plan_texture_upload gets the block size from texel_block_of, places the levels one after
 * another and has row_length turn each byte pitch into texels. A refusal throws, so a returned
 * plan fits the given capacity.
 */
#include "engine/graphics/vulkan/vulkan_texture_upload.h"

#include <algorithm>

#include "engine/graphics/vulkan/image_layouts.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

// Relies on Vulkan numbering the BC, ETC2, EAC and ASTC formats without a gap.
bool is_block_compressed(VkFormat format) {
    return format >= VK_FORMAT_BC1_RGB_UNORM_BLOCK && format <= VK_FORMAT_ASTC_12x12_SRGB_BLOCK;
}

texel_block texel_block_of(VkFormat format) {
    switch (format) {
    case VK_FORMAT_R8_UNORM: return {1, 1};
    case VK_FORMAT_D16_UNORM: return {1, 2};
    case VK_FORMAT_R8G8B8A8_UNORM:
    case VK_FORMAT_R8G8B8A8_SRGB:
    case VK_FORMAT_R8G8B8A8_SNORM:
    case VK_FORMAT_B8G8R8A8_UNORM:
    case VK_FORMAT_B8G8R8A8_SRGB:
    case VK_FORMAT_R16G16_SFLOAT:
    case VK_FORMAT_R32_SFLOAT: return {1, 4};
    case VK_FORMAT_R16G16B16A16_SFLOAT:
    case VK_FORMAT_R32G32_SFLOAT: return {1, 8};
    case VK_FORMAT_R32G32B32_SFLOAT: return {1, 12};
    case VK_FORMAT_R32G32B32A32_SFLOAT: return {1, 16};
    case VK_FORMAT_BC1_RGB_UNORM_BLOCK:
    case VK_FORMAT_BC1_RGB_SRGB_BLOCK:
    case VK_FORMAT_BC1_RGBA_UNORM_BLOCK:
    case VK_FORMAT_BC1_RGBA_SRGB_BLOCK:
    case VK_FORMAT_BC4_UNORM_BLOCK:
    case VK_FORMAT_BC4_SNORM_BLOCK:
    case VK_FORMAT_ETC2_R8G8B8_UNORM_BLOCK:
    case VK_FORMAT_ETC2_R8G8B8_SRGB_BLOCK:
    case VK_FORMAT_ETC2_R8G8B8A1_UNORM_BLOCK:
    case VK_FORMAT_ETC2_R8G8B8A1_SRGB_BLOCK:
    case VK_FORMAT_EAC_R11_UNORM_BLOCK:
    case VK_FORMAT_EAC_R11_SNORM_BLOCK: return {4, 8};
    default:
        // The 8-byte formats inside this range have returned above, which leaves those with 16
        // bytes per 4x4 block. ASTC lies past its end and throws.
        if (format >= VK_FORMAT_BC2_UNORM_BLOCK && format <= VK_FORMAT_EAC_R11G11_SNORM_BLOCK) {
            return {4, 16};
        }
        VYRE_VK_FAIL("Texture format has no known texel size");
    }
}

namespace {

VkDeviceSize round_up_4(VkDeviceSize value) { return (value + 3) & ~VkDeviceSize{3}; }

// 0 (tightly packed) unless the source rows carry padding.
std::uint32_t row_length(std::uint32_t width, std::uint32_t row_pitch, texel_block block) {
    // Partial blocks count as whole ones. A BC1 row 10 texels wide has 3 blocks or 24 bytes, so a
    // pitch of 24 gives 0, while 32 gives 32 / 8 * 4 = 16 texels, the unit Vulkan expects.
    const std::uint32_t blocks = (width + block.edge - 1) / block.edge;
    if (row_pitch == 0 || row_pitch == blocks * block.bytes) return 0;
    if (row_pitch < blocks * block.bytes) VYRE_VK_FAIL("Texture row pitch shorter than a row");
    return row_pitch / block.bytes * block.edge;
}

} // namespace

texture_upload_plan plan_texture_upload(const texture_desc& desc, VkFormat format,
                                        const subresource_data* levels, VkDeviceSize capacity) {
    // A mip count of 0 is taken as one level.
    const std::uint32_t level_count = std::max(desc.mip_levels, 1u);
    if (level_count > max_upload_levels) VYRE_VK_FAIL("Texture has more than 15 mip levels");
    if (desc.array_size > 1) VYRE_VK_FAIL("Array textures with initial data are not supported");
    const texel_block block = texel_block_of(format);
    const VkImageAspectFlags aspect = image_aspect(format);
    texture_upload_plan plan;
    VkDeviceSize offset = 0;
    for (std::uint32_t i = 0; i < level_count; ++i) {
        // For a tightly packed 5x5 R8 texture, level 0 takes 25 bytes, level 1 starts at 28 with 4
        // bytes and level 2 at 32 with 1, for a total of 33.
        if (i > 0) offset = round_up_4(offset + levels[i - 1].slice_pitch);
        // The true extent: Vulkan takes partial blocks where they reach the level's edge.
        const std::uint32_t width = std::max(desc.width >> i, 1u);
        // Each side stops at 1: level 2 of an 8x2 texture is 2x1, though 2 >> 2 is 0.
        const std::uint32_t height = std::max(desc.height >> i, 1u);
        VkBufferImageCopy region{};
        region.bufferOffset = offset;
        region.bufferRowLength = row_length(width, levels[i].row_pitch, block);
        region.imageSubresource = {aspect, i, 0, 1};
        region.imageExtent = {width, height, 1};
        plan.regions.push_back(region);
    }
    plan.total_bytes = offset + levels[level_count - 1].slice_pitch;
    if (plan.total_bytes > capacity) VYRE_VK_FAIL("Texture data exceeds the upload buffer");
    return plan;
}

} // namespace vyre::graphics::vulkan
