// Bitmap fonts and text: the glyph table reader, the layout of a line and the text
// renderer's stream buffer on the recording device.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/dds_reader.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/tools/bitmap_font.h"
#include "engine/graphics/tools/glyph_table.h"
#include "engine/graphics/tools/text_layout.h"
#include "engine/graphics/tools/text_renderer.h"
#include "tests/engine/graphics/support/test_font.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"

namespace vyre::graphics::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::recorded_call;

// The span borrows the vector's memory, so the vector must outlive it and keep its size.
std::span<const std::byte> span_of(const std::vector<std::byte>& bytes) { return bytes; }

// Checks the header byte by byte and the records by reading them back. The nine 4-byte header
// fields are little-endian, so the descender -4 is stored as FC FF FF FF. Three records of 20
// bytes bring the file to 96 bytes. A code without a glyph gives null from find, but '?' from
// glyph_or_replacement.
TEST(glyph_table, reads_the_golden_header_and_its_records) {
    const std::vector<unsigned char> header = {
        'V', 'F', 'N', 'T', 1, 0, 0, 0,  20, 0, 0, 0, 24, 0,  0, 0,    17,   0,
        0,   0,   0xFC, 0xFF, 0xFF, 0xFF, 32, 0, 0, 0, 16, 0, 0, 0, 3, 0, 0, 0};
    const std::vector<std::byte> bytes = testing::encode_glyph_table(testing::three_glyph_table());
    ASSERT_EQ(bytes.size(), 36u + 3u * 20u);
    for (std::size_t i = 0; i < header.size(); ++i) {
        EXPECT_EQ(std::to_integer<unsigned char>(bytes[i]), header[i]) << "byte " << i;
    }
    const glyph_table table = parse_glyph_table(span_of(bytes), L"font.dat");
    EXPECT_EQ(table.pixel_size, 20u);
    EXPECT_EQ(table.line_height, 24);
    EXPECT_EQ(table.ascender, 17);
    EXPECT_EQ(table.descender, -4);
    EXPECT_EQ(table.atlas_width, 32u);
    EXPECT_EQ(table.atlas_height, 16u);
    EXPECT_EQ(table.glyphs, testing::three_glyph_table().glyphs);
    EXPECT_EQ(table.find('1')->advance, 12);
    EXPECT_EQ(table.find('2'), nullptr);
    EXPECT_EQ(table.glyph_or_replacement('2').code, static_cast<std::uint32_t>('?'));
}

// One way to spoil a good font. The function either fills the bytes itself or edits the table and
// leaves the bytes empty, which tells the test to encode the edited table.
struct rejection_case {
    const char* name;
    std::function<void(std::vector<std::byte>&, glyph_table&)> spoil;
    const char* expected;
};

// Writes the lowest byte first, as the file format does: 65537 becomes 01 00 01 00. The four bytes
// must already exist.
void put_u32(std::vector<std::byte>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>(value >> (8 * i));
}

class glyph_table_rejects : public ::testing::TestWithParam<rejection_case> {};

TEST_P(glyph_table_rejects, naming_the_file_and_the_cause) {
    glyph_table table = testing::three_glyph_table();
    std::vector<std::byte> bytes;
    GetParam().spoil(bytes, table);
    if (bytes.empty()) bytes = testing::encode_glyph_table(table);
    try {
        parse_glyph_table(span_of(bytes), L"images/hud/font.dat");
        // Reached when the reader takes the spoiled table. Only graphics_error is caught below, so
        // any other exception type also fails the test.
        FAIL() << "accepted";
    } catch (const graphics_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("images/hud/font.dat"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().expected));
    }
}

// A valid 96-byte file for the cases that damage bytes directly.
std::vector<std::byte> encoded() { return testing::encode_glyph_table(testing::three_glyph_table()); }

