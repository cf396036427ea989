#pragma once
// A vertex shader and an optional pixel shader paired with the inputs they consume, and the
// back-end's native program made from them. Shared by whatever draws with it; the device
// must outlive it.
#include <memory>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/typed_shader.h"

namespace vyre::graphics {

class device;
class shader_input_source_collection;
struct input_layout_desc;

class shading_program {
public:
    // The device makes the native program first; only then are the shaders held, so a
    // failure leaves nothing to release. The three flags belong to the back-end. Throws
    // graphics_error without a vertex shader.
    shading_program(device& owner, std::shared_ptr<vertex_shader> vertex,
                    std::shared_ptr<pixel_shader> pixel,
                    const shader_input_source_collection& inputs,
                    const input_layout_desc& layout, bool colour_target, bool depth_buffer,
                    bool alpha_blend);
    // Destroys the native program, then lets the shaders go.
    ~shading_program();
    shading_program(const shading_program&) = delete;
    shading_program& operator=(const shading_program&) = delete;

    native_shading_program native() const { return m_native; }
    const std::shared_ptr<vertex_shader>& vertex() const { return m_vertex; }
    // May be null.
    const std::shared_ptr<pixel_shader>& pixel() const { return m_pixel; }

private:
    device* m_device;
    native_shading_program m_native;
    std::shared_ptr<vertex_shader> m_vertex;
    std::shared_ptr<pixel_shader> m_pixel;
};

} // namespace vyre::graphics
