#include "tests/engine/graphics/support/test_font.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/graphics/tools/glyph_table_layout.h"
#include "tools/dds_writer.h"

namespace vyre::graphics::testing {

namespace layout = tools::glyph_table_layout;

namespace {

template <typename T>
void put(std::vector<std::byte>& out, std::size_t offset, T value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out[offset + i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFF);
    }
}

void put_record(std::vector<std::byte>& out, std::size_t at, const tools::glyph& g) {
    put(out, at + layout::record_code, g.code);
    put(out, at + layout::record_x, g.x);
    put(out, at + layout::record_y, g.y);
    put(out, at + layout::record_width, g.width);
    put(out, at + layout::record_height, g.height);
    put(out, at + layout::record_left, g.left);
    put(out, at + layout::record_top, g.top);
    put(out, at + layout::record_advance, g.advance);
    put(out, at + layout::record_reserved, std::uint16_t{0});
}

tools::glyph blank(std::uint32_t code, std::int16_t advance) {
    tools::glyph g;
    g.code = code;
    g.advance = advance;
    return g;
}

void fill_white(std::vector<std::byte>& texels, std::uint32_t atlas_width, const tools::glyph& g) {
    for (std::uint32_t y = g.y; y < std::uint32_t{g.y} + g.height; ++y) {
        for (std::uint32_t x = g.x; x < std::uint32_t{g.x} + g.width; ++x) {
            const std::size_t texel = (std::size_t{y} * atlas_width + x) * 4;
            std::memset(&texels[texel], 0xFF, 4);
        }
    }
}

tools::glyph_table lato_like_metrics() {
    tools::glyph_table table;
    table.pixel_size = 20;
    table.line_height = 24;
    table.ascender = 17;
    table.descender = -4;
    return table;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

std::vector<std::byte> encode_glyph_table(const tools::glyph_table& table) {
    std::vector<std::byte> out(layout::header_size + table.glyphs.size() * layout::record_size);
    std::memcpy(out.data(), layout::magic, sizeof layout::magic);
    put(out, layout::header_version, layout::version);
    put(out, layout::header_pixel_size, table.pixel_size);
    put(out, layout::header_line_height, table.line_height);
    put(out, layout::header_ascender, table.ascender);
    put(out, layout::header_descender, table.descender);
    put(out, layout::header_atlas_width, table.atlas_width);
    put(out, layout::header_atlas_height, table.atlas_height);
    put(out, layout::header_glyph_count, static_cast<std::uint32_t>(table.glyphs.size()));
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) {
        put_record(out, layout::header_size + i * layout::record_size, table.glyphs[i]);
    }
    return out;
}

tools::glyph_table three_glyph_table() {
    tools::glyph_table table = lato_like_metrics();
    table.atlas_width = 32;
    table.atlas_height = 16;
    table.glyphs = {blank(' ', 5), {'1', 0, 0, 10, 14, 1, 14, 12}, {'?', 12, 0, 8, 14, 1, 14, 10}};
    return table;
}

tools::glyph_table solid_box_table() {
    tools::glyph_table table = lato_like_metrics();
    table.atlas_width = 16;
    table.atlas_height = 32;
    table.glyphs.push_back(blank(' ', 5));
    for (std::uint32_t code = '!'; code <= '~'; ++code) {
        table.glyphs.push_back({code, 0, 0, 10, 21, 0, 17, 10});
    }
    return table;
}

void write_test_font(const std::filesystem::path& data_folder, std::string_view name,
                     const tools::glyph_table& table) {
    const std::filesystem::path descriptor = data_folder / name;
    const std::filesystem::path atlas = std::filesystem::path(descriptor).replace_extension(".dds");
    std::vector<std::byte> texels(std::size_t{table.atlas_width} * table.atlas_height * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        std::memset(&texels[i], 0xFF, 3);
    }
    for (const tools::glyph& g : table.glyphs) fill_white(texels, table.atlas_width, g);
    texture_desc desc{table.atlas_width, table.atlas_height, 1, 1, 1, 28, 1, 0,
                      resource_usage::default_usage, bind_flags::shader_resource, 0};
    vyre::tools::write_dds(atlas, desc, {texels});
    write_text(descriptor, "texture {\n    file \"" + atlas.filename().string() +
                               "\"\n    format 28\n}\n");
    const std::vector<std::byte> bytes = encode_glyph_table(table);
    std::ofstream(std::filesystem::path(descriptor).replace_extension(".dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace vyre::graphics::testing
