// The HUD font as FreeType 2.12.1 renders Lato Regular at 20 px (Debian 12): the metrics
// the HUD's layout was worked out with, and the glyph table's bytes.
#include "tools/font_atlas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/graphics/tools/glyph_table_layout.h"
#include "tests/engine/graphics/dds_test_files.h"
#include "tools/glyph_table_writer.h"

namespace vyre::tools {
namespace {

// Rendered on the first call and shared by the tests through a const reference. Fields of the
// request beyond the font path keep their defaults.
const font_atlas& lato() {
    static const font_atlas atlas = rasterise_font({VYRE_LATO_FONT});
    return atlas;
}

// The table starts at the space, code 32, and holds 95 glyphs up to code 126. '?' is 63 - 32 =
// record 31; a code outside the range makes at() throw.
const graphics::tools::glyph& glyph(char code) { return lato().table.glyphs.at(std::size_t(code - 32)); }

// Plain sum of advances, without kerning: "  60.0" is 5 + 5 + 12 + 12 + 5 + 12 = 51.
int advance_of(const std::string& text) {
    int sum = 0;
    for (char c : text) sum += glyph(c).advance;
    return sum;
}

// Left and top place the bitmap relative to the pen on the baseline: 'g' has top 10 and height 13,
// so 3 rows hang below it, within the descender of -4.
struct metrics {
    char code;
    int width, height, left, top, advance;
};

TEST(font_atlas, renders_lato_20_with_the_metrics_the_hud_was_laid_out_with) {
    EXPECT_EQ(lato().table.line_height, 24);
    EXPECT_EQ(lato().table.ascender, 17);
    EXPECT_EQ(lato().table.descender, -4);
    ASSERT_EQ(lato().table.glyphs.size(), 95u);
    for (const metrics& m : {metrics{' ', 0, 0, 0, 0, 5}, metrics{'.', 3, 3, 1, 3, 5},
                             metrics{'0', 11, 14, 0, 14, 12}, metrics{'1', 10, 14, 1, 14, 12},
                             metrics{'D', 14, 14, 1, 14, 15}, metrics{'M', 16, 14, 1, 14, 19},
                             metrics{'g', 10, 13, 0, 10, 10}, metrics{'?', 9, 14, 0, 14, 9}}) {
        const graphics::tools::glyph& g = glyph(m.code);
        EXPECT_EQ(g.code, std::uint32_t(m.code));
        EXPECT_EQ(int(g.width), m.width) << m.code;
        EXPECT_EQ(int(g.height), m.height) << m.code;
        EXPECT_EQ(g.left, m.left) << m.code;
        EXPECT_EQ(g.top, m.top) << m.code;
        EXPECT_EQ(g.advance, m.advance) << m.code;
    }
    // Pins where the packing puts a glyph, not just the font's metrics; the same coordinates
    // return in the glyph table's bytes below.
    EXPECT_EQ(glyph('?').x, 31);
    EXPECT_EQ(glyph('?').y, 21);
    const std::map<std::string, int> advances = {{"DirectX 11.1 MT", 150}, {"DirectX 11 ST", 125},
                                                 {"DirectX 12", 97},       {"Vulkan", 61},
                                                 {"  60.0", 51},           {"1234567", 84}};
    for (const auto& [text, width] : advances) EXPECT_EQ(advance_of(text), width) << text;
}

TEST(font_atlas, packs_the_glyphs_a_texel_apart_in_the_top_78_rows_with_their_coverage) {
    const font_atlas& atlas = lato();
    const std::vector<graphics::tools::glyph>& glyphs = atlas.table.glyphs;
    for (std::size_t a = 0; a < glyphs.size(); ++a) {
        const graphics::tools::glyph& g = glyphs[a];
        EXPECT_LE(g.y + g.height, 78) << g.code;
        for (std::size_t b = a + 1; b < glyphs.size(); ++b) {
            const graphics::tools::glyph& h = glyphs[b];
            // Two boxes are apart when one ends at least one free texel before the other on either
            // axis: width 11 at x 0 leaves the next glyph x 12 or more. The space has width 0 and
            // takes no room.
            const bool apart = g.x + g.width + 1 <= h.x || h.x + h.width + 1 <= g.x ||
                               g.y + g.height + 1 <= h.y || h.y + h.height + 1 <= g.y;
            EXPECT_TRUE(apart || g.width == 0 || h.width == 0) << g.code << " and " << h.code;
        }
    }
    // White texels everywhere; coverage only inside glyphs ('.' is a solid dot).
    const graphics::tools::glyph& dot = glyph('.');
    const auto texel = [&](std::uint32_t x, std::uint32_t y, int channel) {
        // Rows of 4-byte texels, with coverage in channel 3. Texel (31, 21) of the 256 wide atlas
        // starts at byte (21 * 256 + 31) * 4 = 21628.
        const std::size_t at = (std::size_t(y) * atlas.table.atlas_width + x) * 4 + std::size_t(channel);
        return std::to_integer<int>(atlas.texels[at]);
    };
    // The middle of the 3 x 3 dot is fully covered, while the corner of the atlas has no coverage
    // and is still white.
    EXPECT_EQ(texel(dot.x + 1, dot.y + 1, 3), 255);
    EXPECT_EQ(texel(0, 0, 3), 0);
    EXPECT_EQ(texel(0, 0, 0), 255);
}

TEST(font_atlas, glyph_table_starts_with_the_pinned_header_and_reads_back) {
    const std::vector<std::byte> table = encode_glyph_table(lato().table);
    // A 36-byte header and 95 records of 20 bytes: 36 + 1900 = 1936.
    ASSERT_EQ(table.size(), 1936u);
    EXPECT_EQ(std::vector<std::byte>(table.begin(), table.begin() + 36),
              graphics::testing::from_hex("56 46 4E 54 01 00 00 00 14 00 00 00 18 00 00 00 11 00 00 00 "
                                          "FC FF FF FF 00 01 00 00 80 00 00 00 5F 00 00 00"));
    // '?' (code 63, record 31): x 31, y 21, 9 x 14, left 0, top 14, advance 9.
    const std::size_t at = graphics::tools::glyph_table_layout::header_size + 31 * 20;
    EXPECT_EQ(std::vector<std::byte>(table.begin() + at, table.begin() + at + 20),
              graphics::testing::from_hex("3F 00 00 00 1F 00 15 00 09 00 0E 00 00 00 0E 00 09 00 00 00"));
    const graphics::tools::glyph_table back = graphics::tools::parse_glyph_table(table, L"font_lato_20.dat");
    EXPECT_EQ(back.glyphs, lato().table.glyphs);
    EXPECT_EQ(back.line_height, 24);
    EXPECT_EQ(back.atlas_height, 128u);
}

TEST(font_atlas, refuses_a_missing_font_a_broken_one_and_a_full_atlas) {
    EXPECT_THROW(rasterise_font({"/nonexistent/Lato.ttf"}), exceptions::contextual_exception);
    // This file exists and can be opened on Linux but holds no font, so the failure comes from its
    // content.
    EXPECT_THROW(rasterise_font({"/proc/self/cmdline"}), exceptions::any_error);
    font_request small{VYRE_LATO_FONT};
    // Only the height shrinks; the width stays 256, as the message shows.
    small.atlas_height = 40;
    try {
        rasterise_font(small);
        FAIL() << "packed";
    } catch (const exceptions::any_error& error) {
        EXPECT_NE(std::string(error.what()).find("the glyphs do not fit a 256x40 atlas"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace vyre::tools
