/*
 * Encodes a glyph table into one byte buffer: a header, then records of equal size, at the offsets
 * glyph_table_layout gives. The put helpers store each number byte by byte, lowest first, so the
 * result depends neither on the machine's byte order nor on struct padding. They write into a
 * buffer that encode_glyph_table has already sized in full.
 */
#include "tools/glyph_table_writer.h"

#include <cstdint>

#include "engine/graphics/tools/glyph_table_layout.h"

namespace vyre::tools {

namespace layout = graphics::tools::glyph_table_layout;

namespace {

// Stores the low 16 bits only: 0x1234 becomes 34 12. The caller must make sure that two bytes
// exist at `at`, as nothing is checked here.
void put_u16(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = std::byte(value & 0xff);
    bytes[at + 1] = std::byte((value >> 8) & 0xff);
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
void put_u32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
    put_u16(bytes, at, value & 0xffff);
    put_u16(bytes, at + 2, value >> 16);
}

// The cast keeps the two's complement bits: -2 becomes 0xfffe, stored as fe ff.
void put_i16(std::vector<std::byte>& bytes, std::size_t at, std::int16_t value) {
    put_u16(bytes, at, std::uint16_t(value));
}

void put_i32(std::vector<std::byte>& bytes, std::size_t at, std::int32_t value) {
    put_u32(bytes, at, std::uint32_t(value));
}

} // namespace

std::vector<std::byte> encode_glyph_table(const graphics::tools::glyph_table& table) {
    // Sized once and filled with zeros, so the writes below never grow it.
    std::vector<std::byte> bytes(layout::header_size + layout::record_size * table.glyphs.size());
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = std::byte(layout::magic[i]);
    put_u32(bytes, layout::header_version, layout::version);
    put_u32(bytes, layout::header_pixel_size, table.pixel_size);
    put_i32(bytes, layout::header_line_height, table.line_height);
    put_i32(bytes, layout::header_ascender, table.ascender);
    put_i32(bytes, layout::header_descender, table.descender);
    put_u32(bytes, layout::header_atlas_width, table.atlas_width);
    put_u32(bytes, layout::header_atlas_height, table.atlas_height);
    put_u32(bytes, layout::header_glyph_count, std::uint32_t(table.glyphs.size()));
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
        const graphics::tools::glyph& glyph = table.glyphs[i];
        // Records follow the header without gaps, so record 2 starts at header_size + 2 *
        // record_size.
        const std::size_t at = layout::header_size + i * layout::record_size;
        put_u32(bytes, at + layout::record_code, glyph.code);
        put_u16(bytes, at + layout::record_x, glyph.x);
        put_u16(bytes, at + layout::record_y, glyph.y);
        put_u16(bytes, at + layout::record_width, glyph.width);
        put_u16(bytes, at + layout::record_height, glyph.height);
        put_i16(bytes, at + layout::record_left, glyph.left);
        put_i16(bytes, at + layout::record_top, glyph.top);
        put_i16(bytes, at + layout::record_advance, glyph.advance);
        put_u16(bytes, at + layout::record_reserved, 0);
    }
    return bytes;
}

} // namespace vyre::tools
