#pragma once
// Where the glyphs of a line of text go: one textured rectangle per visible glyph, in the
// pixels of the target.
#include <string_view>
#include <vector>

#include "engine/graphics/tools/glyph_table.h"
#include "engine/graphics/tools/textured_vertex.h"

namespace vyre::graphics::tools {

// Appends the text's rectangles to `out`. (x, y) is the pen on the baseline. Each byte is
// a character code; one without a glyph (every byte above 127 among them) draws '?'.
// Blank glyphs (no width or height) only advance the pen. At scale 1 the pen starts on a
// whole pixel (halves round up), so glyphs sample the atlas texel for texel.
void lay_out_text(const glyph_table& glyphs, std::string_view text, float x, float y,
                  float scale, std::vector<textured_vertex>& out);

} // namespace vyre::graphics::tools
