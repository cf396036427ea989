#pragma once
// Small hand-made bitmap fonts for the tests: glyph tables encoded as the reader reads them
// and atlases whose glyph rectangles are solid white. Test-only.
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/graphics/tools/glyph_table.h"
#include "tools/glyph_table_writer.h"

namespace vyre::graphics::testing {

// The table's bytes, header and records in its order.
using vyre::tools::encode_glyph_table;

// ' ' (blank, advance 5), '1' (left 1, top 14, 10 x 14, advance 12) and '?' (left 1,
// top 14, 8 x 14, advance 10) in a 32 x 16 atlas.
tools::glyph_table three_glyph_table();

// Lato-like metrics (pixel size 20, line height 24, ascender 17, descender -4): every
// printable ASCII character but ' ' is one solid box from the ascender to the descender,
// 10 px wide with no bearing and advance 10, so a text's glyphs cover its whole box;
// ' ' is blank with advance 5.
tools::glyph_table solid_box_table();

// Writes the descriptor `name` (format 28), its atlas beside it as a DDS (white, opaque
// inside the glyph rectangles and clear elsewhere) and the table beside it as ".dat".
void write_test_font(const std::filesystem::path& data_folder, std::string_view name,
                     const tools::glyph_table& table);

} // namespace vyre::graphics::testing
