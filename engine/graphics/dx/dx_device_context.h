#pragma once
// The Direct3D 11 device context: the immediate one, made with the device, or a deferred
// one recording a command list on a render thread. Applying the state block re-issues only
// the native state its shadow finds changed.
#include <cstdint>

#include "engine/graphics/device_context.h"
#include "engine/graphics/dx/dx_state_shadow.h"
#include "platform/d3d11/d3d11_api.h"

namespace vyre::graphics::dx {

class dx_device;

class dx_device_context : public device_context {
public:
    // Keeps its own reference to `native`, and to its 11.1 form when the device has one.
    dx_device_context(dx_device& owner, win32::ID3D11DeviceContext* native, bool multi_gpu,
                      bool is_deferred);
    ~dx_device_context() override;

    void clear_state() override;
    void clear_render_target_view(native_render_target_view view, const float colour[4]) override;
    void clear_depth_stencil_view(native_depth_stencil_view view, std::uint32_t flags,
                                  float depth, std::uint8_t stencil) override;
    mapped_subresource map(native_resource resource, int subresource, map_type type,
                           std::uint32_t flags, int size, int offset) override;
    void unmap(native_resource resource, int subresource) override;
    void begin_command_list() override {}
    // Deferred contexts only: executes the finished list on the immediate context.
    void execute_command_list() override;
    // Deferred contexts only.
    void finish_command_list() override;
    void transition_for_binding(native_resource, std::uint32_t) override {}
    void transition_to_common(native_resource) override {}
    void set_viewport(native_viewport viewport) override;
    void bind_program_parameters(native_parameter_binding_table table, int entry) override;
    void apply_pipeline_state() override;
    void apply_buffers() override;
    void draw(std::uint32_t vertex_count, std::uint32_t start_vertex) override;
    void draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                      int base_vertex) override;
    bool discard_view(native_view view) override;
    void unbind_pixel_shader_resources() override;

    win32::ID3D11DeviceContext* native() const { return m_native.get(); }
    // The native state was reset behind the shadow's back (a list executed or finished).
    void forget_native_state() { m_shadow.reset(); }

private:
    void issue_vertex_buffers();
    void bind_constant_buffers(bool pixel, const struct dx_stage_record& record);

    dx_device* m_device;
    win32::com_ptr<win32::ID3D11DeviceContext> m_native;
    win32::com_ptr<win32::ID3D11DeviceContext1> m_native1;
    dx_state_shadow m_shadow;
    win32::com_ptr<win32::ID3D11CommandList> m_list;
    bool m_multi_gpu;
};

} // namespace vyre::graphics::dx
