#pragma once
// Draws lines of text in the HUD's bitmap font, inside the open render pass, through a
// textured_rectangle_renderer of its own.
//
// Each call's vertices are appended to one stream buffer at a cursor (a no-overwrite map)
// and drawn by first vertex; a call that does not fit starts again at 0 with a discarding
// map. The buffer holds the worst case of more frames than are in flight, so a wrap never
// reaches vertices a pending frame still reads; on Vulkan, which maps the same memory
// whatever the map type, only this discipline keeps them intact.
//
// Bound: at most max_calls_per_frame calls per presented frame (the calls cycle through as
// many renderer entries) of at most max_glyphs_per_call glyphs each.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/tools/bitmap_font.h"
#include "engine/graphics/tools/textured_rectangle_renderer.h"
#include "engine/graphics/tools/textured_vertex.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/viewport.h"

namespace vyre {
class globals;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {
class device;
class device_context;
} // namespace vyre::graphics

namespace vyre::graphics::tools {

class text_renderer {
public:
    static constexpr int max_calls_per_frame = 8;
    static constexpr std::uint32_t max_glyphs_per_call = 64;
    // Five frames of the worst case: more than any back-end keeps in flight.
    static constexpr std::uint32_t default_stream_vertices =
        max_calls_per_frame * max_glyphs_per_call * vertices_per_rectangle * 5;

    // Loads the HUD font through the registered texture loader. Raises graphics_error when
    // no loader is registered or the stream holds less than one call's worst case, and the
    // font's and the renderer's errors.
    text_renderer(device& owner, const globals& registry, const symbol_table& symbols,
                  std::uint32_t stream_vertices = default_stream_vertices);

    // Draws `text` with its pen starting at (x, y) on the baseline, in pixels of a target of
    // `target_size`, inside `viewport`. Raises graphics_error for more than
    // max_glyphs_per_call characters.
    void draw_text(std::string_view text, float x, float y, float scale, pixel_size target_size,
                   const viewport_object& viewport, device_context& context);

    const bitmap_font& font() const { return m_font; }

private:
    // Writes the laid-out vertices at the cursor, or at 0 when they do not fit behind it;
    // returns their first vertex.
    std::uint32_t write_vertices(device_context& context);

    platform m_platform;
    bitmap_font m_font;
    textured_rectangle_renderer m_renderer;
    dynamic_vertex_buffer m_stream;
    std::uint32_t m_capacity;
    std::uint32_t m_cursor = 0;
    int m_next_entry = 0;
    std::vector<textured_vertex> m_vertices;
};

} // namespace vyre::graphics::tools
