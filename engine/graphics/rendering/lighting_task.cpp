/*
 * Records the colour pass in one of two ways: execute draws a range of items into the task's own
 * command list, and record_immediate draws the whole scene on the immediate context. resize
 * supplies the viewport for both; execute also needs set_range first, while record_immediate takes
 * its targets as arguments. Both read the program's binding table, in which the entries for the
 * second camera block follow a full set of entries for the first.
 */
#include "engine/graphics/rendering/lighting_task.h"

#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/render_program.h"
#include "engine/graphics/rendering/scene_draws.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/texture.h"

namespace vyre::graphics::rendering {

lighting_task::lighting_task(const render_program& program, const globals&, device& owner,
                             scene& drawn, int thread_index, int thread_count,
                             bool single_threaded)
    : m_program(&program),
      m_device(&owner),
      m_immediate(owner.immediate_context()),
      m_context(single_threaded ? nullptr : owner.create_device_context()),
      m_factory(owner.resource_factory()),
      m_scene(&drawn),
      m_thread_index(thread_index),
      m_thread_count(thread_count) {}

lighting_task::~lighting_task() = default;

void lighting_task::resize(pixel_size size) {
    m_size = size;
    m_viewport = std::make_unique<viewport_object>(
        *m_device, viewport{0.0f, 0.0f, float(size.width), float(size.height), 0.0f, 1.0f});
}

void lighting_task::set_range(texture& colour_target, native_depth_stencil_view depth_view,
                              std::int32_t start, std::int32_t count) {
    m_colour_view = colour_target.render_target_view();
    m_depth_view = depth_view;
    m_start = start;
    m_count = count;
    m_device->get_framebuffer(m_colour_view, m_depth_view);
}

std::array<float, 4> lighting_task::background() const {
    const vector3 fog = m_scene->view().fog_color();
    return {fog[0], fog[1], fog[2], 0.0f};
}

void lighting_task::clear_targets(texture& colour_target, native_depth_stencil_view depth_view) {
    m_immediate->clear_render_target_view(colour_target.render_target_view(), background().data());
    m_immediate->clear_depth_stencil_view(depth_view, 1, 1.0f, 0);
}

// The targets, pipeline and depth view are all put into the state before it is applied. Callers
// store the two views first and clear the context's state beforehand, since clearing it afterwards
// would undo this.
void lighting_task::set_pass_state(device_context& context) {
    context.state.use_one_render_target();
    context.state.render_targets[0] = m_colour_view;
    set_scene_pipeline(context, *m_factory, m_program->program->native(), m_program->layout);
    context.state.depth_stencil_view = m_depth_view;
    context.apply_pipeline_state();
    // Without an earlier resize there is no viewport object, and a default native_viewport is set
    // instead.
    context.set_viewport(m_viewport ? m_viewport->native() : native_viewport{});
}

// Dereferences the task's own context, so it may run only on a task built with single_threaded
// false.
void lighting_task::execute() {
    device_context& context = *m_context;
    context.begin_command_list();
    context.draw_count = 0;
    context.clear_state();
    set_pass_state(context);
    const bool own_pass = !context.uses_secondary_command_buffers();
    if (own_pass) {
        context.begin_render_pass(false);
    }
    const native_parameter_binding_table table = m_program->bindings->current_table();
    const int items = m_scene->item_count();
    for_each_piece(m_scene->draw_counts(), m_start, m_count, [&](const range_piece& piece) {
        const auto& group_items = m_scene->groups()[std::size_t(piece.group)]->items();
        // Draws the piece once per camera block. With 10 items in the scene, a piece of two items
        // at binding index 4 uses entries 4 and 5, then 14 and 15.
        for (const int second : {0, items}) {
            for (int j = 0; j < piece.count; ++j) {
                context.bind_program_parameters(table, second + piece.binding_index + j);
                const geometry& item = *group_items[std::size_t(piece.first + j)];
                item.apply_buffers(context);
                item.draw(context);
            }
        }
    });
    if (own_pass) {
        context.end_render_pass();
    }
    // Releases the textures read by this pass, so that a later pass can bind one of them as a
    // target without a read and write conflict.
    context.unbind_pixel_shader_resources();
    context.finish_command_list();
}

void lighting_task::record_immediate(texture& colour_target, native_depth_stencil_view depth_view) {
    device_context& context = *m_immediate;
    m_colour_view = colour_target.render_target_view();
    m_depth_view = depth_view;
    m_device->get_framebuffer(m_colour_view, m_depth_view);
    context.clear_state();
    context.draw_count = 0;
    context.clear_depth_stencil_view(depth_view, 1, 1.0f, 0);
    context.clear_render_target_view(m_colour_view, background().data());
    set_pass_state(context);
    context.begin_render_pass(false);
    const native_parameter_binding_table table = m_program->bindings->current_table();
    const int items = m_scene->item_count();
    // Counts the items of all groups passed so far, disabled or partly drawn ones included,
    // because each item keeps its binding entry. If a disabled group of four precedes a group of
    // three, the latter starts at entry 4, and at 7 + 4 = 11 for the second block.
    int before = 0;
    for (const auto& group : m_scene->groups()) {
        if (group->enabled()) {
            for (const int second : {0, items}) {
                for (int k = 0; k < group->draw_count(); ++k) {
                    context.bind_program_parameters(table, second + before + k);
                    const geometry& item = *group->items()[std::size_t(k)];
                    item.apply_buffers(context);
                    item.draw(context);
                }
            }
        }
        before += static_cast<int>(group->items().size());
    }
    context.end_render_pass();
    // execute has no such step: several tasks may read the same table, so none of them may move
    // the ring on.
    m_program->bindings->advance();
}

} // namespace vyre::graphics::rendering
