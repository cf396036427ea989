/*
 * Turns a font file into a white RGBA atlas with coverage in alpha, plus a table saying where each
 * glyph sits and how to lay it out. rasterise_font loads the font, clears the atlas, then passes
 * one code after another to render_glyph, which asks the shared shelf_packer for a spot, copies
 * the bitmap there and returns the table entry. The packer's cursor carries over between glyphs,
 * so code order decides the layout. write_font_atlas stores the result as three files with one
 * stem.
 */
#include "tools/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/native_file_input_stream.h"
#include "engine/core/native_file_output_stream.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "tools/dds_assets.h"
#include "tools/dds_writer.h"
#include "tools/glyph_table_writer.h"

namespace vyre::tools {

namespace {

struct library_deleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct face_deleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using library_ptr = std::unique_ptr<FT_LibraryRec_, library_deleter>;
using face_ptr = std::unique_ptr<FT_FaceRec_, face_deleter>;

[[noreturn]] void refuse(const std::filesystem::path& font, const std::string& why) {
    throw exceptions::any_error(
        std::make_shared<exceptions::file_path_context>(from_utf8(font.string())), why);
}

// FreeType returns 0 for success; any other code becomes an error that names the font and the
// call.
void check(FT_Error error, const std::filesystem::path& font, const char* call) {
    if (error != 0) refuse(font, format_message("%1% failed with FreeType error %2%", call, error));
}

library_ptr open_library() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw exceptions::any_error("FreeType cannot start");
    return library_ptr(library);
}

// The face reads from `bytes` for as long as it lives.
face_ptr open_face(FT_Library library, const std::vector<char>& bytes, const font_request& request) {
    FT_Face face = nullptr;
    check(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                             static_cast<FT_Long>(bytes.size()), 0, &face),
          request.font, "FT_New_Memory_Face");
    // Owned before the next check, so that a refused size still releases the face.
    face_ptr owned(face);
    check(FT_Set_Pixel_Sizes(face, 0, request.pixel_size), request.font, "FT_Set_Pixel_Sizes");
    return owned;
}

// Shelf packing in code order: a glyph that does not fit the row's rest starts a new row
// under the tallest glyph of the one before.
class shelf_packer {
public:
    shelf_packer(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height) {}

    // Moves the cursor past the glyph and one blank texel: in an empty 256-wide atlas a 10-wide
    // glyph lands at x 1 and the next at x 12. On false, x and y are untouched, but the cursor may
    // already be on a new row.
    bool place(std::uint32_t w, std::uint32_t h, std::uint32_t& x, std::uint32_t& y) {
        if (m_x + w + 1 > m_width) {
            // If the tallest glyph of a row at y 1 is 15 high, the next row starts at y 17 and
            // texel row 16 stays blank.
            m_y += m_row + 1;
            m_x = 1;
            m_row = 0;
        }
        // Tested again because a glyph can be too wide even for an empty row: 254 is the widest
        // that fits 256.
        if (m_x + w + 1 > m_width || m_y + h + 1 > m_height) return false;
        x = m_x;
        y = m_y;
        m_x += w + 1;
        m_row = std::max(m_row, h);
        return true;
    }

private:
    std::uint32_t m_width, m_height;
    std::uint32_t m_x = 1, m_y = 1, m_row = 0;
};

void copy_coverage(const FT_Bitmap& bitmap, std::uint32_t x, std::uint32_t y, font_atlas& atlas) {
    for (std::uint32_t row = 0; row < bitmap.rows; ++row) {
        for (std::uint32_t column = 0; column < bitmap.width; ++column) {
            // In a 256-wide atlas texel (1, 1) starts at byte (256 + 1) * 4 = 1028, and its alpha
            // is byte 1031. The three colour bytes stay white.
            const std::size_t at = (std::size_t(y + row) * atlas.table.atlas_width + x + column) * 4;
            atlas.texels[at + 3] = std::byte{bitmap.buffer[row * bitmap.pitch + column]};
        }
    }
}

