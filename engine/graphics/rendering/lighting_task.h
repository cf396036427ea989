#pragma once
// Records the colour pass of one thread's range of the frame's drawn items: every item
// twice, with the view's first camera block and with its second (or third). In
// single-threaded mode the one task records the whole pass on the immediate context.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/concurrent/dispatching.h"
#include "engine/graphics/native_handles.h"
#include "engine/graphics/viewport.h"

namespace vyre {
class globals;
}

namespace vyre::graphics {
class device;
class device_context;
class resource_factory;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class scene;
struct render_program;

class lighting_task final : public concurrent::dispatching_task {
public:
    // A context of its own only when not single-threaded.
    lighting_task(const render_program& program, const globals& registry, device& owner,
                  scene& drawn, int thread_index, int thread_count, bool single_threaded);
    ~lighting_task() override;

    // The viewport of a target of this size.
    void resize(pixel_size size);
    // Takes the target's render-target view and asks the device for the pair's
    // framebuffer, on the main thread, so that recording threads only read it.
    void set_range(texture& colour_target, native_depth_stencil_view depth_view,
                   std::int32_t start, std::int32_t count);
    // On the immediate context: the colour target to the fog colour with alpha 0, the depth
    // to 1.
    void clear_targets(texture& colour_target, native_depth_stencil_view depth_view);
    // The whole colour pass on the immediate context, targets cleared first; advances the
    // program's binding ring.
    void record_immediate(texture& colour_target, native_depth_stencil_view depth_view);

    // Records the range on the task's context; its render pass too, unless the context
    // records secondary buffers for a pass the immediate context begins.
    void execute() override;

    // Null in single-threaded mode.
    device_context* context() const { return m_context.get(); }
    int render_thread() const { return m_thread_index; }
    std::int32_t start() const { return m_start; }
    std::int32_t count() const { return m_count; }
    bool has_viewport() const { return m_viewport != nullptr; }

private:
    void set_pass_state(device_context& context);
    // The fog colour with alpha 0.
    std::array<float, 4> background() const;

    const render_program* m_program;
    device* m_device;
    device_context* m_immediate;
    std::unique_ptr<device_context> m_context;
    resource_factory* m_factory;
    std::unique_ptr<viewport_object> m_viewport;
    pixel_size m_size;
    native_depth_stencil_view m_depth_view;
    native_render_target_view m_colour_view;
    scene* m_scene;
    int m_thread_index;
    int m_thread_count;
    std::int32_t m_start = -1;
    std::int32_t m_count = 0;
};

} // namespace vyre::graphics::rendering
