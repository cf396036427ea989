/*
 * Gathers rectangles as vertices in memory and writes them to a vertex buffer in one step, so a
 * rectangle added later is not drawn before the next build. The vertices are kept after a build,
 * and a further build therefore holds the old rectangles as well as the new.
 */
#include "engine/graphics/tools/static_textured_2d_rectangle_collection.h"

#include "engine/graphics/device_context.h"

namespace vyre::graphics::tools {

static_textured_2d_rectangle_collection::static_textured_2d_rectangle_collection(
    const symbol_table& symbols)
    : m_symbols(&symbols) {}

void static_textured_2d_rectangle_collection::add(float cx, float cy, float hw, float hh,
                                                  float tcx, float tcy, float thw, float thh) {
    append_rectangle(m_vertices, {cx - hw, cy - hh, cx + hw, cy + hh, tcx - thw, tcy - thh,
                                  tcx + thw, tcy + thh});
}

void static_textured_2d_rectangle_collection::build(device& owner) {
    // Buffer and count are cleared together, so an empty collection ends with no buffer and zero
    // rectangles.
    m_buffer.reset();
    m_built_count = 0;
    if (m_vertices.empty()) return;
    const auto bytes = static_cast<std::uint32_t>(m_vertices.size() * sizeof(textured_vertex));
    m_buffer = std::make_unique<dynamic_vertex_buffer>(owner, m_vertices.data(), bytes,
                                                       textured_vertex_stream());
    m_built_count = static_cast<std::uint32_t>(m_vertices.size() / vertices_per_rectangle);
}

void static_textured_2d_rectangle_collection::bind(device_context& context) const {
    if (m_buffer) context.state.set_vertex_buffer(m_buffer->native(), textured_vertex_stride, 0);
}

} // namespace vyre::graphics::tools
