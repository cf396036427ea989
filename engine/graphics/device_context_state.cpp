/*
 * Resets the pipeline state block and trims its vertex stream or render target lists to one entry.
 */
#include "engine/graphics/device_context_state.h"

namespace vyre::graphics {

// Assigning a fresh block restores every member initialiser, such as sample mask 0xFFFFFFFF.
void device_context_state::reset_state() { *this = device_context_state{}; }

void device_context_state::set_vertex_buffer(native_buffer buffer, std::uint32_t stride,
                                             std::uint32_t offset) {
    vertex_buffers.resize(1);
    vertex_strides.resize(1);
    vertex_offsets.resize(1);
    vertex_buffers[0] = buffer;
    vertex_strides[0] = stride;
    vertex_offsets[0] = offset;
}

void device_context_state::use_one_render_target() { render_targets.resize(1); }

} // namespace vyre::graphics