graphics::tools::glyph render_glyph(FT_Face face, std::uint32_t code, shelf_packer& packer,
                                    font_atlas& atlas, const font_request& request) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the font's missing-glyph shape, which would otherwise be drawn without any error.
    if (index == 0) refuse(request.font, format_message("the font has no glyph for code %1%", code));
    check(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT), request.font, "FT_Load_Glyph");
    check(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), request.font, "FT_Render_Glyph");
    // This is the face's own glyph slot, which the next FT_Load_Glyph overwrites, so everything
    // needed from it is copied out before returning.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    graphics::tools::glyph glyph;
    glyph.code = code;
    std::uint32_t x = 0, y = 0;
    // A space has an empty bitmap: it copies nothing, but still gets a table entry for its
    // advance.
    if (!packer.place(bitmap.width, bitmap.rows, x, y)) {
        refuse(request.font, format_message("the glyphs do not fit a %1%x%2% atlas (code %3%)",
                                            atlas.table.atlas_width, atlas.table.atlas_height, code));
    }
    copy_coverage(bitmap, x, y, atlas);
    glyph.x = std::uint16_t(x);
    glyph.y = std::uint16_t(y);
    glyph.width = std::uint16_t(bitmap.width);
    glyph.height = std::uint16_t(bitmap.rows);
    glyph.left = std::int16_t(face->glyph->bitmap_left);
    glyph.top = std::int16_t(face->glyph->bitmap_top);
    // FreeType gives the advance in 1/64 pixel: 704 >> 6 is 11.
    glyph.advance = std::int16_t(face->glyph->advance.x >> 6);
    return glyph;
}

} // namespace

font_atlas rasterise_font(const font_request& request) {
    native_file_input_stream file(from_utf8(request.font.string()));
    const std::vector<char> bytes = read_whole_stream(file);
    const library_ptr library = open_library();
    // Declared after the library and the bytes, so destroyed before them: FT_Done_FreeType frees
    // faces that are still open, and the face's deleter would then free it twice.
    const face_ptr face = open_face(library.get(), bytes, request);
    font_atlas atlas;
    graphics::tools::glyph_table& table = atlas.table;
    table.pixel_size = request.pixel_size;
    table.line_height = std::int32_t(face->size->metrics.height >> 6);
    table.ascender = std::int32_t(face->size->metrics.ascender >> 6);
    table.descender = std::int32_t(face->size->metrics.descender >> 6);
    // Set before any glyph is rendered, because copy_coverage takes its row stride from the table.
    table.atlas_width = request.atlas_width;
    table.atlas_height = request.atlas_height;
    // White everywhere, so that filtering at a glyph's edge blends towards its own colour.
    atlas.texels.assign(std::size_t(table.atlas_width) * table.atlas_height * 4, std::byte{255});
    for (std::size_t at = 3; at < atlas.texels.size(); at += 4) atlas.texels[at] = std::byte{0};
    shelf_packer packer(table.atlas_width, table.atlas_height);
    // Both ends are included: the default 32 to 126 gives 95 glyphs.
    for (std::uint32_t code = request.first_code; code <= request.last_code; ++code) {
        table.glyphs.push_back(render_glyph(face.get(), code, packer, atlas, request));
    }
    return atlas;
}

void write_font_atlas(const std::filesystem::path& data_folder, const std::string& stem,
                      const font_atlas& atlas) {
    const std::filesystem::path base = data_folder / stem;
    // concat changes the path it is called on, hence the copy of base. It appends, so a dot inside
    // the stem survives.
    const std::filesystem::path image = std::filesystem::path(base).concat(".dds");
    write_dds(image, rgba8_image_desc(atlas.table.atlas_width, atlas.table.atlas_height), {atlas.texels});
    write_text_file(std::filesystem::path(base).concat(".vyreasset"),
                    texture_descriptor(image.filename().string()));
    const std::vector<std::byte> table = encode_glyph_table(atlas.table);
    native_file_output_stream out(from_utf8(std::filesystem::path(base).concat(".dat").string()));
    out.write(table.data(), table.size());
    out.flush();
}

} // namespace vyre::tools
