// Where texture levels go in the upload buffer: offsets, true extents, row lengths, and
// the refusals of data the upload cannot take.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_texture_upload.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// A single-layer texture; the refusal test for arrays changes array_size afterwards.
texture_desc desc_of(std::uint32_t width, std::uint32_t height, std::uint32_t mips) {
    texture_desc desc;
    desc.width = width;
    desc.height = height;
    desc.mip_levels = mips;
    desc.array_size = 1;
    desc.bind_flags = 8;
    return desc;
}

// One case for plan_texture_upload. The number of levels is the texture's mip count, and offsets,
// extents and row_lengths hold one expected value per level. A row length of 0 is Vulkan's way of
// saying tightly packed; other values are in texels, also for block formats.
struct plan_row {
    const char* name;
    VkFormat format;
    std::uint32_t width, height;
    std::vector<subresource_data> levels;
    std::vector<VkDeviceSize> offsets;
    std::vector<std::uint32_t> extents;  // width of each level; heights are equal here
    std::vector<std::uint32_t> row_lengths;
    VkDeviceSize total;
};

class upload_plan : public ::testing::TestWithParam<plan_row> {};

TEST_P(upload_plan, places_levels) {
    const plan_row& row = GetParam();
    const texture_desc desc =
        desc_of(row.width, row.height, static_cast<std::uint32_t>(row.levels.size()));
    const texture_upload_plan plan = plan_texture_upload(desc, row.format, row.levels.data());
    std::vector<VkDeviceSize> offsets;
    std::vector<std::uint32_t> extents;
    std::vector<std::uint32_t> row_lengths;
    for (std::size_t i = 0; i < plan.regions.size(); ++i) {
        const VkBufferImageCopy& region = plan.regions[i];
        offsets.push_back(region.bufferOffset);
        extents.push_back(region.imageExtent.width);
        // Height is compared with width instead of with an expected value, so each case must use a
        // square texture.
        EXPECT_EQ(region.imageExtent.height, region.imageExtent.width);
        EXPECT_EQ(region.imageSubresource.mipLevel, i);
        EXPECT_EQ(region.imageSubresource.layerCount, 1u);
        row_lengths.push_back(region.bufferRowLength);
    }
    EXPECT_THAT(offsets, ElementsAreArray(row.offsets));
    EXPECT_THAT(extents, ElementsAreArray(row.extents));
    EXPECT_THAT(row_lengths, ElementsAreArray(row.row_lengths));
    EXPECT_EQ(plan.total_bytes, row.total);
}

// One byte stands behind every level, while the pitches claim up to 64 MiB and more. The tests
// therefore rely on planning from the pitches alone, without reading texel data.
const unsigned char any_bytes[1] = {};

subresource_data level(std::uint32_t row_pitch, std::uint32_t slice_pitch) {
    return {any_bytes, row_pitch, slice_pitch};
}

// Offsets add up the sizes of the levels before. The three RGBA levels take 64, 16 and 4 bytes, so
// they start at 0, 64 and 80 and end at 84. The 3 by 3 R8 level takes 9 bytes, and the next offset
// is rounded up to 12, a multiple of four; the total of 13 is not rounded. In the padded block
// case 32 bytes hold 4 blocks of 8 bytes, which is 16 texels.
INSTANTIATE_TEST_SUITE_P(
    layouts, upload_plan,
    ::testing::Values(
        plan_row{"rgba_4x4_three_levels", VK_FORMAT_R8G8B8A8_UNORM, 4, 4,
                 {level(16, 64), level(8, 16), level(4, 4)}, {0, 64, 80}, {4, 2, 1}, {0, 0, 0}, 84},
        // Block rows of partial blocks still hold whole blocks; the extent stays true.
        plan_row{"bc1_8x8_four_levels", VK_FORMAT_BC1_RGBA_UNORM_BLOCK, 8, 8,
                 {level(16, 32), level(8, 8), level(8, 8), level(8, 8)}, {0, 32, 40, 48},
                 {8, 4, 2, 1}, {0, 0, 0, 0}, 56},
        plan_row{"r8_3x3_rounds_to_four", VK_FORMAT_R8_UNORM, 3, 3, {level(3, 9), level(1, 1)},
                 {0, 12}, {3, 1}, {0, 0}, 13},
        // Rows padded to 32 bytes: 8 texels of 4 bytes per row.
        plan_row{"padded_rows", VK_FORMAT_R8G8B8A8_UNORM, 4, 4, {level(32, 128)}, {0}, {4}, {8},
                 128},
        plan_row{"padded_block_rows", VK_FORMAT_BC1_RGBA_UNORM_BLOCK, 8, 8, {level(32, 64)}, {0},
                 {8}, {16}, 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(upload_plan_refusals, too_many_levels) {
    // A width of 32768 has exactly 16 levels down to 1, so the count suits the texture and only
    // the limit of 15 stands against it. The pitches are far too small for the large levels, so
    // the message is checked to make sure that the level count is what was refused.
    const std::vector<subresource_data> levels(16, level(4, 4));
    try {
        plan_texture_upload(desc_of(1u << 15, 1, 16), VK_FORMAT_R8G8B8A8_UNORM, levels.data());
        FAIL() << "16 levels accepted";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("more than 15 mip levels"));
    }
}

TEST(upload_plan_refusals, more_than_the_upload_buffer) {
    // 4097 × 4096 texels of 4 bytes: 16 KiB past 64 MiB.
    const subresource_data big = level(4097 * 4, 4097u * 4 * 4096);
    // Confirms that the data really is over the limit, so the throw below has the intended cause.
    EXPECT_GT(VkDeviceSize{big.slice_pitch}, texture_upload_buffer_size);
    EXPECT_THROW(plan_texture_upload(desc_of(4097, 4096, 1), VK_FORMAT_R8G8B8A8_UNORM, &big),
                 vulkan_error);
    // 4096 rows of 16384 bytes fill the buffer to the last byte, which must still be accepted.
    const subresource_data exact = level(4096 * 4, 4096u * 4 * 4096);
    EXPECT_EQ(plan_texture_upload(desc_of(4096, 4096, 1), VK_FORMAT_R8G8B8A8_UNORM, &exact)
                  .total_bytes,
              texture_upload_buffer_size);
}

TEST(upload_plan_refusals, array_textures_and_short_rows) {
    texture_desc array = desc_of(4, 4, 1);
    // Size and pitches are valid for one layer, so only the second layer can cause the refusal.
    array.array_size = 2;
    const subresource_data one = level(16, 64);
    EXPECT_THROW(plan_texture_upload(array, VK_FORMAT_R8G8B8A8_UNORM, &one), vulkan_error);
    // A row of 4 texels of 4 bytes needs 16 bytes, and this pitch gives 8.
    const subresource_data short_rows = level(8, 32);
    EXPECT_THROW(plan_texture_upload(desc_of(4, 4, 1), VK_FORMAT_R8G8B8A8_UNORM, &short_rows),
                 vulkan_error);
}

} // namespace
} // namespace vyre::graphics::vulkan
