/*
 * Turns rectangles into plain triangle-list vertices and describes those vertices to the input
 * assembler. The layout names the elements, while the stream description carries just the stride.
 */
#include "engine/graphics/tools/textured_vertex.h"

namespace vyre::graphics::tools {

namespace {

// DXGI R32G32_FLOAT.
constexpr std::uint32_t r32g32_float = 16;

} // namespace

void append_rectangle(std::vector<textured_vertex>& out, const textured_rectangle& r) {
    const textured_vertex top_left{r.left, r.top, r.u0, r.v0};
    const textured_vertex top_right{r.right, r.top, r.u1, r.v0};
    const textured_vertex bottom_right{r.right, r.bottom, r.u1, r.v1};
    const textured_vertex bottom_left{r.left, r.bottom, r.u0, r.v1};
    // Both triangles repeat the top-left to bottom-right diagonal, so six vertices are appended
    // and no index buffer is needed. Vertices already in the vector stay in front.
    out.insert(out.end(), {top_left, top_right, bottom_right, top_left, bottom_right, bottom_left});
}

input_layout_desc textured_vertex_layout(symbol_table& symbols) {
    input_layout_desc_builder builder(symbols, 2);
    builder.add_element("POSITION", 0, r32g32_float);
    builder.add_element("TEXCOORD", 0, r32g32_float);
    return builder.build();
}

input_layout_desc textured_vertex_stream() {
    input_layout_desc stream;
    stream.stream_count = 1;
    stream.strides[0] = textured_vertex_stride;
    return stream;
}

} // namespace vyre::graphics::tools
