#pragma once
// A bitmap font's glyph table: the metrics of the font and, per character code, where its
// glyph lies in the atlas and how it is placed on the baseline. Read from the ".dat" file
// beside the atlas (layout in glyph_table_layout.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vyre::graphics::tools {

struct glyph {
    std::uint32_t code = 0;
    // The glyph's rectangle in the atlas, in texels.
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    // From the pen position to the rectangle's left edge, and up from the baseline to its
    // top edge, in pixels.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t advance = 0;

    friend bool operator==(const glyph&, const glyph&) = default;
};

struct glyph_table {
    std::uint32_t pixel_size = 0;
    std::int32_t line_height = 0;
    std::int32_t ascender = 0;
    std::int32_t descender = 0;
    std::uint32_t atlas_width = 0;
    std::uint32_t atlas_height = 0;
    // Ascending by code; always holds ' ' and '?'.
    std::vector<glyph> glyphs;

    // Null when the font has no glyph for the code.
    const glyph* find(std::uint32_t code) const;
    // The glyph of the code, or '?' when there is none.
    const glyph& glyph_or_replacement(std::uint32_t code) const;
};

// Reads a whole glyph table file. Raises graphics_error, with `path` as its file context,
// for a file shorter than the header, another magic or version, more than 65536 glyphs, a
// size other than the header and the records, codes that do not ascend strictly, a
// rectangle outside the atlas, and a table without ' ' or '?'.
glyph_table parse_glyph_table(std::span<const std::byte> bytes, const std::wstring& path);

} // namespace vyre::graphics::tools
