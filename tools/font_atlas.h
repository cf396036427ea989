#pragma once
// The HUD's bitmap font: glyphs rasterised with FreeType into one R8G8B8A8 atlas (white,
// alpha = coverage) and the glyph table the text renderer lays text out with.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vyre::tools {

struct atlas_glyph {
    std::uint32_t code = 0;
    std::uint16_t x = 0, y = 0, width = 0, height = 0;  // atlas texels
    std::int16_t left = 0;     // from the pen position to the bitmap's left edge
    std::int16_t top = 0;      // from the baseline up to the bitmap's top edge
    std::int16_t advance = 0;  // whole pixels
};

struct font_atlas {
    std::uint32_t pixel_size = 0;
    std::int32_t line_height = 0;
    std::int32_t ascender = 0;
    std::int32_t descender = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::byte> texels;  // width x height x 4
    std::vector<atlas_glyph> glyphs;  // codes ascending
};

struct font_request {
    std::filesystem::path font;  // a TrueType file
    std::uint32_t pixel_size = 20;
    std::uint32_t first_code = 32;
    std::uint32_t last_code = 126;
    std::uint32_t atlas_width = 256;
    std::uint32_t atlas_height = 128;
};

// Renders every code of the range with default hinting and 8-bit coverage and packs the
// bitmaps on shelves in code order, one texel apart, from (1, 1). Raises the stream's error
// naming the file when it cannot be read, and any_error for a file FreeType refuses, a
// code the font has no glyph for, or glyphs that do not fit the atlas.
font_atlas rasterise_font(const font_request& request);

// The glyph table's bytes (engine/graphics/tools/glyph_table_layout.h).
std::vector<std::byte> encode_glyph_table(const font_atlas& atlas);

// Writes `<stem>.vyreasset`, `<stem>.dds` and `<stem>.dat` under `data_folder`; `stem` is
// relative to it ("images/hud/font_lato_20").
void write_font_atlas(const std::filesystem::path& data_folder, const std::string& stem,
                      const font_atlas& atlas);

} // namespace vyre::tools
