#include "engine/graphics/tools/glyph_table.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/format.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/tools/glyph_table_layout.h"

namespace vyre::graphics::tools {

namespace layout = glyph_table_layout;

namespace {

[[noreturn]] void raise(const std::string& message, const std::wstring& path) {
    graphics_error error("Glyph table: " + message);
    error.add_context(std::make_shared<exceptions::file_path_context>(path));
    throw error;
}

// Little-endian, whatever the host.
template <typename T>
T read_le(std::span<const std::byte> bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value |= std::uint64_t{std::to_integer<std::uint8_t>(bytes[offset + i])} << (8 * i);
    }
    return static_cast<T>(value);
}

glyph read_record(std::span<const std::byte> record) {
    glyph g;
    g.code = read_le<std::uint32_t>(record, layout::record_code);
    g.x = read_le<std::uint16_t>(record, layout::record_x);
    g.y = read_le<std::uint16_t>(record, layout::record_y);
    g.width = read_le<std::uint16_t>(record, layout::record_width);
    g.height = read_le<std::uint16_t>(record, layout::record_height);
    g.left = read_le<std::int16_t>(record, layout::record_left);
    g.top = read_le<std::int16_t>(record, layout::record_top);
    g.advance = read_le<std::int16_t>(record, layout::record_advance);
    return g;
}

glyph_table read_header(std::span<const std::byte> bytes, const std::wstring& path) {
    if (bytes.size() < layout::header_size) {
        raise(format_message("%1% bytes are too few for the %2%-byte header", bytes.size(),
                             layout::header_size),
              path);
    }
    if (std::memcmp(bytes.data(), layout::magic, sizeof layout::magic) != 0) {
        raise("the file does not start with \"VFNT\"", path);
    }
    const auto version = read_le<std::uint32_t>(bytes, layout::header_version);
    if (version != layout::version) {
        raise(format_message("version %1%, expected %2%", version, layout::version), path);
    }
    glyph_table table;
    table.pixel_size = read_le<std::uint32_t>(bytes, layout::header_pixel_size);
    table.line_height = read_le<std::int32_t>(bytes, layout::header_line_height);
    table.ascender = read_le<std::int32_t>(bytes, layout::header_ascender);
    table.descender = read_le<std::int32_t>(bytes, layout::header_descender);
    table.atlas_width = read_le<std::uint32_t>(bytes, layout::header_atlas_width);
    table.atlas_height = read_le<std::uint32_t>(bytes, layout::header_atlas_height);
    return table;
}

void check_glyph(const glyph& g, const glyph* previous, const glyph_table& table,
                 const std::wstring& path) {
    if (previous != nullptr && g.code <= previous->code) {
        raise(format_message("glyph code %1% follows %2%; codes must ascend", g.code,
                             previous->code),
              path);
    }
    if (std::uint32_t{g.x} + g.width > table.atlas_width ||
        std::uint32_t{g.y} + g.height > table.atlas_height) {
        raise(format_message("glyph %1% at (%2%, %3%) size %4% x %5% lies outside the "
                             "%6% x %7% atlas",
                             g.code, g.x, g.y, g.width, g.height, table.atlas_width,
                             table.atlas_height),
              path);
    }
}

} // namespace

const glyph* glyph_table::find(std::uint32_t code) const {
    const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                        [](const glyph& g, std::uint32_t c) { return g.code < c; });
    return found != glyphs.end() && found->code == code ? &*found : nullptr;
}

const glyph& glyph_table::glyph_or_replacement(std::uint32_t code) const {
    const glyph* found = find(code);
    return found != nullptr ? *found : *find('?');
}

glyph_table parse_glyph_table(std::span<const std::byte> bytes, const std::wstring& path) {
    glyph_table table = read_header(bytes, path);
    const auto count = read_le<std::uint32_t>(bytes, layout::header_glyph_count);
    if (count > layout::max_glyph_count) {
        raise(format_message("%1% glyphs, at most %2%", count, layout::max_glyph_count), path);
    }
    const std::size_t expected = layout::header_size + std::size_t{count} * layout::record_size;
    if (bytes.size() != expected) {
        raise(format_message("%1% bytes, but %2% glyphs take %3%", bytes.size(), count,
                             expected),
              path);
    }
    table.glyphs.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const glyph g =
            read_record(bytes.subspan(layout::header_size + i * layout::record_size,
                                      layout::record_size));
        check_glyph(g, table.glyphs.empty() ? nullptr : &table.glyphs.back(), table, path);
        table.glyphs.push_back(g);
    }
    for (const char required : {' ', '?'}) {
        if (table.find(static_cast<std::uint32_t>(required)) == nullptr) {
            raise(format_message("no glyph for '%1%'", required), path);
        }
    }
    return table;
}

} // namespace vyre::graphics::tools
