#pragma once
// The HUD's bitmap font: glyphs rasterised with FreeType into one R8G8B8A8 atlas (white,
// alpha = coverage) and the glyph table the text renderer lays text out with.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/tools/glyph_table.h"

namespace vyre::tools {

struct font_atlas {
    // The table the text renderer reads; its atlas size is the texels'.
    graphics::tools::glyph_table table;
    std::vector<std::byte> texels;  // atlas width x height x 4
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

// Writes `<stem>.vyreasset`, `<stem>.dds` and `<stem>.dat` (encode_glyph_table) under `data_folder`; `stem` is
// relative to it ("images/hud/font_lato_20").
void write_font_atlas(const std::filesystem::path& data_folder, const std::string& stem,
                      const font_atlas& atlas);

} // namespace vyre::tools
