/*
 * Checks the DDS writer from three sides: exact header bytes, a round trip through the engine's
 * own reader, and refusals. make_desc and levels_for supply most of the input: the first describes
 * a texture, the second makes level data of the sizes the reader expects for it. The last tests
 * turn to the project's own textures: the project_assets fixture writes them into a scratch data
 * folder, and the engine's texture loader must find them as loose files in one test and only in a
 * mounted archive in the other.
 */
#include "tools/dds_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/archive.h"
#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"
#include "engine/graphics/dds_layout.h"
#include "engine/graphics/dds_reader.h"
#include "engine/graphics/pixel_format.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "tests/engine/graphics/dds_test_files.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/case_name.h"
#include "tools/archive_packer.h"
#include "tools/dds_assets.h"

namespace vyre::tools {
namespace {

using graphics::texture_desc;
using ::testing::HasSubstr;

// Every description made here is one 2D slice, so the array refusal below has to change array_size
// by hand.
texture_desc make_desc(std::uint32_t w, std::uint32_t h, std::uint32_t levels,
                       std::uint32_t format) {
    return {w, h, 1, levels, 1, format, 1, 0, graphics::resource_usage::default_usage,
            graphics::bind_flags::shader_resource, 0};
}

// Levels of the reader's sizes, each filled with its own byte pattern.
std::vector<dds_level> levels_for(const texture_desc& desc) {
    std::vector<dds_level> levels;
    for (std::uint32_t level = 0; level < desc.mip_levels; ++level) {
        // Sizes come from the reader's layout code, so block formats and odd sides need no
        // arithmetic here, and a writer that disagrees with the reader fails.
        const auto layout = graphics::dds::level_layout_of(
            desc.format, graphics::dds::level_side(desc.width, level),
            graphics::dds::level_side(desc.height, level));
        dds_level bytes(layout.size);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The cast keeps the low 8 bits. The level term shifts the pattern, so levels start
            // with 0, 31, 62 and swapped levels are noticed; byte 2 of level 1 is 14 + 31 = 45.
            bytes[i] = static_cast<std::byte>(i * 7 + level * 31);
        }
        levels.push_back(std::move(bytes));
    }
    return levels;
}

dds_level level_bytes(const graphics::subresource_data& level) {
    const auto* first = static_cast<const std::byte*>(level.data);
    return {first, first + level.slice_pitch};
}

TEST(dds_writer, writes_the_golden_legacy_file) {
    dds_level texels;
    for (int i = 0; i < 16; ++i) texels.push_back(static_cast<std::byte>(i));
    EXPECT_EQ(encode_dds(make_desc(2, 2, 1, 28), {texels}), graphics::testing::golden_dds());
}

TEST(dds_writer, marks_a_chain_in_the_legacy_header) {
    const texture_desc desc = make_desc(8, 8, 4, 28);
    const auto file = encode_dds(desc, levels_for(desc));
    // Bytes 8 to 11 are the header's flags, after the magic and the header size; bytes 108 to 111
    // below are its caps. Both have to announce the mip chain.
    EXPECT_EQ(std::vector(file.begin() + 8, file.begin() + 12),
              graphics::testing::from_hex("0f100200"));
    EXPECT_EQ(std::vector(file.begin() + 108, file.begin() + 112),
              graphics::testing::from_hex("08104000"));
}

TEST(dds_writer, writes_other_formats_behind_a_dx10_header) {
    const texture_desc desc = make_desc(4, 4, 1, 87);
    const auto file = encode_dds(desc, levels_for(desc));
    // The 4-byte magic and the 124-byte header make 128 bytes, the DX10 extension adds 20, and 4 x
    // 4 texels of 4 bytes make the last 64.
    ASSERT_EQ(file.size(), 148u + 64);
    EXPECT_EQ(std::vector(file.begin() + 84, file.begin() + 88),
              graphics::testing::from_hex("44583130"));
    EXPECT_EQ(std::vector(file.begin() + 128, file.begin() + 148),
              graphics::testing::from_hex("57000000 03000000 00000000 01000000 00000000"));
}

TEST(dds_writer, gives_a_block_formats_top_level_size_as_its_linear_size) {
    const texture_desc desc = make_desc(8, 8, 1, 71);
    const auto file = encode_dds(desc, levels_for(desc));
    // Here the flags must mark the field at byte 20 as a linear size, not a row pitch. An 8 x 8
    // level is four 4 x 4 blocks of 8 bytes, so 32 or 0x20.
    EXPECT_EQ(std::vector(file.begin() + 8, file.begin() + 12),
              graphics::testing::from_hex("07100800"));
    EXPECT_EQ(std::vector(file.begin() + 20, file.begin() + 24),
              graphics::testing::from_hex("20000000"));
}

struct round_trip_case {
    std::uint32_t width, height, levels, format;
};

class dds_round_trip : public ::testing::TestWithParam<round_trip_case> {};

TEST_P(dds_round_trip, reads_back_the_description_and_every_level) {
    const round_trip_case& c = GetParam();
    const texture_desc desc = make_desc(c.width, c.height, c.levels, c.format);
    const std::vector<dds_level> levels = levels_for(desc);
    vyre::testing::scratch_dir folder;
    write_dds(folder / "sub/image.dds", desc, levels);
    const std::string file = vyre::testing::read_file(folder / "sub/image.dds");
    const auto bytes = std::as_bytes(std::span(file.data(), file.size()));

    const graphics::dds_image image = graphics::parse_dds(bytes, 0);
    EXPECT_EQ(image.desc, desc);
    ASSERT_EQ(image.levels.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(level_bytes(image.levels[i]), levels[i]) << "level " << i;
    }

    // Halving once drops exactly the top level.
    const graphics::dds_image halved = graphics::parse_dds(bytes, 1);
    // A single level cannot be dropped: 1 - 1 = 0 is raised to 1 and levels[0] must remain. Of 4
    // levels 3 remain, starting with levels[1].
    ASSERT_EQ(halved.levels.size(), std::max<std::size_t>(1, levels.size() - 1));
    EXPECT_EQ(level_bytes(halved.levels[0]), levels[levels.size() > 1 ? 1 : 0]);
}

// Covers a single texel, odd sides, a 16 x 4 chain of 5 levels down to 1 x 1, and a block format
// whose last levels are smaller than a block.
INSTANTIATE_TEST_SUITE_P(dds, dds_round_trip,
                         ::testing::Values(round_trip_case{1, 1, 1, 28},
                                           round_trip_case{5, 3, 3, 28},
                                           round_trip_case{8, 8, 4, 71},
                                           round_trip_case{16, 4, 5, 77},
                                           round_trip_case{6, 2, 3, 61},
                                           round_trip_case{4, 4, 3, 98}),
    [](const auto& info) { return vyre::testing::case_name(info.param.width, "x", info.param.height, "levels", info.param.levels, "format", info.param.format); });

struct refusal_case {
    const char* name;
    texture_desc desc;
    std::vector<dds_level> levels;
    const char* message;
};

class dds_writer_refuses : public ::testing::TestWithParam<refusal_case> {};

TEST_P(dds_writer_refuses, what_the_reader_would_refuse) {
    try {
        encode_dds(GetParam().desc, GetParam().levels);
        FAIL() << "written";
    } catch (const exceptions::any_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// A 4 x 4 level of format 28 takes 64 bytes, so 63 is one short. Its chain ends at 1 x 1 after 3
// levels, so 4 is too many. too_wide passes one byte per texel, the right amount, so that the side
// of 16385 is what gets refused.
std::vector<refusal_case> refusals() {
    const texture_desc rgba = make_desc(4, 4, 1, 28);
    const texture_desc chain = make_desc(4, 4, 2, 28);
    return {
        {"short_level", rgba, {dds_level(63)}, "DDS level 0 has 63 bytes, not 64"},
        {"missing_level", chain, {dds_level(64)}, "DDS mip count 2 with 1 levels"},
        {"too_many_levels", make_desc(4, 4, 4, 28), levels_for(make_desc(4, 4, 3, 28)),
         "DDS mip count 4"},
        {"zero_levels", make_desc(4, 4, 0, 28), {}, "DDS mip count 0"},
        {"r1", make_desc(8, 8, 1, 66), {dds_level(8)}, "DDS format 66 not supported"},
        {"array", [] { auto d = make_desc(4, 4, 1, 28); d.array_size = 2; return d; }(),
         {dds_level(64)}, "one 2D slice"},
        {"too_wide", make_desc(16385, 1, 1, 61), {dds_level(16385)}, "out of range"},
    };
}

INSTANTIATE_TEST_SUITE_P(dds, dds_writer_refuses, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the data set ----------------------------------------------------------------------

class project_assets : public ::testing::Test {
protected:
    void SetUp() override { write_project_texture_assets(data_folder()); }

    std::filesystem::path data_folder() const { return folder / "bin/pimberlo"; }

    void expect_all_load(graphics::assets::texture_loader& loader) {
        for (const texture_asset& asset : project_texture_assets()) {
            const auto loaded = loader.load(asset.descriptor);
            EXPECT_EQ(loaded->desc().width, asset.width) << asset.descriptor;
            EXPECT_EQ(loaded->desc().height, asset.height) << asset.descriptor;
            EXPECT_EQ(loaded->desc().format, 28u) << asset.descriptor;
            // The bound is 1 MiB, exclusive: one 512 x 512 level at 4 bytes per texel is exactly
            // 1048576 bytes and would fail.
            EXPECT_LT(graphics::texture_byte_size(loaded->desc()), 1u << 20) << asset.descriptor;
        }
    }

    vyre::testing::scratch_dir folder;
    graphics::testing::texture_test_device device{
        [](graphics::device& owner, const std::filesystem::path& path, std::uint32_t, int halve) {
            return graphics::load_dds_texture(owner, path, halve);
        }};
};

TEST_F(project_assets, load_from_the_data_folder) {
    graphics::assets::texture_loader loader(data_folder(), device);
    expect_all_load(loader);
}

TEST_F(project_assets, load_from_a_mounted_archive) {
    const std::wstring archive_path = from_utf8((folder / "tessarin.dat").string());
    // The root given here and to the mount below must be the same folder, because entries are
    // named relative to it. The archive lies outside the data folder, so the removal that follows
    // spares it.
    pack_archive({from_utf8(folder.path().string()), {from_utf8(data_folder().string())},
                  archive::compressed_version, archive_path});
    // With the loose files gone, a load can only succeed from the archive; packing has to come
    // first.
    std::filesystem::remove_all(data_folder());
    // The loader is not handed the archive, so mounted has to stay in scope until the loads are
    // done.
    const archive mounted(archive_path, from_utf8(folder.path().string()));
    graphics::assets::texture_loader loader(data_folder(), device);
    expect_all_load(loader);
}

} // namespace
} // namespace vyre::tools
