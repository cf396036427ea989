#pragma once
// The one vertex of the 2D tools: a position in reference pixels (origin top left, y down)
// and a texture coordinate (v down, as DDS rows are stored), 16 bytes as f32.
#include <cstdint>
#include <vector>

#include "engine/graphics/input_layout_desc.h"

namespace vyre {
class symbol_table;
}

namespace vyre::graphics::tools {

struct textured_vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;

    friend bool operator==(const textured_vertex&, const textured_vertex&) = default;
};
static_assert(sizeof(textured_vertex) == 16);

inline constexpr std::uint32_t textured_vertex_stride = sizeof(textured_vertex);
inline constexpr std::uint32_t vertices_per_rectangle = 6;

// A rectangle by its edges, on screen and in the texture.
struct textured_rectangle {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

// Two triangles, (top left, top right, bottom right) and (top left, bottom right, bottom
// left): clockwise on screen, the front face of every back-end's 2D pipeline.
void append_rectangle(std::vector<textured_vertex>& out, const textured_rectangle& rectangle);

// POSITION and TEXCOORD, both R32G32_FLOAT (16), in stream 0.
input_layout_desc textured_vertex_layout(symbol_table& symbols);
// Only the stream's stride, for the vertex buffers; the elements are the program's.
input_layout_desc textured_vertex_stream();

} // namespace vyre::graphics::tools
