/*
 * Records depth draws for one light over a range of the scene's drawn items. Each execute opens
 * the task's own command list, rebuilds the whole pipeline state, draws the range and finishes the
 * list, which is left for the renderer to execute. set_range must come before execute, since the
 * range starts out as -1.
 */
#include "engine/graphics/rendering/shadow_map_rendering_task.h"

#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/rendering/scene_draws.h"
#include "engine/graphics/shading_program.h"

namespace vyre::graphics::rendering {

// The scene, the input layout and the binding ring are kept as raw pointers and must outlive the
// task.
shadow_map_rendering_task::shadow_map_rendering_task(device& owner, scene& drawn,
                                                     std::shared_ptr<light> light,
                                                     const shadow_task_setup& setup)
    : m_context(owner.create_device_context()),
      m_factory(owner.resource_factory()),
      m_light(std::move(light)),
      m_scene(&drawn),
      m_setup(setup),
      m_viewport(owner, setup.viewport_desc) {}

shadow_map_rendering_task::~shadow_map_rendering_task() = default;

void shadow_map_rendering_task::set_range(std::int32_t start, std::int32_t count) {
    m_start = start;
    m_count = count;
}

void shadow_map_rendering_task::execute() {
    device_context& context = *m_context;
    context.begin_command_list();
    context.draw_count = 0;
    // The context is reused by every execute, so state left by the previous recording is dropped
    // before the new state is set.
    context.clear_state();
    set_scene_pipeline(context, *m_factory, m_setup.program->native(), m_setup.layout);
    context.state.depth_stencil_view = m_setup.slice_view;
    context.apply_pipeline_state();
    context.set_viewport(m_viewport.native());
    const bool own_pass = !context.uses_secondary_command_buffers();
    if (own_pass) {
        context.begin_render_pass(false);
    }
    const native_parameter_binding_table table = m_setup.bindings->current_table();
    // Binding entries lie in blocks of item_count, one block per light: with 100 items and light
    // 2, the item with binding 7 uses entry 207.
    const int first_entry = m_scene->item_count() * m_setup.light_index;
    for_each_drawn_item(*m_scene, m_start, m_count, [&](const geometry& item, int binding) {
        item.apply_buffers(context);
        context.bind_program_parameters(table, first_entry + binding);
        item.draw(context);
    });
    if (own_pass) {
        context.end_render_pass();
    }
    context.finish_command_list();
}

} // namespace vyre::graphics::rendering
