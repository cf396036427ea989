/*
 * Prepares what the scene's passes draw with: the binding tables of every ring slot and the fixed
 * pipeline state. Binding runs a real scene update per slot, because the entries refer to the
 * constant memory which that update fills and steps forward.
 */
#include "engine/graphics/rendering/scene_draws.h"

#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/standard_states.h"

namespace vyre::graphics::rendering {

void bind_every_ring_slot(device& owner, parameter_binding_ring& ring, scene& target,
                          const std::function<void(native_parameter_binding_table)>& bind_entries) {
    device_context& immediate = *owner.immediate_context();
    const int every_group = static_cast<int>(target.groups().size());
    for (int slot = 0; slot < ring.size(); ++slot) {
        const native_parameter_binding_table table = ring.current_table();
        owner.begin_parameter_binding(table);
        immediate.begin_command_list();
        // The level is the number of groups, one past the last index, so write_item_constants_here
        // would cover them all. It runs before bind_entries, which needs the sections this update
        // placed.
        target.update_parallel(immediate, 0.0f, 16, every_group);
        immediate.finish_command_list();
        immediate.execute_command_list();
        bind_entries(table);
        owner.end_parameter_binding(table);
        ring.advance();
    }
}

// Only fills in the context's state; render targets, depth view and viewport remain the caller's
// to set.
void set_scene_pipeline(device_context& context, resource_factory& factory,
                        native_shading_program program, input_layout* layout) {
    const standard_states& presets = factory.standard_state_set();
    context.state.program = program;
    context.state.rasterizer_state = presets.rasterizer(0);
    context.state.depth_stencil_state = presets.depth_stencil(0);
    context.state.blend_state = presets.blend(0);
    context.state.primitive_topology = primitive_topology::triangle_list;
    context.state.input_layout = layout;
}

} // namespace vyre::graphics::rendering
