/*
 * Builds small glyph tables in code and writes them out as the three files a bitmap font consists
 * of: descriptor, atlas and table. The two table builders share one set of line metrics, and
 * write_test_font paints the atlas from whichever table it is given. The rectangles in the table
 * and the white areas of the image therefore agree by construction.
 */
#include "tests/engine/graphics/support/test_font.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/dds_writer.h"

namespace vyre::graphics::testing {

namespace {

// Sets just the code and the advance. With a width or height of zero, fill_white has nothing to
// paint for the glyph.
tools::glyph blank(std::uint32_t code, std::int16_t advance) {
    tools::glyph g;
    g.code = code;
    g.advance = advance;
    return g;
}

// The rectangle must lie inside the atlas, since the index is not bounded here.
void fill_white(std::vector<std::byte>& texels, std::uint32_t atlas_width, const tools::glyph& g) {
    for (std::uint32_t y = g.y; y < std::uint32_t{g.y} + g.height; ++y) {
        for (std::uint32_t x = g.x; x < std::uint32_t{g.x} + g.width; ++x) {
            // Four bytes per texel, rows packed without padding. In a 32-wide atlas the '?' at x
            // 12 starts at byte 48, and its last texel (19, 13) at (13 * 32 + 19) * 4 = 1740.
            const std::size_t texel = (std::size_t{y} * atlas_width + x) * 4;
            std::memset(&texels[texel], 0xFF, 4);
        }
    }
}

tools::glyph_table lato_like_metrics() {
    tools::glyph_table table;
    table.pixel_size = 20;
    table.line_height = 24;
    table.ascender = 17;
    table.descender = -4;
    return table;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps each newline a single byte.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

tools::glyph_table three_glyph_table() {
    tools::glyph_table table = lato_like_metrics();
    table.atlas_width = 32;
    table.atlas_height = 16;
    // Codes must ascend, here 32, 49 and 63, because the reader refuses any other order. The '?'
    // starts at x 12, two texels past the right edge of '1'.
    table.glyphs = {blank(' ', 5), {'1', 0, 0, 10, 14, 1, 14, 12}, {'?', 12, 0, 8, 14, 1, 14, 10}};
    return table;
}

tools::glyph_table solid_box_table() {
    tools::glyph_table table = lato_like_metrics();
    table.atlas_width = 16;
    table.atlas_height = 32;
    table.glyphs.push_back(blank(' ', 5));
    // The 94 characters from '!' to '~' share one rectangle. Its height of 21 is the ascender 17
    // minus the descender -4. The range includes '?', which the reader requires.
    for (std::uint32_t code = '!'; code <= '~'; ++code) {
        table.glyphs.push_back({code, 0, 0, 10, 21, 0, 17, 10});
    }
    return table;
}

void write_test_font(const std::filesystem::path& data_folder, std::string_view name,
                     const tools::glyph_table& table) {
    const std::filesystem::path descriptor = data_folder / name;
    // Works on a copy, because replace_extension changes the path it is called on.
    const std::filesystem::path atlas = std::filesystem::path(descriptor).replace_extension(".dds");
    std::vector<std::byte> texels(std::size_t{table.atlas_width} * table.atlas_height * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        // Sets three of the four bytes and leaves the last at zero, so texels outside the glyphs
        // are white but fully clear.
        std::memset(&texels[i], 0xFF, 3);
    }
    for (const tools::glyph& g : table.glyphs) fill_white(texels, table.atlas_width, g);
    // The format 28 here has to equal the one in the descriptor below, as the loader refuses an
    // image whose format differs from the one asked for.
    texture_desc desc{table.atlas_width, table.atlas_height, 1, 1, 1, 28, 1, 0,
                      resource_usage::default_usage, bind_flags::shader_resource, 0};
    vyre::tools::write_dds(atlas, desc, {texels});
    // Names the atlas by file name alone, because the loader looks for it beside the descriptor.
    write_text(descriptor, "texture {\n    file \"" + atlas.filename().string() +
                               "\"\n    format 28\n}\n");
    const std::vector<std::byte> bytes = encode_glyph_table(table);
    std::ofstream(std::filesystem::path(descriptor).replace_extension(".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vyre::graphics::testing
