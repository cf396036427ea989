#pragma once
// A recording and issuing context of a device. The immediate context belongs to the device
// and the main thread; deferred contexts belong to their creator, one render thread each.
// The slot order below is the order back-ends keep.
#include <cstdint>

#include "engine/graphics/device_context_state.h"
#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"

namespace vyre::graphics {

class device;

class device_context {
public:
    device_context(graphics::device& owner, bool is_deferred);
    virtual ~device_context();
    device_context(const device_context&) = delete;
    device_context& operator=(const device_context&) = delete;

    // Resets the state block and the native context's state.
    virtual void clear_state() = 0;
    virtual void clear_render_target_view(native_render_target_view view,
                                          const float colour[4]) = 0;
    virtual void clear_depth_stencil_view(native_depth_stencil_view view, std::uint32_t flags,
                                          float depth, std::uint8_t stencil) = 0;
    // The returned data pointer already points at offset.
    virtual mapped_subresource map(native_resource resource, int subresource, map_type type,
                                   std::uint32_t flags, int size, int offset) = 0;
    virtual void unmap(native_resource resource, int subresource) = 0;
    virtual void begin_command_list() = 0;
    virtual void execute_secondary_command_lists(std::uint32_t count,
                                                 const graphics::native_command_buffer* buffers);
    virtual void execute_command_list() = 0;
    virtual void finish_command_list() = 0;
    // Bind flags 0x20 render target, 8 shader resource.
    virtual void transition_for_binding(native_resource resource, std::uint32_t bind_flags) = 0;
    virtual void transition_to_common(native_resource resource) = 0;
    virtual void set_viewport(native_viewport viewport) = 0;
    virtual void bind_program_parameters(native_parameter_binding_table table, int entry) = 0;
    virtual void apply_pipeline_state() = 0;
    virtual void apply_buffers() = 0;
    virtual void draw(std::uint32_t vertex_count, std::uint32_t start_vertex) = 0;
    virtual void draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                              int base_vertex) = 0;
    virtual graphics::native_command_buffer native_command_buffer();
    virtual void begin_render_pass(bool secondary_contents);
    virtual void end_render_pass();
    virtual bool uses_secondary_command_buffers();
    virtual bool discard_view(native_view view);
    // Hooks with fixed call points; no back-end does anything in them.
    virtual void flush_parameter_bindings(native_parameter_binding_table table);
    virtual void reserved_hook_24();
    virtual void reserved_hook_25();
    virtual void finish_texture_use(native_texture texture);
    virtual void finish_buffer_use(native_buffer buffer);
    virtual void unbind_pixel_shader_resources();

    // Owned by callers: the renderer zeroes it before recording and adds one per draw.
    std::uint32_t draw_count = 0;
    device_context_state state;
    graphics::device* device;
    bool deferred;
};

} // namespace vyre::graphics