// Header faults are patched into the bytes and glyph faults into the table. The count lies at
// offset 32; the cases that raise it leave the file at 96 bytes and still expect the message about
// the count, so the limit has to be checked before the size. The two rectangles miss by a single
// texel: 23 + 10 = 33 exceeds the width 32, and 3 + 14 = 17 exceeds the height 16. The last lambda
// turns each name into a test name, so names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    files, glyph_table_rejects,
    ::testing::Values(
        rejection_case{"shorter_than_the_header",
                       [](auto& b, auto&) { b = encoded(); b.resize(35); },
                       "35 bytes are too few for the 36-byte header"},
        rejection_case{"empty", [](auto& b, auto&) { b.assign(1, std::byte{'V'}); },
                       "1 bytes are too few"},
        rejection_case{"another_magic", [](auto& b, auto&) { b = encoded(); b[3] = std::byte{'X'}; },
                       "does not start with \"VFNT\""},
        rejection_case{"another_version", [](auto& b, auto&) { b = encoded(); put_u32(b, 4, 2); },
                       "version 2, expected 1"},
        rejection_case{"too_many_glyphs",
                       [](auto& b, auto&) { b = encoded(); put_u32(b, 32, 65537); },
                       "65537 glyphs, at most 65536"},
        rejection_case{"a_count_beyond_32_bits_of_bytes",
                       [](auto& b, auto&) { b = encoded(); put_u32(b, 32, 0xFFFFFFFF); },
                       "4294967295 glyphs"},
        rejection_case{"a_byte_too_many",
                       [](auto& b, auto&) { b = encoded(); b.push_back(std::byte{0}); },
                       "97 bytes, but 3 glyphs take 96"},
        rejection_case{"a_record_cut_short", [](auto& b, auto&) { b = encoded(); b.pop_back(); },
                       "95 bytes, but 3 glyphs take 96"},
        rejection_case{"codes_out_of_order",
                       [](auto&, auto& t) { std::swap(t.glyphs[1], t.glyphs[2]); },
                       "glyph code 49 follows 63"},
        rejection_case{"a_code_twice", [](auto&, auto& t) { t.glyphs[2].code = '1'; },
                       "glyph code 49 follows 49"},
        rejection_case{"a_rectangle_past_the_right_edge", [](auto&, auto& t) { t.glyphs[1].x = 23; },
                       "glyph 49 at (23, 0) size 10 x 14 lies outside the 32 x 16 atlas"},
        rejection_case{"a_rectangle_past_the_bottom", [](auto&, auto& t) { t.glyphs[2].y = 3; },
                       "outside the 32 x 16 atlas"},
        rejection_case{"no_blank", [](auto&, auto& t) { t.glyphs.erase(t.glyphs.begin()); },
                       "no glyph for ' '"},
        rejection_case{"no_question_mark", [](auto&, auto& t) { t.glyphs.pop_back(); },
                       "no glyph for '?'"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- layout ----------------------------------------------------------------------------

std::vector<textured_vertex> laid_out(std::string_view text, float x, float y, float scale) {
    std::vector<textured_vertex> out;
    lay_out_text(testing::three_glyph_table(), text, x, y, scale, out);
    return out;
}

// A pen at (10, 20.5) becomes (10, 21). The left bearing 1 and the top 14 then put the first
// corner at (11, 7), and the 10 x 14 glyph ends at (21, 21). The second pen (9.49, 20.49) becomes
// (9, 20), which gives (10, 6). Vertices 0 and 2 are opposite corners of the box.
TEST(lay_out_text, at_scale_one_snaps_the_pen_to_whole_pixels) {
    const std::vector<textured_vertex> v = laid_out("1", 10.0f, 20.5f, 1.0f);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], (textured_vertex{11, 7, 0, 0}));
    EXPECT_EQ(v[2], (textured_vertex{21, 21, 10.0f / 32, 14.0f / 16}));
    EXPECT_EQ(laid_out("1", 9.49f, 20.49f, 1.0f)[0], (textured_vertex{10, 6, 0, 0}));
}

// Bearings and size scale with the text but the pen is not rounded: x is 10 + 1 * 2 = 12 and y is
// 20.5 - 14 * 2 = -7.5. The far corner lies 20 and 28 further on, back at y 20.5. Texture
// coordinates do not depend on the scale.
TEST(lay_out_text, at_other_scales_keeps_the_pen_where_it_is) {
    const std::vector<textured_vertex> v = laid_out("1", 10.0f, 20.5f, 2.0f);
    EXPECT_EQ(v[0], (textured_vertex{12, -7.5f, 0, 0}));
    EXPECT_EQ(v[2], (textured_vertex{32, 20.5f, 10.0f / 32, 14.0f / 16}));
}

