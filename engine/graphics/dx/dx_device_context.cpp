/*
 * Turns the engine's requested rendering state into Direct3D 11 calls on one immediate or deferred
 * context. Pipeline settings gather in the inherited state, and apply_pipeline_state compares them
 * with m_shadow, the record of what the native context was last given, to issue the groups that
 * differ. Shader parameters and the viewport bypass that comparison and go straight to the
 * context. The draw calls apply nothing themselves, so all of this must be issued before them. On
 * a deferred context, finish_command_list closes the recorded calls into m_list and
 * execute_command_list plays that list on the device's immediate context.
 */
#include "engine/graphics/dx/dx_device_context.h"

#include <array>

#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_input_layout.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/dx/dx_parameter_binding.h"
#include "engine/graphics/pixel_format.h"

namespace vyre::graphics::dx {
namespace {

using namespace win32;

// The cast is unchecked, so the state object must be one of this back-end's own. Null passes
// through and selects Direct3D's default rasterizer state.
ID3D11RasterizerState* rasterizer_of(rasterizer_state* state) {
    return state != nullptr ? static_cast<dx_rasterizer_state*>(state)->native.get() : nullptr;
}
ID3D11DepthStencilState* depth_stencil_state_of(depth_stencil_state* state) {
    return state != nullptr ? static_cast<dx_depth_stencil_state*>(state)->native.get() : nullptr;
}
ID3D11BlendState* blend_of(blend_state* state) {
    return state != nullptr ? static_cast<dx_blend_state*>(state)->native.get() : nullptr;
}
ID3D11InputLayout* layout_of(input_layout* layout) {
    return layout != nullptr ? static_cast<dx_input_layout*>(layout)->native() : nullptr;
}

// The result has the stages' common base type; the caller casts it to the shader type that belongs
// to the slot. Without a program it is null, which unbinds the stage.
ID3D11DeviceChild* stage_shader(native_shading_program program, std::size_t slot) {
    const dx_program* record = program_of(program);
    return record != nullptr ? record->stages[slot].shader : nullptr;
}

} // namespace

// The 11.1 interface is queried from m_native, which must therefore be initialised first. A null
// m_native1 means the runtime has no 11.1 context, and discard_view branches on that.
dx_device_context::dx_device_context(dx_device& owner, ID3D11DeviceContext* native, bool multi_gpu,
                                     bool is_deferred)
    : device_context(owner, is_deferred),
      m_device(&owner),
      m_native(native),
      m_native1(m_native.as<ID3D11DeviceContext1>()),
      m_multi_gpu(multi_gpu) {}

// ClearState releases the references held by the pipeline bindings; the flush then lets the
// runtime carry out destruction it had deferred.
dx_device_context::~dx_device_context() {
    m_native->ClearState();
    m_native->Flush();
}

// The requested state, the shadow and the native context go back to defaults together. If the
// shadow kept its old values, a later comparison could find a setting unchanged and skip it
// although the native context had lost it.
void dx_device_context::clear_state() {
    state.reset_state();
    m_shadow.reset();
    m_native->ClearState();
}

void dx_device_context::clear_render_target_view(native_render_target_view view,
                                                 const float colour[4]) {
    m_native->ClearRenderTargetView(render_target_of(view), colour);
}

// The flags reach Direct3D unchanged, so they must use its values: 1 clears depth, 2 clears
// stencil and 3 clears both.
void dx_device_context::clear_depth_stencil_view(native_depth_stencil_view view,
                                                 std::uint32_t flags, float depth,
                                                 std::uint8_t stencil) {
    m_native->ClearDepthStencilView(depth_stencil_of(view), flags, depth, stencil);
}

// The whole subresource is mapped and the offset, in bytes, merely moves the returned pointer: an
// offset of 256 gives pData + 256 with both pitches unchanged. The cast requires map_type to share
// its numbering with D3D11_MAP.
mapped_subresource dx_device_context::map(native_resource resource, int subresource, map_type type,
                                          std::uint32_t flags, int, int offset) {
    D3D11_MAPPED_SUBRESOURCE native{};
    VYRE_DX_CHECK_AS(m_native->Map(resource_of(resource), static_cast<UINT>(subresource),
                                   static_cast<D3D11_MAP>(type), flags, &native),
                     "m_native->Map( dx_ptr<ID3D11Resource>(resource.data()), subresource, "
                     "static_cast<D3D11_MAP>(type), flags, &native)");
    return {static_cast<unsigned char*>(native.pData) + offset, native.RowPitch, native.DepthPitch};
}

void dx_device_context::unmap(native_resource resource, int subresource) {
    m_native->Unmap(resource_of(resource), static_cast<UINT>(subresource));
}

// Does nothing on the immediate context or when no finished list is waiting. A list is played
// once, then released.
void dx_device_context::execute_command_list() {
    if (!deferred || !m_list) return;
    dx_device_context& immediate = m_device->immediate();
    immediate.native()->ExecuteCommandList(m_list.get(), FALSE);
    m_list.reset();
    // Executing resets the immediate native state.
    immediate.forget_native_state();
}

void dx_device_context::finish_command_list() {
    if (!deferred) return;
    m_list.reset();
    // FALSE means the deferred context does not keep its state, so the shadow is reset below to
    // match. The requested state survives, and the next apply_pipeline_state can issue it again;
    // the viewport is not part of that and has to be set again.
    VYRE_DX_CHECK(m_native->FinishCommandList(FALSE, m_list.receive()));
    m_shadow.reset();
}

void dx_device_context::set_viewport(native_viewport viewport) {
    m_native->RSSetViewports(1, static_cast<const D3D11_VIEWPORT*>(viewport.pointer));
}

void dx_device_context::bind_constant_buffers(bool pixel, const dx_stage_record& record) {
    const UINT count = record.buffer_count;
    // With no buffers, the stage keeps whatever was bound before.
    if (count == 0) return;
    const auto plain = pixel ? &ID3D11DeviceContext::PSSetConstantBuffers
                             : &ID3D11DeviceContext::VSSetConstantBuffers;
    // Without offset support the buffers are bound whole, and the record's first constants and
    // counts go unused.
    if (!m_device->feature_level()->supports_constant_buffer_offsets()) {
        (m_native.get()->*plain)(0, count, record.buffers.data());
        return;
    }
    // Emulated command lists keep a buffer's old window when the same buffer is bound
    // again: binding null first makes the new window count.
    if (deferred && !m_device->feature_level()->supports_command_lists()) {
        ID3D11Buffer* none[] = {nullptr};
        (m_native.get()->*plain)(0, 1, none);
        if (count > 1) (m_native.get()->*plain)(count - 1, 1, none);
    }
    // Windows are measured in constants of 16 bytes, and Direct3D wants the first constant to be a
    // multiple of 16: a first constant of 32 starts at byte 512. m_native1 is used unchecked here,
    // so offset support must imply an 11.1 context.
    const auto windows = pixel ? &ID3D11DeviceContext1::PSSetConstantBuffers1
                               : &ID3D11DeviceContext1::VSSetConstantBuffers1;
    (m_native1.get()->*windows)(0, count, record.buffers.data(), record.first_constants.data(),
                                record.constant_counts.data());
}

// The pixel stage receives views, samplers and constant buffers, the vertex stage constant buffers
// alone. An empty group is skipped, leaving earlier bindings in place.
void dx_device_context::bind_program_parameters(native_parameter_binding_table table, int entry) {
    dx_binding_table& bindings = *table_of(table);
    const dx_stage_record& pixel = bindings.pixel(entry);
    if (pixel.view_count > 0) {
        m_native->PSSetShaderResources(0, pixel.view_count, pixel.views.data());
        // unbind_pixel_shader_resources relies on this count to know how many slots to clear.
        m_shadow.note_pixel_views(pixel.view_count);
    }
    if (pixel.sampler_count > 0) m_native->PSSetSamplers(0, pixel.sampler_count, pixel.samplers.data());
    bind_constant_buffers(true, pixel);
    bind_constant_buffers(false, bindings.vertex(entry));
}

void dx_device_context::apply_pipeline_state() {
    ID3D11PixelShader* pixel =
        static_cast<ID3D11PixelShader*>(stage_shader(state.program, pixel_stage_slot));
    ID3D11VertexShader* vertex =
        static_cast<ID3D11VertexShader*>(stage_shader(state.program, vertex_stage_slot));
    // This must precede issue_vertex_buffers, which reads its streams from the shadow rather than
    // from state.
    const shadow_changes changed = m_shadow.compare(state, pixel, vertex);
    if (changed.rasterizer) m_native->RSSetState(rasterizer_of(state.rasterizer_state));
    if (changed.depth_stencil) {
        m_native->OMSetDepthStencilState(depth_stencil_state_of(state.depth_stencil_state),
                                         state.stencil_reference);
    }
    if (changed.blend) {
        // The blend factor and sample mask have no call of their own, so a change to either takes
        // effect only when changed.blend is set.
        m_native->OMSetBlendState(blend_of(state.blend_state), state.blend_factor.data(),
                                  state.sample_mask);
    }
    if (changed.render_targets) {
        std::array<ID3D11RenderTargetView*, max_render_targets> views{};
        for (std::size_t i = 0; i < state.render_targets.size(); ++i) {
            views[i] = render_target_of(state.render_targets[i]);
        }
        // This call replaces all bound targets, not just the slots passed: going from three
        // targets to one leaves slots 1 and 2 empty. A count of zero with a depth view gives a
        // depth-only pass.
        m_native->OMSetRenderTargets(static_cast<UINT>(state.render_targets.size()), views.data(),
                                     depth_stencil_of(state.depth_stencil_view));
    }
    if (changed.topology) m_native->IASetPrimitiveTopology(state.primitive_topology);
    if (changed.input_layout) m_native->IASetInputLayout(layout_of(state.input_layout));
    if (changed.pixel_shader) m_native->PSSetShader(pixel, nullptr, 0);
    if (changed.vertex_shader) m_native->VSSetShader(vertex, nullptr, 0);
    if (changed.vertex_buffers) issue_vertex_buffers();
    if (changed.index_buffer) {
        // Indices are always 16-bit, so one index reaches at most 65535; vertices further on need
        // the base_vertex of draw_indexed.
        m_native->IASetIndexBuffer(buffer_of(state.index_buffer), DXGI_FORMAT_R16_UINT, 0);
    }
}

// Every stream starts at byte 0 of its buffer, so drawing from further in depends on the start or
// base vertex.
void dx_device_context::issue_vertex_buffers() {
    std::array<ID3D11Buffer*, max_vertex_streams> buffers{};
    std::array<UINT, max_vertex_streams> strides{};
    const std::array<UINT, max_vertex_streams> offsets{};
    const UINT count = m_shadow.vertex_buffer_count();
    for (UINT i = 0; i < count; ++i) {
        buffers[i] = buffer_of(m_shadow.vertex_streams()[i].buffer);
        strides[i] = m_shadow.vertex_streams()[i].stride;
    }
    m_native->IASetVertexBuffers(0, count, buffers.data(), strides.data(), offsets.data());
}

// Binds the vertex and index buffers without testing for changes and leaves the other pipeline
// state alone. The comparison runs for its effect on the shadow, where issue_vertex_buffers finds
// the streams.
void dx_device_context::apply_buffers() {
    m_shadow.compare_buffers(state);
    issue_vertex_buffers();
    m_native->IASetIndexBuffer(buffer_of(state.index_buffer), DXGI_FORMAT_R16_UINT, 0);
}

void dx_device_context::draw(std::uint32_t vertex_count, std::uint32_t start_vertex) {
    m_native->Draw(vertex_count, start_vertex);
}

// base_vertex is added to each index after it is read: index 10 with a base of 70000 fetches
// vertex 70010.
void dx_device_context::draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                                     int base_vertex) {
    m_native->DrawIndexed(index_count, start_index, base_vertex);
}

