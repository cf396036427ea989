#pragma once
// Where each mip level of a texture's initial data goes in the upload buffer and which copy
// region moves it into the image. Texture data comes from files, so the level count and the
// total size are checked against the copy list and the upload buffer before anything is
// written.
#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/resource_descs.h"

namespace vyre::graphics::vulkan {

inline constexpr std::uint32_t max_upload_levels = 15;
// 64 MiB.
inline constexpr VkDeviceSize texture_upload_buffer_size = 0x4000000;

// Texels per block edge (1 for plain formats, 4 for block-compressed ones) and bytes per
// block. Throws vulkan_error for formats without a size here.
struct texel_block {
    std::uint32_t edge = 1;
    std::uint32_t bytes = 4;
};
texel_block texel_block_of(VkFormat format);
// VkFormat 131-184.
bool is_block_compressed(VkFormat format);

struct texture_upload_plan {
    // One per level: offset into the upload buffer, row length, mip, true extent.
    std::vector<VkBufferImageCopy> regions;
    // Bytes from the buffer's start through the last level.
    VkDeviceSize total_bytes = 0;
};

// `levels` holds one record per mip level (array textures with data are refused). Each
// level starts at the previous one's end rounded up to 4 bytes; a level's row pitch gives
// the row length when its rows are padded.
texture_upload_plan plan_texture_upload(const texture_desc& desc, VkFormat format,
                                        const subresource_data* levels,
                                        VkDeviceSize capacity = texture_upload_buffer_size);

} // namespace vyre::graphics::vulkan
