#pragma once
// The Direct3D 11 and 11.1 device: the native device and immediate context, the feature
// level, the immediate dx_device_context, the resource factory, the shader compiler and the
// memory statistics. The 11.1 interfaces are used whenever the runtime has them; constant
// data is bound as windows of the constant ring only with the use-Device1 flag, Device1 and
// a driver that offsets constant buffers. With the debug flag the runtime's messages go to
// the logger as "ERROR: D3D11 <id>: " and "WARNING: D3D11 <id>: " entries.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/device.h"
#include "engine/graphics/dx/dx_device_context.h"
#include "engine/graphics/dx/dx_feature_level.h"
#include "engine/graphics/inline_list.h"
#include "engine/graphics/resource_memory_statistics.h"
#include "engine/graphics/shader_reflection.h"
#include "platform/d3d11/d3d11_api.h"

namespace vyre {
class globals;
}

namespace vyre::logging {
class logger;
}

namespace vyre::dxgi {
class adapter;
}

namespace vyre::graphics::tools {
struct multi_gpu_info;
}

namespace vyre::graphics::dx {

class dx_resource_factory;
class dx_shader_compiler;

struct dx_device_creation_parameters {
    explicit dx_device_creation_parameters(logging::logger& log) : logger(&log) {}

    // Not owned; null lets the runtime choose.
    const dxgi::adapter* adapter = nullptr;
    // 0 unknown (an adapter is given), 2 reference, 5 WARP.
    std::uint32_t driver_type = 0;
    inline_list<std::uint32_t, 8> feature_levels;
    std::uint32_t creation_flags = 0;
    logging::logger* logger;
    bool multi_gpu = false;
    bool use_device1 = false;
};

class dx_device : public device {
public:
    // Throws function_error ("D3D11CreateDevice" when the device cannot be made).
    dx_device(globals& registry, dx_device_creation_parameters& parameters);
    ~dx_device() override;

    void submit_executed() override {}
    void submit_and_wait() override {}
    graphics::feature_level* feature_level() override { return m_feature_level.get(); }
    device_context* immediate_context() override;
    std::unique_ptr<device_context> create_device_context() override;
    graphics::resource_factory* resource_factory() override;
    native_sampler create_sampler(const sampler_desc& desc) override;
    void destroy_sampler(native_sampler sampler) override;
    native_viewport create_viewport(const viewport& desc) override;
    void destroy_viewport(native_viewport native) override;
    std::unique_ptr<blend_state> create_blend_state(const blend_desc& desc) override;
    std::unique_ptr<rasterizer_state> create_rasterizer_state(const rasterizer_desc& desc) override;
    std::unique_ptr<depth_stencil_state> create_depth_stencil_state(
        const depth_stencil_desc& desc) override;
    native_depth_stencil_view create_depth_stencil_view(
        const native_resource& resource, const depth_stencil_view_desc* desc) override;
    native_render_target_view create_render_target_view(
        const native_resource& resource, const render_target_view_desc* desc) override;
    native_shader_resource_view create_shader_resource_view(
        const native_resource& resource, const shader_resource_view_desc* desc) override;
    // `options` is the shader's display name in messages.
    native_pixel_shader create_pixel_shader(const std::string& source,
                                            const std::string& entry_point,
                                            const std::string& options,
                                            compilation_warning_mode mode) override;
    native_vertex_shader create_vertex_shader(const std::string& source,
                                              const std::string& entry_point,
                                              const std::string& options,
                                              compilation_warning_mode mode) override;
    // The collection is not read on this back-end; a null pixel shader is allowed.
    native_shading_program create_shading_program(
        native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
        const shader_input_source_collection& inputs, const input_layout_desc& layout,
        bool colour_target, bool depth_buffer, bool alpha_blend) override;
    void destroy_shader(native_shader shader) override;
    void destroy_shading_program(native_shading_program program) override;
    // The vertex stage's input description.
    const void* vertex_input_info(native_shading_program program) override;
    native_buffer create_buffer(const buffer_desc& desc, const subresource_data* initial) override;
    // Default buffers take UpdateSubresource; dynamic vertex and index buffers, which the
    // runtime refuses it for, are written through a no-overwrite map.
    void update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size,
                       const void* data) override;
    // A description with depth above 1 gives a null texture: there are no volume textures.
    native_texture create_texture(const texture_desc& desc,
                                  const subresource_data* initial) override;
    void destroy_buffer(native_buffer buffer) override;
    void destroy_texture(native_texture texture) override;
    void destroy_view(native_view view) override;
    void next_gpu() override;
    native_parameter_binding_table create_parameter_binding_table(
        std::uint32_t entry_count, std::uint32_t kind, native_shading_program program) override;
    void destroy_parameter_binding_table(native_parameter_binding_table table) override;
    void bind_parameters_native(native_parameter_binding_table table,
                                shader_input_source_list inputs, native_shading_program program,
                                int entry) override;
    resource_memory_statistics& memory_statistics() override { return *m_statistics; }

    // What the swap chain is made for.
    win32::IUnknown* native_device() const { return m_native.get(); }
    win32::ID3D11Device* native() const { return m_native.get(); }
    win32::ID3D11DeviceContext* native_immediate_context() const { return m_context.get(); }
    dx_device_context& immediate() { return *m_immediate; }
    dx_shader_compiler& shader_compiler() { return *m_compiler; }
    bool uses_device1() const { return m_use_device1; }

private:
    void create_native(const dx_device_creation_parameters& parameters);
    void attach_messages();
    tools::multi_gpu_info* multi_gpu();
    std::unique_ptr<shader_reflection> reflect(native_shader shader);

    globals* m_registry;
    logging::logger* m_logger;
    win32::com_ptr<win32::ID3D11Device> m_native;
    win32::com_ptr<win32::ID3D11Device1> m_native1;
    win32::com_ptr<win32::ID3D11DeviceContext> m_context;
    win32::com_ptr<win32::ID3D11DeviceContext1> m_context1;
    bool m_use_device1 = false;
    win32::DWORD m_message_cookie = 0;
    std::unique_ptr<dx_feature_level> m_feature_level;
    std::unique_ptr<resource_memory_statistics> m_statistics;
    std::unique_ptr<dx_device_context> m_immediate;
    std::unique_ptr<dx_resource_factory> m_factory;
    std::shared_ptr<dx_shader_compiler> m_compiler;
    tools::multi_gpu_info* m_multi_gpu = nullptr;
};

} // namespace vyre::graphics::dx
