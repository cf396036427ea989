/*
 * Checks the DDS reader at three depths: parsing bytes in memory, creating a texture through a
 * callback, and loading a file through a device's resource factory. The parsing tests build a file
 * with a chosen header and payload, run parse_dds() and compare the description, pitches and
 * offsets of the levels. Those levels point into the file's own buffer, so the buffer has to stay
 * alive while they are examined. The rejection table damages otherwise readable files and expects
 * a particular message. The loading fixture writes real files to a scratch folder and looks at the
 * recorded device calls and memory counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/graphics/dds_reader.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/dds_test_files.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/case_name.h"

namespace vyre::graphics {
namespace {

using ::testing::HasSubstr;
using testing::build_dds;
using testing::bytes;
using testing::dds_fields;
using testing::golden_dds;

// Works only because parse_dds() returns pointers into the buffer it was given. The level must
// come from this same vector, as subtracting pointers into different buffers has no defined
// result.
std::size_t offset_in(const bytes& file, const subresource_data& level) {
    return static_cast<std::size_t>(static_cast<const std::byte*>(level.data) - file.data());
}

TEST(dds_reader, reads_the_golden_legacy_file) {
    // 144 bytes are a 128-byte header and 2 x 2 texels of 4 bytes. A row is therefore 2 x 4 = 8
    // bytes and the level 2 x 8 = 16.
    const bytes file = golden_dds();
    ASSERT_EQ(file.size(), 144u);
    const dds_image image = parse_dds(file, 0);
    EXPECT_EQ(image.desc, (texture_desc{2, 2, 1, 1, 1, 28, 1, 0, resource_usage::default_usage,
                                        bind_flags::shader_resource, 0}));
    ASSERT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(offset_in(file, image.levels[0]), 128u);
    EXPECT_EQ(image.levels[0].row_pitch, 8u);
    EXPECT_EQ(image.levels[0].slice_pitch, 16u);
}

TEST(dds_reader, reads_the_same_image_behind_a_dx10_header) {
    // The extension header adds five 32-bit words: 128 + 20 + 16 = 164, which moves the texels
    // from offset 128 to 148.
    const bytes file = build_dds(dds_fields{}.with_dx10(28), 16);
    ASSERT_EQ(file.size(), 164u);
    // The words are little-endian, so format 28 appears as 1c000000, followed by dimension 3, misc
    // flag 0, array size 1 and a zero word.
    EXPECT_EQ(bytes(file.begin() + 128, file.begin() + 148),
              testing::from_hex("1c000000 03000000 00000000 01000000 00000000"));
    const dds_image image = parse_dds(file, 0);
    EXPECT_EQ(image.desc.format, 28u);
    EXPECT_EQ(offset_in(file, image.levels[0]), 148u);
    EXPECT_EQ(image.levels[0].slice_pitch, 16u);
}

struct legacy_format_case {
    const char* name;
    dds_fields fields;
    std::uint32_t format;
};

class dds_legacy_formats : public ::testing::TestWithParam<legacy_format_case> {};

TEST_P(dds_legacy_formats, map_to_their_dxgi_code) {
    // 64 bytes are enough for 4 x 4 texels at 4 bytes each, the widest format listed. The narrower
    // ones leave bytes over (dxt1 needs a single 8-byte block), so this also relies on trailing
    // data being accepted.
    const dds_fields fields = GetParam().fields.sized(4, 4, 1);
    EXPECT_EQ(parse_dds(build_dds(fields, 64), 0).desc.format, GetParam().format);
}

// Only the masks change; the pixel flags and the 32-bit depth keep their defaults. Hence bgra and
// bgrx differ in the alpha mask alone, and that zero has to turn 87 into 88.
dds_fields rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    dds_fields f;
    f.masks[0] = r;
    f.masks[1] = g;
    f.masks[2] = b;
    f.masks[3] = a;
    return f;
}

// Sets the flags and bit count as well as the masks, since the defaults describe a 32-bit pixel.
dds_fields luminance() {
    dds_fields f = rgb(0xff, 0, 0, 0);
    f.pixel_flags = dds::pixel_flags::luminance;
    f.bit_count = 8;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    dds, dds_legacy_formats,
    ::testing::Values(legacy_format_case{"rgba", rgb(0xff, 0xff00, 0xff0000, 0xff000000), 28},
                      legacy_format_case{"bgra", rgb(0xff0000, 0xff00, 0xff, 0xff000000), 87},
                      legacy_format_case{"bgrx", rgb(0xff0000, 0xff00, 0xff, 0), 88},
                      legacy_format_case{"luminance", luminance(), 61},
                      legacy_format_case{"dxt1", dds_fields{}.with_four_cc("DXT1"), 71},
                      legacy_format_case{"dxt3", dds_fields{}.with_four_cc("DXT3"), 74},
                      legacy_format_case{"dxt5", dds_fields{}.with_four_cc("DXT5"), 77}),
    [](const auto& info) { return std::string(info.param.name); });

// Both vectors are indexed by mip level and need four entries, because the test reads indices 0 to
// 3 without checking their length.
struct layout_case {
    const char* name;
    std::uint32_t format;
    std::vector<std::uint32_t> row_pitches;
    std::vector<std::uint32_t> sizes;
};

class dds_level_layout : public ::testing::TestWithParam<layout_case> {};

TEST_P(dds_level_layout, of_an_8x8_chain_of_four_levels) {
    const layout_case& c = GetParam();
    const dds_fields fields = dds_fields{}.with_dx10(c.format).sized(8, 8, 4);
    std::size_t total = 0;
    for (std::uint32_t size : c.sizes) total += size;
    // The payload is exactly the sum of the expected sizes, so a reader that computed a larger
    // chain would find the file too small.
    const bytes file = build_dds(fields, total);
    const dds_image image = parse_dds(file, 0);
    ASSERT_EQ(image.levels.size(), 4u);
    // Levels are packed without gaps, so each one starts where the previous ended. For rgba8 that
    // is 148, 148 + 256 = 404, 404 + 64 = 468 and 468 + 16 = 484.
    std::size_t offset = dds::dx10_data_offset;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(offset_in(file, image.levels[i]), offset) << "level " << i;
        EXPECT_EQ(image.levels[i].row_pitch, c.row_pitches[i]) << "level " << i;
        EXPECT_EQ(image.levels[i].slice_pitch, c.sizes[i]) << "level " << i;
        offset += c.sizes[i];
    }
}

// Block formats count 4 x 4 blocks, rounded up. For bc1 with 8-byte blocks, 8 x 8 is two rows of
// two blocks, so the pitch is 16 and the size 32; the 4, 2 and 1 wide levels each still take one
// whole block of 8 bytes. bc3 doubles this with 16-byte blocks.
INSTANTIATE_TEST_SUITE_P(
    dds, dds_level_layout,
    ::testing::Values(layout_case{"rgba8", 28, {32, 16, 8, 4}, {256, 64, 16, 4}},
                      layout_case{"bc1", 71, {16, 8, 8, 8}, {32, 8, 8, 8}},
                      layout_case{"bc3", 77, {32, 16, 16, 16}, {64, 16, 16, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(dds_reader, legacy_level_offsets_of_an_8x8_rgba_chain) {
    // 340 = 256 + 64 + 16 + 4, the four levels at 4 bytes per texel. Adding these sizes to 128
    // gives the offsets expected below.
    const bytes file = build_dds(dds_fields{}.sized(8, 8, 4), 340);
    const dds_image image = parse_dds(file, 0);
    std::vector<std::size_t> offsets;
    for (const auto& level : image.levels) offsets.push_back(offset_in(file, level));
    EXPECT_EQ(offsets, (std::vector<std::size_t>{128, 384, 448, 464}));
}

struct halve_case {
    int halve;
    std::uint32_t side;
    std::uint32_t levels;
    // Where the first level that is kept starts, counted from the beginning of the file.
    std::size_t data_offset;
};

class dds_halving : public ::testing::TestWithParam<halve_case> {};

TEST_P(dds_halving, skips_top_levels_of_an_8x8_chain) {
    const halve_case& c = GetParam();
    const bytes file = build_dds(dds_fields{}.sized(8, 8, 4), 340);
    // Halving resamples nothing: it drops leading levels and describes the rest. With 1, the 8 x 8
    // level is skipped, leaving a 4 x 4 texture of three levels at 128 + 256 = 384.
    const dds_image image = parse_dds(file, c.halve);
    EXPECT_EQ(image.desc.width, c.side);
    EXPECT_EQ(image.desc.height, c.side);
    EXPECT_EQ(image.desc.mip_levels, c.levels);
    ASSERT_EQ(image.levels.size(), c.levels);
    EXPECT_EQ(offset_in(file, image.levels[0]), c.data_offset);
    EXPECT_EQ(image.levels[0].row_pitch, c.side * 4);
}

// The last two cases lie outside the chain: 9 stops at the smallest level, as 3 does, and -1
// behaves like 0.
INSTANTIATE_TEST_SUITE_P(dds, dds_halving,
                         ::testing::Values(halve_case{0, 8, 4, 128}, halve_case{1, 4, 3, 384},
                                           halve_case{2, 2, 2, 448}, halve_case{3, 1, 1, 464},
                                           halve_case{9, 1, 1, 464}, halve_case{-1, 8, 4, 128}),
    [](const auto& info) { return vyre::testing::case_name("halve", info.param.halve); });

// Without a second level there is nothing smaller to start from, so the request for two halvings
// leaves the size at 2 x 2.
TEST(dds_reader, a_one_level_file_is_never_halved) {
    const dds_image image = parse_dds(golden_dds(), 2);
    EXPECT_EQ(image.desc.width, 2u);
    EXPECT_EQ(image.desc.mip_levels, 1u);
}

TEST(dds_reader, halving_a_non_square_chain_stops_each_side_at_one) {
    // The levels are 8x2, 4x1, 2x1 and 1x1, which gives 16 + 4 + 2 + 1 texels. Skipping two leaves
    // 2x1, whose only row is 2 x 4 = 8 bytes.
    const bytes file = build_dds(dds_fields{}.sized(8, 2, 4), (16 + 4 + 2 + 1) * 4);
    const dds_image image = parse_dds(file, 2);
    EXPECT_EQ(image.desc.width, 2u);
    EXPECT_EQ(image.desc.height, 1u);
    EXPECT_EQ(image.levels[0].slice_pitch, 8u);
}

TEST(dds_reader, a_zero_mip_count_means_one_level) {
    // The 16 bytes hold just the 2 x 2 level, so counting any further level would make the file
    // too small.
    const dds_image image = parse_dds(build_dds(dds_fields{}.sized(2, 2, 0), 16), 0);
    EXPECT_EQ(image.desc.mip_levels, 1u);
}

// ---- rejections ------------------------------------------------------------------------

struct bad_case {
    const char* name;
    bytes file;
    // Matched as a substring, so the error may carry more text around it.
    const char* message;
};

class dds_rejects : public ::testing::TestWithParam<bad_case> {};

TEST_P(dds_rejects, with_a_graphics_error) {
    try {
        parse_dds(GetParam().file, 0);
        // Reached only when parse_dds() returns. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const graphics_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// Takes the file by value, so the caller's copy keeps its length.
bytes cut(bytes file, std::size_t size) {
    file.resize(size);
    return file;
}

// Starts from the default fields and lets the callback edit them in place; the dx10 cases assign
// the shared base first and then alter one field.
dds_fields changed(auto change) {
    dds_fields fields;
    change(fields);
    return fields;
}

// A readable base for the dx10 cases, which makes the single altered field the cause of the
// rejection.
const dds_fields dx10 = dds_fields{}.with_dx10(28);

// Payloads fit the declared shape where that matters: an array of 2 gets 2 x 16 = 32 bytes and a
// cube 6 x 16 = 96, so a shortage of data cannot be the reason. Other cases show the order of the
// checks: width 16385 and the 16-level chain carry only 16 bytes, yet must be refused for their
// size or mip count before the data length is considered.
std::vector<bad_case> bad_files() {
    // Several cases sit one step past a limit. 127 is one byte short of the header and 147 one
    // short of the extended one. An 8 x 8 image has at most 4 levels, so 5 fail; 16384 is 2 to the
    // 14th and allows 15, so 16 fail, while the last case uses 15 and gets as far as the data
    // length check.
    return {
        {"127_bytes", cut(golden_dds(), 127), "Not a DDS file"},
        {"empty", {}, "Not a DDS file"},
        {"wrong_magic", build_dds(changed([](auto& f) { f.magic = 0x20534443; }), 16),
         "Not a DDS file"},
        {"header_size_123", build_dds(changed([](auto& f) { f.size = 123; }), 16),
         "Not a DDS file"},
        {"pixel_format_size_31",
         build_dds(changed([](auto& f) { f.pixel_format_size = 31; }), 16), "Not a DDS file"},
        {"dx10_cut_to_147", cut(build_dds(dx10, 16), 147), "Unsupported DDS texture"},
        {"dx10_dimension_4",
         build_dds(changed([](auto& f) { f = dx10; f.dimension = 4; }), 16),
         "Unsupported DDS texture"},
        {"dx10_array_size_2",
         build_dds(changed([](auto& f) { f = dx10; f.array_size = 2; }), 32),
         "Unsupported DDS texture"},
        {"dx10_cube", build_dds(changed([](auto& f) { f = dx10; f.misc_flag = 0x4; }), 96),
         "Unsupported DDS texture"},
        {"legacy_cube", build_dds(changed([](auto& f) { f.caps2 = 0xFE00; }), 96),
         "Unsupported DDS texture"},
        {"legacy_volume", build_dds(changed([](auto& f) { f.caps2 = 0x200000; }), 32),
         "Unsupported DDS texture"},
        {"depth_2", build_dds(changed([](auto& f) { f.depth = 2; }), 32),
         "Unsupported DDS texture"},
        {"width_0", build_dds(dds_fields{}.sized(0, 2, 1), 16), "Unsupported DDS texture size"},
        {"height_0", build_dds(dds_fields{}.sized(2, 0, 1), 16), "Unsupported DDS texture size"},
        {"width_16385", build_dds(dds_fields{}.sized(16385, 1, 1), 16),
         "Unsupported DDS texture size"},
        {"5_levels_on_8x8", build_dds(dds_fields{}.sized(8, 8, 5), 400), "Invalid DDS mip count"},
        {"16_levels_on_16384", build_dds(dds_fields{}.sized(16384, 16384, 16), 16),
         "Invalid DDS mip count"},
        {"huge_mip_count", build_dds(dds_fields{}.sized(2, 2, 0xFFFFFFFF), 16),
         "Invalid DDS mip count"},
        {"four_cc_abcd", build_dds(dds_fields{}.with_four_cc("ABCD"), 16),
         "Unsupported DDS pixel format"},
        {"dx10_format_0", build_dds(dds_fields{}.with_dx10(0), 16),
         "Unsupported DDS pixel format"},
        {"dx10_format_66", build_dds(dds_fields{}.with_dx10(66), 16),
         "Unsupported DDS pixel format"},
        {"dx10_format_89", build_dds(dds_fields{}.with_dx10(89), 16),
         "Unsupported DDS pixel format"},
        {"rgb_24_bits", build_dds(changed([](auto& f) { f.bit_count = 24; }), 16),
         "Unsupported DDS pixel format"},
        {"no_pixel_flags", build_dds(changed([](auto& f) { f.pixel_flags = 0; }), 16),
         "Unsupported DDS pixel format"},
        {"one_byte_short", cut(golden_dds(), 143), "DDS file too small"},
        {"chain_one_byte_short", build_dds(dds_fields{}.sized(8, 8, 4), 339),
         "DDS file too small"},
        {"largest_side_without_texels", build_dds(dds_fields{}.sized(16384, 16384, 15), 64),
         "DDS file too small"},
    };
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(dds, dds_rejects, ::testing::ValuesIn(bad_files()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- creation and the factories' loader ------------------------------------------------

TEST(dds_creation, hands_the_description_and_levels_to_the_creator) {
    const bytes file = build_dds(dds_fields{}.sized(8, 8, 4), 340);
    std::vector<std::uint32_t> pitches;
    // One halving drops the 8 x 8 level, so the callback should see 4 x 4, 2 x 2 and 1 x 1, with
    // 64, 16 and 4 bytes.
    const dds_texture made = create_dds_texture_from_memory(
        file.data(), file.size(), 1, [&](const texture_desc& desc, const subresource_data* levels) {
            // The levels arrive as a bare pointer, so desc.mip_levels is the only bound on the
            // array.
            for (std::uint32_t i = 0; i < desc.mip_levels; ++i) {
                pitches.push_back(levels[i].slice_pitch);
            }
            // A made-up handle that is compared and never dereferenced; it shows that the
            // callback's result is passed back unchanged.
            return native_texture{reinterpret_cast<void*>(7)};
        });
    EXPECT_EQ(made.native.pointer, reinterpret_cast<void*>(7));
    EXPECT_EQ(made.desc.width, 4u);
    EXPECT_EQ(pitches, (std::vector<std::uint32_t>{64, 16, 4}));
}

class dds_loading : public ::testing::Test {
protected:
    void write(const std::string& name, const bytes& file) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test loads the file. Binary mode keeps newline bytes from being translated.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }

    vyre::testing::scratch_dir folder;
    // Plugs load_dds_texture() in as the device's loader, so that load_texture() on the factory
    // reaches the reader. The loader's third argument is not used.
    testing::texture_test_device device{
        [](graphics::device& owner, const std::filesystem::path& path, std::uint32_t, int halve) {
            return load_dds_texture(owner, path, halve);
        }};
};

TEST_F(dds_loading, creates_and_wraps_the_texture) {
    write("golden.dds", golden_dds());
    // Clears earlier entries, because the log is compared as a whole below and must hold the one
    // creation call only.
    device.log.clear();
    const auto loaded = device.resource_factory()->load_texture(folder / "golden.dds", 0, 0);
    EXPECT_EQ(loaded->desc().format, 28u);
    EXPECT_EQ(device.log.calls(),
              (std::vector<testing::recorded_call>{
                  {"create_texture",
                   "2 2 1 1 1 28 1 0 0 8 0 data -> " + testing::text(loaded->native())}}));
    // 2 x 2 texels of 4 bytes are charged to the texture record.
    EXPECT_EQ(device.memory_statistics().record(resource_type::texture_2d).current_bytes, 16u);
}

TEST_F(dds_loading, a_bad_file_is_an_error_naming_it) {
    // 100 bytes end inside the 128-byte header, so parsing fails; the error must then carry both
    // the path and the parser's reason, and no texture may be requested.
    write("broken.dds", cut(golden_dds(), 100));
    try {
        device.resource_factory()->load_texture(folder / "broken.dds", 0, 0);
        FAIL() << "accepted";
    } catch (const graphics_exception& error) {
        EXPECT_THAT(error.what(), HasSubstr((folder / "broken.dds").string()));
        EXPECT_THAT(error.what(), HasSubstr("Not a DDS file"));
    }
    EXPECT_TRUE(device.log.named("create_texture").empty());
}

TEST_F(dds_loading, a_missing_file_is_the_lookup_error) {
    try {
        device.resource_factory()->load_texture(folder / "missing.dds", 0, 0);
        FAIL() << "accepted";
    } catch (const exceptions::contextual_exception& error) {
        EXPECT_THAT(error.what(), HasSubstr((folder / "missing.dds").string()));
    }
}

// The file is good and only the device refuses, so a non-zero count would mean that memory was
// recorded before creation had succeeded.
TEST_F(dds_loading, a_failed_creation_throws_without_counting) {
    write("golden.dds", golden_dds());
    device.fail_textures = true;
    EXPECT_THROW(device.resource_factory()->load_texture(folder / "golden.dds", 0, 0),
                 graphics_error);
    EXPECT_EQ(device.memory_statistics().record(resource_type::texture_2d).count, 0u);
}

} // namespace
} // namespace vyre::graphics
