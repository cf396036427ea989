/*
 * Draws a frame in three steps: shadow depth, lighting into a colour target of the renderer's own,
 * and a scaled copy of that target to the output. Both prepare and resize must have run before
 * render_frame, in either order. Recording takes one of three paths: everything on the immediate
 * context, one command list per task run through the concurrency tools, or secondary command
 * buffers recorded on the renderer's own threads. In the threaded paths each thread has a range of
 * the drawn items, and the lists are collected in task order, whichever thread finishes first.
 */
#include "engine/graphics/rendering/scene_renderer.h"

#include <utility>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/run_batch.h"
#include "engine/concurrent/thread_pool_thread.h"
#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/feature_level.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/rendering/draw_counts.h"
#include "engine/graphics/rendering/exit_loop_task.h"
#include "engine/graphics/rendering/light_collection.h"
#include "engine/graphics/rendering/lighting_task.h"
#include "engine/graphics/rendering/render_program.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/shadow_map_rendering_task.h"
#include "engine/graphics/rendering/texture_scaler.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_pool.h"
#include "engine/graphics/view_descs.h"

namespace vyre::graphics::rendering {
namespace {

constexpr std::uint32_t depth_target_format = 55;  // D16_UNORM

texture_desc target_desc(pixel_size size, std::uint32_t format, std::uint32_t bind) {
    texture_desc desc;
    desc.width = static_cast<std::uint32_t>(size.width);
    desc.height = static_cast<std::uint32_t>(size.height);
    desc.mip_levels = 1;
    desc.array_size = 1;
    desc.format = format;
    desc.sample_count = 1;
    desc.bind_flags = bind;
    return desc;
}

} // namespace

scene_renderer::scene_renderer(const globals& registry, device& owner, symbol_table& symbols)
    : m_device(&owner),
      m_registry(&registry),
      m_symbols(&symbols),
      m_immediate(owner.immediate_context()),
      m_factory(owner.resource_factory()),
      m_platform(registered_platform(registry)),
      m_tools(&registered_service<concurrency_tools>(registry, "concurrency_tools")),
      m_thread_count(static_cast<int>(m_tools->thread_count())),
      m_single_threaded(m_thread_count == 1 || m_platform == graphics::platform::plain_glsl) {
    // One thread per render_thread() number: run_pool_phase uses that number as the index into
    // m_pool.
    for (int k = 0; k < m_thread_count; ++k) {
        m_pool.push_back(std::make_unique<concurrent::thread_pool_thread>());
    }
}

// The threads go first, while the lock and the failure slot that their jobs use still exist.
scene_renderer::~scene_renderer() { m_pool.clear(); }

bool scene_renderer::uses_pool() const {
    return m_platform == graphics::platform::vulkan && m_immediate->uses_secondary_command_buffers();
}

// Connects the renderer to a scene that is already uploaded and has its view and lights. The light
// count is checked before any member changes.
void scene_renderer::prepare(scene& drawn) {
    if (!m_single_threaded && drawn.lights().light_count() != 1) {
        throw graphics_error(format_message(
            "The multi-threaded renderer serves exactly one light; the scene has %1%",
            drawn.lights().light_count()));
    }
    m_scene = &drawn;
    // Must precede make_render_program, which runs update_parallel for every ring slot; with a
    // mapped ring that throws if the update tasks do not exist.
    drawn.create_update_tasks();
    m_program = make_render_program(*m_registry, *m_symbols, *m_device, drawn);
    if (!m_single_threaded && uses_pool()) {
        m_primary_spare = m_device->create_device_context();
    }
    const int tasks = m_single_threaded ? 1 : m_thread_count;
    for (int i = 0; i < tasks; ++i) {
        m_lighting_tasks.push_back(std::make_shared<lighting_task>(
            *m_program, *m_registry, *m_device, drawn, i, tasks, m_single_threaded));
        // m_full_viewport exists only after a resize. If the size came first, the new tasks learn
        // it here; if not, resize tells them later.
        if (m_full_viewport) {
            m_lighting_tasks.back()->resize(m_size);
        }
    }
    drawn.lights().prerecord(drawn);
    if (m_single_threaded) {
        return;
    }
    m_exit_task = std::make_shared<exit_loop_task>(m_loop_flag);
    // With one light and 8 threads this makes 8 shadow tasks, which join the 8 lighting tasks as
    // 16 roots of one batch.
    for (int j = 0; j < drawn.lights().light_count(); ++j) {
        for (int k = 0; k < m_thread_count; ++k) {
            m_shadow_tasks.push_back(drawn.lights().make_task(j, k, m_thread_count));
        }
    }
    m_roots.assign(m_shadow_tasks.begin(), m_shadow_tasks.end());
    m_roots.insert(m_roots.end(), m_lighting_tasks.begin(), m_lighting_tasks.end());
}

// A direct target is a texture made for this renderer alone; otherwise the factory's pool supplies
// one. On DirectX 12 only the depth target is direct, on Vulkan both are.
std::shared_ptr<texture> scene_renderer::make_target(const texture_desc& desc, bool direct) {
    if (direct) {
        return std::make_shared<texture>(*m_device, desc, nullptr);
    }
    return m_factory->texture_pool().acquire(desc);
}

void scene_renderer::resize(const viewport& output_viewport_desc, pixel_size size) {
    // Earlier frames may still read the targets, the copy's bindings and the viewports.
    m_device->submit_and_wait();
    // The scaler shares ownership of the old colour target, and the depth view refers to the old
    // depth target, so both are dropped before the targets are replaced.
    m_scaler.reset();
    m_depth_view = {};
    m_size = size;
    m_full_viewport = std::make_unique<viewport_object>(
        *m_device, viewport{0.0f, 0.0f, float(size.width), float(size.height), 0.0f, 1.0f});
    const bool vulkan = m_platform == graphics::platform::vulkan;
    m_colour_target = make_target(
        target_desc(size, m_device->feature_level()->back_buffer_format(),
                    bind_flags::shader_resource | bind_flags::render_target),
        vulkan);
    m_depth_target =
        make_target(target_desc(size, depth_target_format, bind_flags::depth_stencil),
                    vulkan || m_platform == graphics::platform::directx12);
    const depth_stencil_view_desc depth{depth_target_format, view_dimension::texture_2d, 0, 0, 0,
                                        1};
    m_depth_view = {*m_device, m_device->create_depth_stencil_view(m_depth_target->native(), &depth)};
    // Does nothing when the renderer has not been prepared yet.
    for (const auto& task : m_lighting_tasks) {
        task->resize(size);
    }
    // Built anew on each resize because it is tied to the colour target it is given. Its output
    // viewport is separate from the target's size, which is how the image gets scaled.
    m_scaler = std::make_unique<texture_scaler>(*m_registry, *m_symbols, m_colour_target);
    m_scaler->set_output_viewport(
        std::make_shared<viewport_object>(*m_device, output_viewport_desc));
}

// A null scene means prepare has not run, a null colour target that resize has not.
void scene_renderer::require_targets() const {
    if (m_scene == nullptr || !m_colour_target) {
        throw graphics_error("The renderer draws only once it is prepared and sized");
    }
}

void scene_renderer::render_frame(float time, texture& output_target, int sub_step, int level) {
    require_targets();
    m_draw_call_total = 0;
    if (m_single_threaded) {
        render_single_threaded(time, sub_step, level);
    } else {
        render_multi_threaded(time, sub_step, level);
    }
    // Comes after both paths have executed their lists, since it reads the finished colour target.
    m_scaler->record(*m_immediate, output_target);
}

// Moves a context's draw count into the frame's total and executes its list. Zeroing the count
// keeps a reused context from adding this frame's draws again in the next. The pool path passes
// buffers to gather the native command buffers for the primary list; the other path passes null.
void scene_renderer::collect(device_context& context, std::vector<native_command_buffer>* buffers) {
    m_draw_call_total += static_cast<int>(context.draw_count);
    context.draw_count = 0;
    if (buffers != nullptr) {
        buffers->push_back(context.native_command_buffer());
    }
    context.execute_command_list();
}

void scene_renderer::render_single_threaded(float time, int sub_step, int level) {
    m_scene->update(*m_immediate, time, sub_step, level);
    m_immediate->begin_command_list();
    m_scene->lights().record_depth_pass(*m_immediate);
    m_draw_call_total += static_cast<int>(m_immediate->draw_count);
    // Without this reset the next sum would count the depth draws twice: 100 depth and 200
    // lighting draws would come to 400 instead of 300.
    m_immediate->draw_count = 0;
    m_lighting_tasks.front()->record_immediate(*m_colour_target, m_depth_view.get());
    m_draw_call_total += static_cast<int>(m_immediate->draw_count);
    m_immediate->draw_count = 0;
    m_immediate->finish_command_list();
    m_immediate->execute_command_list();
}

// Clears the depth to 1.0 before any shadow task's list runs. Slice 0 is enough in the first two
// branches, because prepare admits only one light on the threaded paths. Vulkan clears in the
// immediate list that is already open, hud_only through the first shadow task's context, and the
// rest through the light collection.
void scene_renderer::clear_shadow_map() {
    light_collection& lights = m_scene->lights();
    if (m_platform == graphics::platform::vulkan) {
        m_immediate->clear_depth_stencil_view(lights.slice_view(0), 1, 1.0f, 0);
    } else if (m_platform == graphics::platform::hud_only) {
        m_shadow_tasks.front()->context().clear_depth_stencil_view(lights.slice_view(0), 1, 1.0f,
                                                                   0);
    } else {
        lights.clear_slices();
    }
}

// The update comes first because set_ranges divides the draw counts it settles. On the pool path
// the immediate list stays open after the clears, and record_on_pool adds its render passes to it
// and finishes it.
void scene_renderer::render_multi_threaded(float time, int sub_step, int level) {
    m_scene->update_parallel(*m_immediate, time, sub_step, level);
    m_immediate->begin_command_list();
    clear_shadow_map();
    m_lighting_tasks.front()->clear_targets(*m_colour_target, m_depth_view.get());
    const bool pool = uses_pool();
    if (!pool) {
        // The clears go first, before every task's list.
        m_immediate->finish_command_list();
        m_immediate->execute_command_list();
    }
    set_ranges();
    if (pool) {
        record_on_pool();
    } else {
        record_on_task_sink();
    }
    // One step per frame, like the constant ring inside update_parallel, keeps each binding slot
    // paired with the constant buffer it was bound to.
    m_program->bindings->advance();
    m_scene->lights().depth_bindings()->advance();
}

// Gives the shadow and lighting tasks of the same thread number the same range, so together the
// tasks of each pass cover the frame's drawn items once.
void scene_renderer::set_ranges() {
    const std::vector<thread_range> ranges = split_range(m_scene->drawn_item_count(), m_thread_count);
    for (const auto& task : m_shadow_tasks) {
        const thread_range& range = ranges[static_cast<std::size_t>(task->render_thread())];
        task->set_range(range.start, range.count);
    }
    for (const auto& task : m_lighting_tasks) {
        const thread_range& range = ranges[static_cast<std::size_t>(task->render_thread())];
        // Fills Vulkan's framebuffer cache here, before any recording thread reads it.
        task->set_range(*m_colour_target, m_depth_view.get(), range.start, range.count);
    }
}

// Shadow and lighting lists are recorded together in one batch, as only their execution has to be
// in order: shadow lists, then a short list that turns the shadow map into a shader resource, then
// the lighting lists that sample it.
void scene_renderer::record_on_task_sink() {
    // The roots are reused every frame, so each is tied to the exit task again before the batch
    // starts.
    for (const auto& root : m_roots) {
        rearm_before(*root, m_exit_task);
    }
    concurrent::run_batch(*m_tools, m_roots, m_loop_flag);
    for (const auto& task : m_shadow_tasks) {
        collect(task->context(), nullptr);
    }
    m_device->submit_executed();
    m_immediate->begin_command_list();
    m_immediate->transition_for_binding(m_scene->lights().shadow_texture()->native(),
                                        bind_flags::shader_resource);
    m_immediate->finish_command_list();
    m_immediate->execute_command_list();
    for (const auto& task : m_lighting_tasks) {
        collect(*task->context(), nullptr);
    }
}

// Runs each task on the pool thread of its number and returns once all threads are idle. The jobs
// hold plain pointers, which is enough because the caller's list outlives that wait.
template <typename Task>
void scene_renderer::run_pool_phase(const std::vector<std::shared_ptr<Task>>& tasks) {
    for (const auto& task : tasks) {
        Task* recording = task.get();
        m_pool[static_cast<std::size_t>(task->render_thread())]->post([this, recording] {
            // A pool thread has no engine record: the failure only waits here for the main
            // thread, and the job returns normally.
            try {
                recording->execute();
            } catch (...) {
                const std::lock_guard lock(m_pool_failure_lock);
                // Keeps the first failure only; if two threads fail, whichever takes the lock
                // second is dropped.
                if (!m_pool_failure) m_pool_failure = std::current_exception();
            }
        });
    }
    // Waits for every thread before looking at the failure, so no job is still recording when the
    // exception leaves this method.
    for (const auto& thread : m_pool) {
        thread->wait_idle();
    }
    std::exception_ptr failure;
    {
        const std::lock_guard lock(m_pool_failure_lock);
        // Taking the failure out also empties the slot, so the next phase does not throw it again.
        failure = std::exchange(m_pool_failure, nullptr);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Records two render passes into the open immediate list, each made up of the tasks' secondary
// buffers. The pass state is set before the tasks run, and the second phase starts only after the
// first has been collected.
void scene_renderer::record_on_pool() {
    light_collection& lights = m_scene->lights();
    std::vector<native_command_buffer> buffers;
    // The shadow pass writes depth only, so it has no colour targets.
    m_immediate->state.render_targets.clear();
    m_immediate->state.depth_stencil_view = lights.slice_view(0);
    m_immediate->begin_render_pass(true);
    run_pool_phase(m_shadow_tasks);
    for (const auto& task : m_shadow_tasks) {
        collect(task->context(), &buffers);
    }
    m_immediate->execute_secondary_command_lists(static_cast<std::uint32_t>(buffers.size()),
                                                 buffers.data());
    m_immediate->end_render_pass();
    // Sits between the passes: the shadow map must be fully written before it becomes readable,
    // and readable before lighting samples it.
    m_immediate->transition_for_binding(lights.shadow_texture()->native(),
                                        bind_flags::shader_resource);
    m_immediate->state.use_one_render_target();
    m_immediate->state.render_targets[0] = m_colour_target->render_target_view();
    m_immediate->state.depth_stencil_view = m_depth_view.get();
    m_immediate->begin_render_pass(true);
    run_pool_phase(m_lighting_tasks);
    // Otherwise the lighting pass would run the shadow buffers a second time.
    buffers.clear();
    for (const auto& task : m_lighting_tasks) {
        collect(*task->context(), &buffers);
    }
    m_immediate->execute_secondary_command_lists(static_cast<std::uint32_t>(buffers.size()),
                                                 buffers.data());
    m_immediate->end_render_pass();
    m_immediate->finish_command_list();
    m_immediate->execute_command_list();
}

} // namespace vyre::graphics::rendering
