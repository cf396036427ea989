#pragma once
// Turns the draw-call scene into one frame of GPU work: the depth pass into the shadow map,
// the colour pass into an off-screen target, and the copy of that target into the window's
// back buffer. Single-threaded it records everything on the immediate context; otherwise
// it splits the frame's draws evenly over the render threads, each recording into a
// context of its own, and executes their lists in a fixed order on the main thread. The
// render threads are the task sink's (the main thread among them), or on Vulkan with
// secondary command buffers the renderer's own pool threads.
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/rendering/owned_view.h"
#include "engine/graphics/viewport.h"

namespace vyre {
class globals;
class symbol_table;
} // namespace vyre

namespace vyre::concurrent {
class dispatching_task;
class thread_pool_thread;
} // namespace vyre::concurrent

namespace vyre::graphics {
class concurrency_tools;
class device;
class device_context;
class resource_factory;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class exit_loop_task;
class lighting_task;
class scene;
class shadow_map_rendering_task;
class texture_scaler;
struct render_program;

class scene_renderer {
public:
    // Needs the platform and concurrency_tools registered; their thread count is the
    // number of render threads. Creates that many pool threads in every mode.
    scene_renderer(const globals& registry, device& owner, symbol_table& symbols);
    // Stops and joins the pool first, so that no job runs while the rest goes.
    ~scene_renderer();
    scene_renderer(const scene_renderer&) = delete;
    scene_renderer& operator=(const scene_renderer&) = delete;

    // Once, after the scene is built and uploaded: the program, the tasks and every
    // binding. The multi-threaded frame serves one light only: more throw graphics_error.
    void prepare(scene& drawn);
    // The output size changed (and before the first frame): waits until the GPU is done
    // with the old targets, then makes new targets, viewports and texture scaler.
    // `output_viewport_desc` is where the picture goes in the back buffer.
    void resize(const viewport& output_viewport_desc, pixel_size size);
    // Records and submits one frame at the growth position. Leaves the immediate context
    // with its list open and the copy's render pass begun, for the HUD. A task's failure
    // propagates, and then none of the frame's recorded lists is executed.
    void render_frame(float time, texture& output_target, int sub_step, int level);

    // Draw calls of the last frame, the copy not counted.
    int draw_call_total() const { return m_draw_call_total; }
    bool single_threaded() const { return m_single_threaded; }
    int thread_count() const { return m_thread_count; }
    // True on Vulkan when the immediate context runs secondary command buffers.
    bool uses_pool() const;
    const std::vector<std::shared_ptr<lighting_task>>& lighting_tasks() const {
        return m_lighting_tasks;
    }
    const std::vector<std::shared_ptr<shadow_map_rendering_task>>& shadow_tasks() const {
        return m_shadow_tasks;
    }
    const std::shared_ptr<exit_loop_task>& exit_task() const { return m_exit_task; }
    std::size_t pool_size() const { return m_pool.size(); }
    // Null before prepare.
    const render_program* program() const { return m_program.get(); }
    const std::shared_ptr<texture>& colour_target() const { return m_colour_target; }
    native_depth_stencil_view depth_view() const { return m_depth_view.get(); }

private:
    void render_single_threaded(float time, int sub_step, int level);
    void render_multi_threaded(float time, int sub_step, int level);
    void clear_shadow_map();
    void set_ranges();
    void record_on_task_sink();
    void record_on_pool();
    // Posts each task's recording to the pool thread of its render thread and waits for all;
    // rethrows the first failure.
    template <typename Task>
    void run_pool_phase(const std::vector<std::shared_ptr<Task>>& tasks);
    void collect(device_context& context, std::vector<native_command_buffer>* buffers);
    std::shared_ptr<texture> make_target(const texture_desc& desc, bool direct);
    void require_targets() const;

    device* m_device;
    const globals* m_registry;
    symbol_table* m_symbols;
    device_context* m_immediate;
    resource_factory* m_factory;
    std::unique_ptr<viewport_object> m_full_viewport;
    pixel_size m_size;
    std::shared_ptr<texture> m_colour_target;
    std::shared_ptr<texture> m_depth_target;
    owned_view<native_depth_stencil_view> m_depth_view;
    graphics::platform m_platform;
    scene* m_scene = nullptr;
    std::unique_ptr<texture_scaler> m_scaler;
    concurrency_tools* m_tools;
    std::unique_ptr<render_program> m_program;
    // Taken first on the secondary-buffer path: the device makes its first deferred context
    // primary (for the scene builder), and the tasks' contexts must all be secondary.
    std::unique_ptr<device_context> m_primary_spare;
    std::vector<std::shared_ptr<lighting_task>> m_lighting_tasks;
    std::vector<std::shared_ptr<shadow_map_rendering_task>> m_shadow_tasks;
    std::shared_ptr<exit_loop_task> m_exit_task;
    // Shadow tasks, then lighting tasks: the order the sink dispatches and lists execute.
    std::vector<std::shared_ptr<concurrent::dispatching_task>> m_roots;
    int m_draw_call_total = 0;
    bool m_loop_flag = true;
    int m_thread_count;
    bool m_single_threaded;
    // The first failure of a pool job this frame; pool threads own no engine record, so
    // they only store it here.
    std::mutex m_pool_failure_lock;
    std::exception_ptr m_pool_failure;
    std::vector<std::unique_ptr<concurrent::thread_pool_thread>> m_pool;
};

} // namespace vyre::graphics::rendering
