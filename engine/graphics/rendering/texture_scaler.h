#pragma once
// The last pass of a frame: the off-screen colour target drawn into the back buffer with one
// full-screen triangle, inside the viewport the caller chose for the picture. The render
// pass is left open for the HUD, the command list unfinished.
#include <memory>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/platform.h"

namespace vyre {
class globals;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {
class device;
class device_context;
class parameter_binding_ring;
class resource_factory;
class sampler;
class shader_input_source_collection;
class shading_program;
class texture;
class viewport_object;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class texture_scaler {
public:
    // Needs the device and the platform registered. Compiles the program and binds the
    // colour target once; errors propagate.
    texture_scaler(const globals& registry, symbol_table& symbols,
                   std::shared_ptr<texture> colour_target);
    ~texture_scaler();
    texture_scaler(const texture_scaler&) = delete;
    texture_scaler& operator=(const texture_scaler&) = delete;

    void set_output_viewport(std::shared_ptr<viewport_object> output) {
        m_output_viewport = std::move(output);
    }
    // Direct3D 12 and Vulkan begin the context's command list here and move both textures
    // to their binding layouts; Direct3D 11 records into the list as it stands.
    void record(device_context& context, texture& output_target);

    const std::shared_ptr<texture>& colour_target() const { return m_colour_target; }
    const shader_input_source_collection& sources() const { return *m_sources; }

private:
    device* m_device;
    resource_factory* m_factory;
    std::shared_ptr<viewport_object> m_output_viewport;
    std::shared_ptr<sampler> m_sampler;
    std::unique_ptr<shader_input_source_collection> m_sources;
    std::shared_ptr<shading_program> m_program;
    std::unique_ptr<parameter_binding_ring> m_bindings;
    std::shared_ptr<texture> m_colour_target;
    graphics::platform m_platform;
};

} // namespace vyre::graphics::rendering
