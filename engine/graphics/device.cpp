/*
 * Supplies the defaults for device slots a back-end may leave alone: the framebuffer handle comes
 * back empty and the other hooks do nothing.
 */
#include "engine/graphics/device.h"

namespace vyre::graphics {

device::~device() = default;

native_framebuffer device::get_framebuffer(native_render_target_view, native_depth_stencil_view) {
    return {};
}

void device::next_gpu() {}

void device::begin_parameter_binding(native_parameter_binding_table) {}

void device::end_parameter_binding(native_parameter_binding_table) {}

void device::bind_parameters(native_parameter_binding_table table, shader_input_source_list inputs,
                             native_shading_program program, int entry) {
    // Callers enter through bind_parameters, so a back-end that overrides only
    // bind_parameters_native is still reached.
    bind_parameters_native(table, inputs, program, entry);
}

void device::bind_parameters_native(native_parameter_binding_table, shader_input_source_list,
                                    native_shading_program, int) {}

} // namespace vyre::graphics
