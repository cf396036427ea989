#include "engine/graphics/tools/bitmap_font.h"

#include <span>
#include <vector>

#include "engine/core/file_input_stream.h"
#include "engine/core/format.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"

namespace vyre::graphics::tools {

namespace {

glyph_table read_glyph_table(const std::wstring& path) {
    file_input_stream file(path);
    const std::vector<char> bytes = read_whole_stream(file);
    return parse_glyph_table(std::as_bytes(std::span(bytes)), path);
}

void check_atlas_size(const texture& atlas, const glyph_table& glyphs, const std::wstring& path) {
    const texture_desc& desc = atlas.desc();
    if (desc.width == glyphs.atlas_width && desc.height == glyphs.atlas_height) return;
    graphics_error error(format_message("Glyph table: the atlas is %1% x %2%, the table "
                                        "states %3% x %4%",
                                        desc.width, desc.height, glyphs.atlas_width,
                                        glyphs.atlas_height));
    error.add_context(std::make_shared<exceptions::file_path_context>(path));
    throw error;
}

} // namespace

std::filesystem::path glyph_table_path(const assets::texture_loader& loader,
                                       std::string_view name) {
    return loader.resolve(name).replace_extension(".dat");
}

bitmap_font::bitmap_font(const assets::texture_loader& loader, std::string_view name) {
    const std::wstring path = from_utf8(glyph_table_path(loader, name).string());
    m_glyphs = read_glyph_table(path);
    m_atlas = loader.load(name);
    check_atlas_size(*m_atlas, m_glyphs, path);
}

} // namespace vyre::graphics::tools