// After a discard the view's old contents must be treated as undefined. The result is true on all
// paths, even when nothing was issued.
bool dx_device_context::discard_view(native_view view) {
    if (m_native1) {
        m_native1->DiscardView(view_of(view));
        return true;
    }
    // Clearing stands in for discarding only where a clear applies: render-target views.
    if (m_multi_gpu && view) {
        // The interface query doubles as a test of the view's kind: a depth-stencil or
        // shader-resource view yields null and is left untouched.
        com_ptr<ID3D11RenderTargetView> target = com_ptr<ID3D11View>(view_of(view)).as<ID3D11RenderTargetView>();
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (target) m_native->ClearRenderTargetView(target.get(), black);
    }
    return true;
}

// Direct3D 11 does not let a resource be shader input and output at once, so views still bound
// here can conflict with rendering to their textures. With three views noted, slots 0 to 2 are set
// to null; the count is then forgotten, so a repeated call issues nothing.
void dx_device_context::unbind_pixel_shader_resources() {
    const UINT count = m_shadow.bound_pixel_views();
    if (count == 0) return;
    std::array<ID3D11ShaderResourceView*, max_stage_views> none{};
    m_native->PSSetShaderResources(0, count, none.data());
    m_shadow.forget_pixel_views();
}

} // namespace vyre::graphics::dx