TEST(lay_out_text, bytes_without_a_glyph_draw_the_replacement) {
    // "é" is two UTF-8 bytes, neither of them a glyph.
    const std::vector<textured_vertex> v = laid_out("1\xC3\xA9", 10.0f, 20.0f, 1.0f);
    // Three glyphs of six vertices. After '1' the pen is at 22 and after the first '?' at 32; the
    // bearing of 1 gives 23 and 33.
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(v[6].x, 23.0f);
    EXPECT_EQ(v[12].x, 33.0f);
    // The '?' starts at texel 12 of the 32-wide atlas, which shows that the replacement was drawn.
    EXPECT_EQ(v[6].u, 12.0f / 32);
}

// A blank adds no vertices but still moves the pen: 10 plus the advance 5 plus the bearing 1 of
// the '1' gives 16.
TEST(lay_out_text, blanks_only_advance) {
    EXPECT_TRUE(laid_out("  ", 0, 20, 1).empty());
    const std::vector<textured_vertex> v = laid_out(" 1", 10.0f, 20.0f, 1.0f);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 16.0f);
}

// ---- text renderer ---------------------------------------------------------------------

class text_renderer_test : public ::testing::Test {
protected:
    // Runs after the members below are built and before any test calls make, which is when the
    // font files are read. A test can therefore still change them first.
    text_renderer_test() { testing::write_test_font(data.path(), hud_font_name, testing::three_glyph_table()); }

    testing::recording_context& context() {
        // The cast is valid because the recording device creates its immediate context as a
        // recording_context.
        return *static_cast<testing::recording_context*>(device.immediate_context());
    }
    std::vector<recorded_call> calls(const char* name) { return context().log.named(name); }
    void draw(std::string_view text) {
        renderer->draw_text(text, 10, 20, 1, {640, 360}, viewport, context());
    }
    // Building the renderer is kept apart from the fixture's constructor so that tests can alter
    // files or services first. Clearing the context's log afterwards leaves just the calls made by
    // drawing; the device's log is kept.
    void make(std::uint32_t vertices = text_renderer::default_stream_vertices) {
        renderer = std::make_unique<text_renderer>(device, services.registry, services.symbols,
                                                   vertices);
        context().log.clear();
    }

    // Declaration order matters from here on: the device is handed to the services and the
    // viewport, and the renderer uses all of them. Being declared last, the renderer is destroyed
    // first.
    vyre::testing::scratch_dir data;
    testing::texture_test_device device{[](graphics::device& owner,
                                           const std::filesystem::path& path, std::uint32_t,
                                           int halve) { return load_dds_texture(owner, path, halve); }};
    testing::tools_registry services{device, platform::vulkan, 3, data.path()};
    viewport_object viewport{device, {0, 0, 640, 360, 0, 1}};
    std::unique_ptr<text_renderer> renderer;
};

TEST_F(text_renderer_test, binds_all_eight_entries_to_the_atlas_once) {
    // Drops what the fixture's setup recorded, so the count below covers the renderer alone.
    device.log.clear();
    make();
    // Eight entries, each bound for the 3 positions of the constant buffer ring the fixture
    // registers, make 24.
    EXPECT_EQ(device.log.named("bind_parameters_native").size(), 8u * 3u);
    EXPECT_EQ(renderer->font().atlas().desc().width, 32u);
    EXPECT_EQ(renderer->font().glyphs().glyphs.size(), 3u);
    // The stream: dynamic, vertex data, no initial contents.
    const auto buffers = device.log.named("create_buffer");
    // The stream is the last buffer created. Its 245760 bytes at 16 per vertex hold 15360
    // vertices, or 40 lines of the longest length.
    EXPECT_THAT(buffers.back().arguments, ::testing::StartsWith("245760 2 1 0 16 - "));
}

// One glyph is 6 vertices of 16 bytes, so "1" takes 96 bytes at offset 0 and "11" takes 192 at
// offset 96. The second draw starts at vertex 96 / 16 = 6. The empty and the blank line must leave
// no map, draw or viewport call behind.
TEST_F(text_renderer_test, appends_each_line_at_the_cursor_and_draws_it_by_first_vertex) {
    make();
    draw("1");
    draw("11");
    draw("");
    draw("   ");
    const auto maps = calls("map");
    ASSERT_EQ(maps.size(), 4u);  // a vertex map and a constant map per drawn line
    // Even indices are the vertex maps, odd ones the constant maps.
    EXPECT_THAT(maps[0].arguments, HasSubstr(" 0 5 0 96 0"));
    EXPECT_THAT(maps[2].arguments, HasSubstr(" 0 5 0 192 96"));
    EXPECT_THAT(calls("draw"), ElementsAre(recorded_call{"draw", "6 0"}, recorded_call{"draw", "12 6"}));
    EXPECT_EQ(calls("set_viewport").size(), 2u);
    EXPECT_EQ(calls("set_viewport")[0].arguments, testing::text(viewport.native()));
}

