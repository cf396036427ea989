/*
 * Compiles shaders through the device and wraps each native handle in a shared owner, whose
 * destructor hands it back to the same device. The template's destructor is defined here, where
 * the device type is complete, and is instantiated for stages 0 and 1.
 */
#include "engine/graphics/typed_shader.h"

#include "engine/graphics/device.h"

namespace vyre::graphics {

template <int Stage>
typed_shader<Stage>::~typed_shader() {
    m_device->destroy_shader(m_native);
}

// These match the extern declarations in the header; a further stage would need a line in both
// places, or its destructor would not link.
template class typed_shader<0>;
template class typed_shader<1>;

std::shared_ptr<vertex_shader> make_vertex_shader(device& owner, const std::string& source,
                                                  const std::string& entry_point,
                                                  const std::string& options,
                                                  compilation_warning_mode mode) {
    // The handle is created first, so an exception from the device leaves no wrapper behind.
    const native_vertex_shader native =
        owner.create_vertex_shader(source, entry_point, options, mode);
    return std::make_shared<vertex_shader>(owner, native);
}

std::shared_ptr<pixel_shader> make_pixel_shader(device& owner, const std::string& source,
                                                const std::string& entry_point,
                                                const std::string& options,
                                                compilation_warning_mode mode) {
    const native_pixel_shader native =
        owner.create_pixel_shader(source, entry_point, options, mode);
    return std::make_shared<pixel_shader>(owner, native);
}

} // namespace vyre::graphics
