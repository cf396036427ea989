// DDS files through the Vulkan factory on lavapipe: every level that reaches the image is
// read back byte for byte, with and without halving.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/resource_factory.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/vulkan/support/vulkan_device_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_writer.h"

namespace vyre::graphics::vulkan {
namespace {

using testing::native_texture_of;
using testing::read_texture;

// One row of the parameter table: a square texture whose levels are measured in blocks.
// Uncompressed formats have a block edge of 1, which makes block_bytes the size of a texel.
struct dds_case {
    const char* name;
    std::uint32_t format;
    std::uint32_t size;
    std::uint32_t mips;
    std::uint32_t block_edge;
    std::uint32_t block_bytes;
};

// GoogleTest finds this overload by the type's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const dds_case& row, std::ostream* out) { *out << row.name; }

// Levels of distinct bytes, so that a level landing in the wrong place shows.
std::vector<tools::dds_level> levels_of(const dds_case& row) {
    std::vector<tools::dds_level> levels;
    for (std::uint32_t level = 0; level < row.mips; ++level) {
        const std::uint32_t edge = std::max(row.size >> level, 1u);
        // Rounds up to whole blocks: for a block edge of 4, the levels of edge 8, 4, 2 and 1 have
        // 2, 1, 1 and 1 blocks a side.
        const std::uint32_t blocks = (edge + row.block_edge - 1) / row.block_edge;
        tools::dds_level bytes(std::size_t{blocks} * blocks * row.block_bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The first bytes of levels 0 to 3 are 1, 62, 123 and 184. Within a level the step of
            // 7 repeats a value after 256 bytes at the earliest, so shifted rows show as well.
            bytes[i] = static_cast<std::byte>((i * 7 + level * 61 + 1) & 0xFF);
        }
        levels.push_back(std::move(bytes));
    }
    return levels;
}

// Converts std::byte to the element type that read_texture returns, so that the two vectors can be
// compared directly.
std::vector<std::uint8_t> as_unsigned(const tools::dds_level& level) {
    std::vector<std::uint8_t> bytes(level.size());
    for (std::size_t i = 0; i < level.size(); ++i) bytes[i] = static_cast<std::uint8_t>(level[i]);
    return bytes;
}

class vulkan_texture_files : public testing::device_test,
                             public ::testing::WithParamInterface<dds_case> {
protected:
    vyre::testing::scratch_dir folder;
};

TEST_P(vulkan_texture_files, levels_read_back_as_written_with_and_without_halving) {
    const dds_case& row = GetParam();
    texture_desc desc;
    desc.width = desc.height = row.size;
    desc.depth = desc.array_size = desc.sample_count = 1;
    desc.mip_levels = row.mips;
    desc.format = row.format;
    const std::vector<tools::dds_level> levels = levels_of(row);
    // Written once and loaded twice below, so both loads start from the same file.
    tools::write_dds(folder / "t.dds", desc, levels);

    // With halve at 1 the largest level is dropped: a texture of 8 with 4 levels loads as 4 with 3
    // levels.
    for (int halve = 0; halve < 2; ++halve) {
        SCOPED_TRACE(halve);
        const std::shared_ptr<texture> loaded =
            device->resource_factory()->load_texture(folder / "t.dds", 0, halve);
        ASSERT_EQ(loaded->desc().width, row.size >> halve);
        ASSERT_EQ(loaded->desc().mip_levels, row.mips - halve);
        vulkan_texture& native = native_texture_of(loaded->native());
        // Level n of the image must hold level n + halve of the file. With 4 levels and halving,
        // image levels 0 to 2 are compared with file levels 1 to 3.
        for (std::uint32_t level = 0; level + halve < row.mips; ++level) {
            EXPECT_EQ(read_texture(*device, native, level), as_unsigned(levels[level + halve]))
                << "level " << level;
        }
    }
}

// The bc1 case goes down to edges 2 and 1, smaller than a block, where a level still takes 8
// bytes. The r8 case stops at edge 2, so its chain is incomplete. The names become part of the
// test names, which allow just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(formats, vulkan_texture_files,
                         ::testing::Values(dds_case{"rgba8_legacy_header", 28, 8, 4, 1, 4},
                                           dds_case{"r8_dx10_header", 61, 8, 3, 1, 1},
                                           dds_case{"bc1_below_one_block", 71, 8, 4, 4, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::graphics::vulkan