// The smallest stream allowed holds 384 vertices, or 6144 bytes. The lines take 5760, 192 and 192
// bytes and fill it to the last byte, so an exact fit still appends with map type 5. The next 96
// bytes find no room and go to offset 0 with type 4, the discarding map. The last draw starts at
// vertex 0 again.
TEST_F(text_renderer_test, a_line_that_does_not_fit_starts_again_with_a_discarding_map) {
    make(text_renderer::max_glyphs_per_call * 6);
    draw(std::string(60, '1'));
    draw("11");
    draw("11");
    draw("1");
    const auto maps = calls("map");
    ASSERT_EQ(maps.size(), 8u);
    EXPECT_THAT(maps[0].arguments, HasSubstr(" 0 5 0 5760 0"));
    EXPECT_THAT(maps[2].arguments, HasSubstr(" 0 5 0 192 5760"));
    EXPECT_THAT(maps[4].arguments, HasSubstr(" 0 5 0 192 5952"));
    EXPECT_THAT(maps[6].arguments, HasSubstr(" 0 4 0 96 0"));
    EXPECT_EQ(calls("draw").back().arguments, "6 0");
}

TEST_F(text_renderer_test, lines_cycle_through_the_eight_entries) {
    make();
    for (int line = 0; line < 9; ++line) draw("1");
    std::vector<std::string> entries;
    for (const recorded_call& call : calls("bind_program_parameters")) {
        // Cuts off the table handle before the first space and keeps the entry number.
        entries.push_back(call.arguments.substr(call.arguments.find(' ') + 1));
    }
    // Entries are grouped in threes, one per ring position, so successive lines step by 3. The
    // ninth line is back at the first group but uses its next position: 0 * 3 + 1 = 1.
    EXPECT_THAT(entries, ElementsAre("0", "3", "6", "9", "12", "15", "18", "21", "1"));
}

// A call takes at most 64 glyphs. A stream one vertex short of 64 * 6 is refused when the renderer
// is built, since the longest line would not fit even when it is empty.
TEST_F(text_renderer_test, refuses_lines_longer_than_a_call_and_streams_smaller_than_one) {
    make();
    EXPECT_NO_THROW(draw(std::string(64, '1')));
    EXPECT_THROW(draw(std::string(65, '1')), graphics_error);
    EXPECT_THROW(make(text_renderer::max_glyphs_per_call * 6 - 1), graphics_error);
}

TEST_F(text_renderer_test, needs_a_registered_loader) {
    // Replaces the loader in this fixture's own registry, so other tests are not affected.
    services.registry.set<assets::texture_loader>(nullptr);
    EXPECT_THROW(make(), graphics_error);
}

// Rewrites only the table and leaves the 32-wide atlas alone. The glyphs also fit a 64 x 16 atlas,
// so the table still parses and the error has to come from comparing the two sizes.
TEST_F(text_renderer_test, an_atlas_of_another_size_than_the_table_states_is_refused) {
    glyph_table wider = testing::three_glyph_table();
    wider.atlas_width = 64;
    const std::vector<std::byte> bytes = testing::encode_glyph_table(wider);
    const auto table = std::filesystem::path(data / "images/hud/font_lato_20.dat");
    std::ofstream(table, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    try {
        make();
        FAIL() << "accepted";
    } catch (const graphics_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("the atlas is 32 x 16, the table states 64 x 16"));
        EXPECT_THAT(error.what(), HasSubstr("font_lato_20.dat"));
    }
}

// The descriptor and the atlas stay in place, so the table is the one file that cannot be found.
TEST_F(text_renderer_test, a_missing_table_names_its_path) {
    std::filesystem::remove(data / "images/hud/font_lato_20.dat");
    try {
        make();
        FAIL() << "accepted";
    } catch (const exceptions::contextual_exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("font_lato_20.dat"));
    }
}

} // namespace
} // namespace vyre::graphics::tools
