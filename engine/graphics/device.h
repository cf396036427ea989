#pragma once
// The device: creates and destroys every GPU object and owns the parameter-binding
// machinery. Registered in the globals as vyre::graphics::device and under its back-end
// type. The slot order below is the order back-ends keep. Failures throw errors derived
// from graphics_exception.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/graphics/native_handles.h"
#include "engine/graphics/resource_descs.h"
#include "engine/graphics/state_descs.h"
#include "engine/graphics/viewport.h"

namespace vyre::graphics {

class blend_state;
class depth_stencil_state;
class device_context;
class feature_level;
class rasterizer_state;
class resource_factory;
class resource_memory_statistics;
class shader_input_source_collection;
struct depth_stencil_view_desc;
struct input_layout_desc;
struct render_target_view_desc;
struct shader_resource_view_desc;

// The collections a program's inputs are looked up in, first match wins.
using shader_input_source_list = std::span<const shader_input_source_collection* const>;

class device {
public:
    device() = default;
    virtual ~device();
    device(const device&) = delete;
    device& operator=(const device&) = delete;

    // Vulkan returns the framebuffer of the pair, made once and cached.
    virtual native_framebuffer get_framebuffer(native_render_target_view render_target,
                                               native_depth_stencil_view depth_stencil);
    // Submits the command lists executed on the immediate context since the last call.
    virtual void submit_executed() = 0;
    virtual void submit_and_wait() = 0;
    virtual graphics::feature_level* feature_level() = 0;
    virtual device_context* immediate_context() = 0;
    virtual std::unique_ptr<device_context> create_device_context() = 0;
    virtual graphics::resource_factory* resource_factory() = 0;
    virtual native_sampler create_sampler(const sampler_desc& desc) = 0;
    virtual void destroy_sampler(native_sampler sampler) = 0;
    virtual native_viewport create_viewport(const viewport& desc) = 0;
    virtual void destroy_viewport(native_viewport native) = 0;
    // The three may return null where the state is part of the program.
    virtual std::unique_ptr<blend_state> create_blend_state(const blend_desc& desc) = 0;
    virtual std::unique_ptr<rasterizer_state> create_rasterizer_state(
        const rasterizer_desc& desc) = 0;
    virtual std::unique_ptr<depth_stencil_state> create_depth_stencil_state(
        const depth_stencil_desc& desc) = 0;
    // A null description means the default view of the whole resource.
    virtual native_depth_stencil_view create_depth_stencil_view(
        const native_resource& resource, const depth_stencil_view_desc* desc) = 0;
    virtual native_render_target_view create_render_target_view(
        const native_resource& resource, const render_target_view_desc* desc) = 0;
    virtual native_shader_resource_view create_shader_resource_view(
        const native_resource& resource, const shader_resource_view_desc* desc) = 0;
    virtual native_pixel_shader create_pixel_shader(const std::string& source,
                                                    const std::string& entry_point,
                                                    const std::string& options,
                                                    compilation_warning_mode mode) = 0;
    virtual native_vertex_shader create_vertex_shader(const std::string& source,
                                                      const std::string& entry_point,
                                                      const std::string& options,
                                                      compilation_warning_mode mode) = 0;
    virtual native_shading_program create_shading_program(
        native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
        const shader_input_source_collection& inputs, const input_layout_desc& layout,
        bool colour_target, bool depth_buffer, bool alpha_blend) = 0;
    virtual void destroy_shader(native_shader shader) = 0;
    virtual void destroy_shading_program(native_shading_program program) = 0;
    // Nothing in the system calls it.
    virtual const void* vertex_input_info(native_shading_program program) = 0;
    virtual native_buffer create_buffer(const buffer_desc& desc,
                                        const subresource_data* initial) = 0;
    // Writes bytes [offset, offset + size) of the buffer.
    virtual void update_buffer(native_buffer buffer, std::uint32_t offset, std::uint32_t size,
                               const void* data) = 0;
    // One subresource_data per mip level and array slice when initial data is given.
    virtual native_texture create_texture(const texture_desc& desc,
                                          const subresource_data* initial) = 0;
    virtual void destroy_buffer(native_buffer buffer) = 0;
    virtual void destroy_texture(native_texture texture) = 0;
    virtual void destroy_view(native_view view) = 0;
    // Advances the registered multi-GPU state after a present; only Direct3D 11 does.
    virtual void next_gpu();
    // One per ring slot; (entry count, table kind, program) come from the ring unchanged.
    virtual native_parameter_binding_table create_parameter_binding_table(
        std::uint32_t entry_count, std::uint32_t kind, native_shading_program program) = 0;
    virtual void destroy_parameter_binding_table(native_parameter_binding_table table) = 0;
    virtual void begin_parameter_binding(native_parameter_binding_table table);
    virtual void end_parameter_binding(native_parameter_binding_table table);
    virtual void bind_parameters(native_parameter_binding_table table,
                                 shader_input_source_list inputs,
                                 native_shading_program program, int entry);
    // Records into the table entry what the program's reflection asks for, found by name
    // in the listed collections in list order.
    virtual void bind_parameters_native(native_parameter_binding_table table,
                                        shader_input_source_list inputs,
                                        native_shading_program program, int entry);
    virtual resource_memory_statistics& memory_statistics() = 0;
};

} // namespace vyre::graphics
