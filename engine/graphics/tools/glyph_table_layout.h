#pragma once
// The byte layout of a bitmap font's glyph table (the ".dat" beside its atlas), shared by
// the reader and the data builder that writes it. Little-endian throughout.
//
// Header, 36 bytes: "VFNT", u32 version, u32 pixel size, i32 line height, i32 ascender,
// i32 descender, u32 atlas width, u32 atlas height, u32 glyph count n.
// Then n records of 20 bytes, codes strictly ascending: u32 code, u16 x, u16 y, u16 width,
// u16 height, i16 left, i16 top (up from the baseline), i16 advance, u16 reserved (0).
#include <cstddef>
#include <cstdint>

namespace vyre::graphics::tools::glyph_table_layout {

inline constexpr char magic[4] = {'V', 'F', 'N', 'T'};
inline constexpr std::uint32_t version = 1;
inline constexpr std::size_t header_size = 36;
inline constexpr std::size_t record_size = 20;
inline constexpr std::uint32_t max_glyph_count = 65536;

// Byte offsets inside the header.
inline constexpr std::size_t header_version = 4;
inline constexpr std::size_t header_pixel_size = 8;
inline constexpr std::size_t header_line_height = 12;
inline constexpr std::size_t header_ascender = 16;
inline constexpr std::size_t header_descender = 20;
inline constexpr std::size_t header_atlas_width = 24;
inline constexpr std::size_t header_atlas_height = 28;
inline constexpr std::size_t header_glyph_count = 32;

// Byte offsets inside a record.
inline constexpr std::size_t record_code = 0;
inline constexpr std::size_t record_x = 4;
inline constexpr std::size_t record_y = 6;
inline constexpr std::size_t record_width = 8;
inline constexpr std::size_t record_height = 10;
inline constexpr std::size_t record_left = 12;
inline constexpr std::size_t record_top = 14;
inline constexpr std::size_t record_advance = 16;
inline constexpr std::size_t record_reserved = 18;

} // namespace vyre::graphics::tools::glyph_table_layout
