#pragma once
// What a Direct3D 11 context last issued of the pipeline state, so that applying the state
// block re-issues only what changed. Compared by the engine's objects and handles, which
// stand one to one for the native ones.
#include <array>
#include <cstdint>

#include "engine/graphics/device_context_state.h"

namespace vyre::graphics::dx {

struct vertex_stream {
    native_buffer buffer{};
    std::uint32_t stride = 0;
    std::uint32_t offset = 0;

    friend bool operator==(const vertex_stream&, const vertex_stream&) = default;
};

// Which pieces the last comparison found changed.
struct shadow_changes {
    bool rasterizer = false;
    bool depth_stencil = false;
    bool blend = false;
    bool render_targets = false;
    bool topology = false;
    bool input_layout = false;
    bool pixel_shader = false;
    bool vertex_shader = false;
    bool vertex_buffers = false;
    bool index_buffer = false;
};

class dx_state_shadow {
public:
    // Matches the native state after ClearState.
    void reset() { *this = dx_state_shadow{}; }

    // Stores the block's values and tells which differed from the stored ones.
    shadow_changes compare(const device_context_state& state, const void* pixel_shader,
                           const void* vertex_shader);
    // Only the vertex buffers and the index buffer.
    shadow_changes compare_buffers(const device_context_state& state);

    std::uint32_t vertex_buffer_count() const { return m_vertex_count; }
    const std::array<vertex_stream, max_vertex_streams>& vertex_streams() const { return m_vertex; }

    // The highest pixel view count bound since the last reset.
    std::uint32_t bound_pixel_views() const { return m_pixel_views; }
    void note_pixel_views(std::uint32_t count) { m_pixel_views = std::max(m_pixel_views, count); }
    void forget_pixel_views() { m_pixel_views = 0; }

private:
    bool compare_vertex_buffers(const device_context_state& state);

    const void* m_rasterizer = nullptr;
    const void* m_depth_stencil = nullptr;
    std::uint32_t m_stencil_reference = 0;
    const void* m_blend = nullptr;
    std::array<float, 4> m_blend_factor{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t m_sample_mask = 0xFFFFFFFF;
    std::array<native_render_target_view, max_render_targets> m_targets{};
    std::uint32_t m_target_count = 0;
    native_depth_stencil_view m_depth_stencil_view{};
    std::uint32_t m_topology = 0;
    const void* m_input_layout = nullptr;
    const void* m_pixel_shader = nullptr;
    const void* m_vertex_shader = nullptr;
    std::array<vertex_stream, max_vertex_streams> m_vertex{};
    std::uint32_t m_vertex_count = 0;
    native_buffer m_index_buffer{};
    std::uint32_t m_pixel_views = 0;
};

} // namespace vyre::graphics::dx
