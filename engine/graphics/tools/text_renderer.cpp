/*
 * Turns a string into vertices, copies them into the stream buffer and draws them with one
 * renderer entry. draw_text lays the glyphs out into m_vertices, write_vertices places them in the
 * stream and returns where they start, and the matrix, alpha and viewport are set before the draw
 * that needs them. The cursor and the next entry carry over from call to call, while m_vertices is
 * scratch space refilled by each call.
 */
#include "engine/graphics/tools/text_renderer.h"

#include <cstring>

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/tools/reference_to_clip.h"
#include "engine/graphics/tools/text_layout.h"

namespace vyre::graphics::tools {

text_renderer::text_renderer(device& owner, const globals& registry, const symbol_table&,
                             std::uint32_t stream_vertices)
    : m_platform(registered_platform(registry)),
      m_font(registered_service<assets::texture_loader>(registry, "texture loader"), hud_font_name),
      m_renderer(registry, max_calls_per_frame),
      m_stream(owner, nullptr, stream_vertices * textured_vertex_stride, textured_vertex_stream()),
      m_capacity(stream_vertices) {
    // Guarantees that a call fits once the cursor is back at 0: 64 glyphs of six vertices need
    // 384.
    if (stream_vertices < max_glyphs_per_call * vertices_per_rectangle) {
        throw VYRE_GRAPHICS_ERROR("stream_vertices >= max_glyphs_per_call * 6",
                                  format_message("a text stream of %1% vertices",
                                                 stream_vertices));
    }
    // The texture has to be stored before the entries are bound, because binding takes the view
    // stored at that moment.
    m_renderer.set_constant_section(m_font.atlas().shader_resource_view());
    for (int entry = 0; entry < max_calls_per_frame; ++entry) m_renderer.bind_parameters(entry);
}

void text_renderer::draw_text(std::string_view text, float x, float y, float scale,
                              pixel_size target_size, const viewport_object& viewport,
                              device_context& context) {
    // Counts bytes, spaces included, so the text may be refused although fewer rectangles would be
    // drawn.
    if (text.size() > max_glyphs_per_call) {
        throw VYRE_GRAPHICS_ERROR("text.size() <= max_glyphs_per_call",
                                  format_message("%1% characters in one line of text, at most %2%",
                                                 text.size(), max_glyphs_per_call));
    }
    m_vertices.clear();
    lay_out_text(m_font.glyphs(), text, x, y, scale, m_vertices);
    // Empty or blank text leaves here, before the cursor or the entry moves on.
    if (m_vertices.empty()) return;
    const std::uint32_t first = write_vertices(context);
    const math::matrix4 matrix =
        reference_to_clip(static_cast<float>(target_size.width),
                          static_cast<float>(target_size.height), 0.0f, m_platform);
    m_renderer.set_reference_to_view_clip(&matrix.elements[0][0]);
    m_renderer.set_alpha(1.0f);
    context.set_viewport(viewport.native());
    m_renderer.draw(context, m_stream, first, static_cast<std::uint32_t>(m_vertices.size()),
                    m_next_entry);
    m_next_entry = (m_next_entry + 1) % max_calls_per_frame;
}

std::uint32_t text_renderer::write_vertices(device_context& context) {
    const auto count = static_cast<std::uint32_t>(m_vertices.size());
    map_type type = map_type::write_no_overwrite;
    // With the default capacity of 15360, a cursor at 15300 and 96 new vertices, 15396 is too
    // many: these go to 0 and the next call starts at 96.
    if (m_cursor + count > m_capacity) {
        type = map_type::write_discard;
        m_cursor = 0;
    }
    const auto bytes = static_cast<int>(count * textured_vertex_stride);
    const mapped_subresource mapped =
        context.map(m_stream.native(), 0, type, 0, bytes,
                    static_cast<int>(m_cursor * textured_vertex_stride));
    std::memcpy(mapped.data, m_vertices.data(), static_cast<std::size_t>(bytes));
    context.unmap(m_stream.native(), 0);
    const std::uint32_t first = m_cursor;
    m_cursor += count;
    return first;
}

} // namespace vyre::graphics::tools
