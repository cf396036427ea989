#pragma once
// Records one light's depth draws for one thread's range of the frame's drawn items, on a
// device context of its own.
#include <cstdint>
#include <memory>

#include "engine/concurrent/dispatching.h"
#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/viewport.h"

namespace vyre::graphics {
class device;
class device_context;
class input_layout;
class parameter_binding_ring;
class resource_factory;
class shading_program;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class light;
class scene;

// What the light collection hands a shadow task besides the scene and the light.
struct shadow_task_setup {
    int light_index = 0;
    int thread_index = 0;
    int thread_count = 1;
    native_depth_stencil_view slice_view;
    viewport viewport_desc;
    input_layout* layout = nullptr;
    std::shared_ptr<shading_program> program;
    parameter_binding_ring* bindings = nullptr;
};

class shadow_map_rendering_task final : public concurrent::dispatching_task {
public:
    shadow_map_rendering_task(device& owner, scene& drawn, std::shared_ptr<light> light,
                              const shadow_task_setup& setup);
    ~shadow_map_rendering_task() override;

    void set_range(std::int32_t start, std::int32_t count);
    // The context the task records into; the renderer reads its draw counter and executes
    // its list.
    device_context& context() const { return *m_context; }
    int light_index() const { return m_setup.light_index; }
    int render_thread() const { return m_setup.thread_index; }
    std::int32_t start() const { return m_start; }
    std::int32_t count() const { return m_count; }

    // Records the range: state, viewport and (unless the context records secondary buffers,
    // whose pass the immediate context begins) the render pass, then one draw per item.
    void execute() override;

private:
    std::unique_ptr<device_context> m_context;
    resource_factory* m_factory;
    std::shared_ptr<light> m_light;
    scene* m_scene;
    shadow_task_setup m_setup;
    viewport_object m_viewport;
    std::int32_t m_start = -1;
    std::int32_t m_count = -1;
};

} // namespace vyre::graphics::rendering
