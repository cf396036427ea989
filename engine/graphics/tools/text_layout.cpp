/*
 * Walks the text byte by byte with a pen, turns each visible glyph's metrics into a screen
 * rectangle and an atlas rectangle, and appends both as vertices.
 */
#include "engine/graphics/tools/text_layout.h"

#include <cmath>

namespace vyre::graphics::tools {

namespace {

textured_rectangle glyph_rectangle(const glyph& g, const glyph_table& glyphs, float pen_x,
                                   float pen_y, float scale) {
    const float left = pen_x + g.left * scale;
    // The glyph's top counts upwards from the baseline while y points down, hence the minus: pen_y
    // 100, top 12 and scale 2 give 76.
    const float top = pen_y - g.top * scale;
    const auto atlas_width = static_cast<float>(glyphs.atlas_width);
    const auto atlas_height = static_cast<float>(glyphs.atlas_height);
    return {left,
            top,
            left + g.width * scale,
            top + g.height * scale,
            g.x / atlas_width,
            g.y / atlas_height,
            (g.x + g.width) / atlas_width,
            (g.y + g.height) / atlas_height};
}

} // namespace

void lay_out_text(const glyph_table& glyphs, std::string_view text, float x, float y,
                  float scale, std::vector<textured_vertex>& out) {
    float pen_x = x;
    float pen_y = y;
    if (scale == 1.0f) {
        pen_x = std::floor(x + 0.5f);
        pen_y = std::floor(y + 0.5f);
    }
    for (const char byte : text) {
        // char may be signed; without the cast a byte such as 0xE9 would turn into a negative
        // code.
        const glyph& g = glyphs.glyph_or_replacement(static_cast<unsigned char>(byte));
        if (g.width != 0 && g.height != 0) {
            append_rectangle(out, glyph_rectangle(g, glyphs, pen_x, pen_y, scale));
        }
        pen_x += g.advance * scale;
    }
}

} // namespace vyre::graphics::tools
