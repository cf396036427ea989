/*
 * Pins down two size calculations: bytes per pixel for a numeric format code, and the total bytes
 * of a texture description. The first has three outcomes, each covered here: a size, 0 for codes
 * that have none, and a graphics_error for formats that take less than one byte per pixel. The
 * second still gives a size for some formats that the first refuses, such as 66 and 71.
 */
#include "engine/graphics/pixel_format.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {
namespace {

struct bytes_case {
    // A plain integer, so that codes outside the known formats, up to 0xFFFFFFFF, can be passed as
    // well.
    std::uint32_t format;
    int bytes;
};

class bytes_per_pixel_test : public ::testing::TestWithParam<bytes_case> {};

TEST_P(bytes_per_pixel_test, gives_the_bytes_of_the_format_range) {
    EXPECT_EQ(bytes_per_pixel(GetParam().format), GetParam().bytes);
}

// Both ends of a range are listed because neighbours differ: 4 gives 16 but 5 gives 12, and 67
// gives 4 but 68 gives 0. Moving a boundary by one breaks a row.
INSTANTIATE_TEST_SUITE_P(
    formats, bytes_per_pixel_test,
    ::testing::Values(bytes_case{2, 16}, bytes_case{10, 8}, bytes_case{28, 4}, bytes_case{57, 2},
                      bytes_case{61, 1}, bytes_case{0, 0},
                      // range edges
                      bytes_case{1, 16}, bytes_case{4, 16}, bytes_case{5, 12}, bytes_case{8, 12},
                      bytes_case{9, 8}, bytes_case{22, 8}, bytes_case{23, 4}, bytes_case{47, 4},
                      bytes_case{67, 4}, bytes_case{87, 4}, bytes_case{88, 4}, bytes_case{91, 4},
                      bytes_case{48, 2}, bytes_case{59, 2}, bytes_case{85, 2}, bytes_case{86, 2},
                      bytes_case{60, 1}, bytes_case{65, 1}, bytes_case{73, 1}, bytes_case{78, 1},
                      bytes_case{82, 1}, bytes_case{84, 1}, bytes_case{94, 1}, bytes_case{99, 1},
                      // codes without a size
                      bytes_case{68, 0}, bytes_case{69, 0}, bytes_case{89, 0}, bytes_case{90, 0},
                      bytes_case{92, 0}, bytes_case{93, 0}, bytes_case{100, 0},
                      bytes_case{0xFFFFFFFF, 0}),
    [](const auto& info) { return vyre::testing::case_name("format", info.param.format); });

struct narrow_case {
    std::uint32_t format;
    const char* text;
};

class narrow_format_test : public ::testing::TestWithParam<narrow_case> {};

// The message names the format family and not the code, so 70, 71 and 72 share one text. It is
// searched for as a fragment, which leaves room for other text in what().
TEST_P(narrow_format_test, throws_a_graphics_error_naming_the_format) {
    try {
        bytes_per_pixel(GetParam().format);
        FAIL() << "no error for format " << GetParam().format;
    } catch (const graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().text), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    formats, narrow_format_test,
    ::testing::Values(narrow_case{66, "bytes per pixel for R1 is less than 1"},
                      narrow_case{70, "bytes per pixel for BC1 is less than 1"},
                      narrow_case{71, "bytes per pixel for BC1 is less than 1"},
                      narrow_case{72, "bytes per pixel for BC1 is less than 1"},
                      narrow_case{79, "bytes per pixel for BC4 is less than 1"},
                      narrow_case{80, "bytes per pixel for BC4 is less than 1"},
                      narrow_case{81, "bytes per pixel for BC4 is less than 1"}),
    [](const auto& info) { return vyre::testing::case_name("format", info.param.format); });

struct size_case {
    const char* name;
    // Rows fill these by position and all six have the same type, so two swapped values would
    // still compile.
    std::uint32_t width, height, mip_levels, format, array_size, samples;
    std::uint64_t bytes;
};

class texture_byte_size_test : public ::testing::TestWithParam<size_case> {};

TEST_P(texture_byte_size_test, counts_levels_slices_and_samples) {
    const size_case& c = GetParam();
    texture_desc desc;
    desc.width = c.width;
    desc.height = c.height;
    // Any value but 1 would do: multiplying by the depth would make the results seven times too
    // large.
    desc.depth = 7;  // never counted
    desc.mip_levels = c.mip_levels;
    desc.format = c.format;
    desc.array_size = c.array_size;
    desc.sample_count = c.samples;
    EXPECT_EQ(texture_byte_size(desc), c.bytes);
}

// A level count of 0 means the full chain. For 3x5 the levels are 3x5, 1x2 and 1x1, so 15 + 2 + 1
// = 18 pixels of 4 bytes make 72. Slices and samples multiply the sum: 2 * 2 * 4 * 2 * 4 = 128.
// Block formats round up to whole 4x4 blocks: 6x6 takes 2x2 blocks of 8 bytes, 32 in all. An 8x8
// chain ends at 4x4 with 32 + 8 = 40. The largest row is 2^34 bytes and needs the 64-bit result.
INSTANTIATE_TEST_SUITE_P(
    textures, texture_byte_size_test,
    ::testing::Values(size_case{"rgba_one_level", 256, 256, 1, 28, 1, 1, 262144},
                      size_case{"rgba_full_chain", 256, 256, 0, 28, 1, 1, 349524},
                      size_case{"rgba_three_levels", 256, 256, 3, 28, 1, 1, 344064},
                      size_case{"rgba_odd_full_chain", 3, 5, 0, 28, 1, 1, 72},
                      size_case{"rgba_array", 4, 4, 1, 28, 6, 1, 384},
                      size_case{"rgba_array_multisampled", 2, 2, 1, 28, 2, 4, 128},
                      size_case{"r1_one_bit", 16, 16, 1, 66, 1, 1, 32},
                      size_case{"bc1_one_block", 4, 4, 1, 71, 1, 1, 8},
                      size_case{"bc1_below_one_block", 2, 2, 1, 71, 1, 1, 8},
                      size_case{"bc1_partial_blocks", 6, 6, 1, 71, 1, 1, 32},
                      size_case{"bc1_small_full_chain", 2, 2, 0, 71, 1, 1, 10},
                      size_case{"bc1_full_chain_stops_at_4x4", 8, 8, 0, 71, 1, 1, 40},
                      size_case{"bc3_full_chain", 4, 4, 0, 77, 1, 1, 16},
                      size_case{"bc3_two_levels", 16, 16, 2, 77, 1, 1, 320},
                      size_case{"largest_rgba", 65536, 65536, 1, 28, 1, 1, 17179869184ULL}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::graphics
