/*
 * Keeps a copy of the pipeline state last issued and reports which pieces a new state block
 * changes. Each piece goes through update(), which compares and stores in one step, so a
 * comparison also commits the new values. The caller therefore has to issue every piece flagged: a
 * second call with the same state normally reports nothing. compare() covers the whole block and
 * hands the vertex and index buffers to compare_buffers(), which can also be called alone.
 */
#include "engine/graphics/dx/dx_state_shadow.h"

#include <algorithm>

namespace vyre::graphics::dx {
namespace {

template <class T>
bool update(T& stored, const T& value) {
    if (stored == value) return false;
    stored = value;
    return true;
}

} // namespace

shadow_changes dx_state_shadow::compare(const device_context_state& state, const void* pixel_shader,
                                        const void* vertex_shader) {
    shadow_changes changes;
    changes.rasterizer = update(m_rasterizer, static_cast<const void*>(state.rasterizer_state));
    changes.depth_stencil = update(m_depth_stencil, static_cast<const void*>(state.depth_stencil_state));
    // update() stands left of || throughout, because short-circuiting would otherwise skip the
    // store once a change had been found and leave an old value in the shadow.
    changes.depth_stencil = update(m_stencil_reference, state.stencil_reference) || changes.depth_stencil;
    changes.blend = update(m_blend, static_cast<const void*>(state.blend_state));
    // Compared as floats, so 0.0 and -0.0 are the same factor.
    bool factor_changed = false;
    for (std::size_t i = 0; i < 4; ++i) {
        // A NaN factor differs even from itself, so it flags the blend state on every comparison.
        if (m_blend_factor[i] != state.blend_factor[i]) factor_changed = true;
    }
    m_blend_factor = state.blend_factor;
    changes.blend = update(m_sample_mask, state.sample_mask) || factor_changed || changes.blend;
    const auto count = static_cast<std::uint32_t>(state.render_targets.size());
    // The count is compared as well as the views: a list that grows by a null view leaves every
    // slot equal but still changes the count.
    bool targets_changed = update(m_target_count, count);
    for (std::size_t i = 0; i < max_render_targets; ++i) {
        // Slots past the new count are compared with an empty view, so no old target stays in the
        // shadow when the list shrinks.
        const native_render_target_view view = i < count ? state.render_targets[i] : native_render_target_view{};
        targets_changed = update(m_targets[i], view) || targets_changed;
    }
    changes.render_targets = update(m_depth_stencil_view, state.depth_stencil_view) || targets_changed;
    changes.topology = update(m_topology, state.primitive_topology);
    changes.input_layout = update(m_input_layout, static_cast<const void*>(state.input_layout));
    changes.pixel_shader = update(m_pixel_shader, pixel_shader);
    changes.vertex_shader = update(m_vertex_shader, vertex_shader);
    const shadow_changes buffers = compare_buffers(state);
    changes.vertex_buffers = buffers.vertex_buffers;
    changes.index_buffer = buffers.index_buffer;
    return changes;
}

shadow_changes dx_state_shadow::compare_buffers(const device_context_state& state) {
    shadow_changes changes;
    changes.vertex_buffers = compare_vertex_buffers(state);
    changes.index_buffer = update(m_index_buffer, state.index_buffer);
    return changes;
}

// Buffers no longer used are bound to null: the count to bind covers the old count, less
// the nulls it ended in.
bool dx_state_shadow::compare_vertex_buffers(const device_context_state& state) {
    // With buffers A, B and null stored and a count of 3, old_count drops to 2. A state with one
    // buffer then gives a bind_count of 2, and slot 1 is compared with an empty stream, which
    // marks it for unbinding. The next call with that state trims to 1.
    std::uint32_t old_count = m_vertex_count;
    while (old_count > 0 && !m_vertex[old_count - 1].buffer) --old_count;
    const auto count = static_cast<std::uint32_t>(state.vertex_buffers.size());
    const std::uint32_t bind_count = std::max(old_count, count);
    // A count that only sheds trailing nulls already bound changes nothing.
    m_vertex_count = bind_count;
    bool changed = false;
    for (std::uint32_t i = 0; i < bind_count; ++i) {
        vertex_stream stream;
        if (i < count) {
            stream.buffer = state.vertex_buffers[i];
            stream.stride = i < state.vertex_strides.size() ? state.vertex_strides[i] : 0;
            stream.offset = i < state.vertex_offsets.size() ? state.vertex_offsets[i] : 0;
        }
        changed = update(m_vertex[i], stream) || changed;
    }
    return changed;
}

} // namespace vyre::graphics::dx
