#pragma once
// Writes a bitmap font's glyph table as parse_glyph_table reads it
// (engine/graphics/tools/glyph_table_layout.h).
#include <cstddef>
#include <vector>

#include "engine/graphics/tools/glyph_table.h"

namespace vyre::tools {

// The header, then one record per glyph in the table's order.
std::vector<std::byte> encode_glyph_table(const graphics::tools::glyph_table& table);

} // namespace vyre::tools
