#pragma once
// A bitmap font: its atlas (R8G8B8A8, white with the coverage in alpha) loaded as a texture
// asset, and the glyph table beside the asset's descriptor with the extension ".dat".
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/graphics/tools/glyph_table.h"

namespace vyre::graphics {
class texture;
namespace assets {
class texture_loader;
}
} // namespace vyre::graphics

namespace vyre::graphics::tools {

// The HUD's font.
inline constexpr std::string_view hud_font_name = "images/hud/font_lato_20.vyreasset";

// "images/hud/font_lato_20.vyreasset" -> <data folder>/images/hud/font_lato_20.dat
std::filesystem::path glyph_table_path(const assets::texture_loader& loader,
                                       std::string_view name);

class bitmap_font {
public:
    // Reads the table through the file lookup (mounted archives first), then loads the
    // atlas. Raises the lookup's, the loader's or parse_glyph_table's error, or
    // graphics_error naming the table when the atlas is not the size it states.
    bitmap_font(const assets::texture_loader& loader, std::string_view name);

    const glyph_table& glyphs() const { return m_glyphs; }
    texture& atlas() const { return *m_atlas; }

private:
    glyph_table m_glyphs;
    std::shared_ptr<texture> m_atlas;
};

} // namespace vyre::graphics::tools
