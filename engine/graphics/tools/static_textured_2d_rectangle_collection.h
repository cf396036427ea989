#pragma once
// Rectangles with texture rectangles, written once into a vertex buffer and drawn by a
// textured_rectangle_renderer. Static: rebuild only where no frame in flight still reads
// the old buffer (a window's resize, after it has waited for the device), never while
// drawing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/tools/textured_vertex.h"
#include "engine/graphics/vertex_buffer.h"

namespace vyre {
class symbol_table;
}

namespace vyre::graphics {
class device;
class device_context;
} // namespace vyre::graphics

namespace vyre::graphics::tools {

class static_textured_2d_rectangle_collection {
public:
    // The symbol table is kept for the vertex format's names; the renderer interns them.
    explicit static_textured_2d_rectangle_collection(const symbol_table& symbols);

    // Centre and half size, on screen in reference pixels and in the texture (0 to 1).
    void add(float cx, float cy, float hw, float hh, float tcx, float tcy, float thw, float thh);
    // Six vertices per rectangle added so far into a new dynamic vertex buffer, replacing
    // the former one. Without rectangles there is no buffer.
    void build(device& owner);
    // Makes the buffer the context's one vertex stream; nothing without a buffer.
    void bind(device_context& context) const;

    // Rectangles in the built buffer.
    std::uint32_t rectangle_count() const { return m_built_count; }
    // Null before the first build and without rectangles.
    const dynamic_vertex_buffer* vertices() const { return m_buffer.get(); }
    const symbol_table& symbols() const { return *m_symbols; }

private:
    const symbol_table* m_symbols;
    std::vector<textured_vertex> m_vertices;
    std::unique_ptr<dynamic_vertex_buffer> m_buffer;
    std::uint32_t m_built_count = 0;
};

} // namespace vyre::graphics::tools
