#pragma once
// The drawn form of generated vertices: 32-byte generator vertices (position, normal,
// texture coordinate as floats) shrink to 16 bytes. Halves are made by the truncating table
// method, not rounded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vyre {
class symbol_table;
}

namespace vyre::graphics {
struct input_layout_desc;
}

namespace vyre::graphics::rendering {

inline constexpr std::size_t generator_vertex_floats = 8;
inline constexpr std::size_t render_vertex_bytes = 16;
inline constexpr std::size_t position_vertex_bytes = 8;

struct packed_vertices {
    // Position x, y, z, 1 as halves; normal x, y, z, 0 as signed normalised bytes; s, t as
    // halves.
    std::vector<std::uint8_t> render;
    // The position's four halves alone.
    std::vector<std::uint8_t> positions;
};

// The render vertex as both scene programs read it: "SV_Position" four halves (format 10),
// "Normal" four signed normalised bytes (31), "TexCoord" two halves (34), in stream 0.
input_layout_desc scene_vertex_layout(symbol_table& symbols);

// `vertices` holds `count` generator vertices.
packed_vertices pack_vertices(std::span<const float> vertices, std::size_t count);

} // namespace vyre::graphics::rendering
