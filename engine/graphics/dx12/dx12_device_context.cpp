#include "engine/graphics/dx12/dx12_device_context.h"

#include "engine/graphics/dx12/dx12_conversions.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_parameter_binding.h"
#include "engine/graphics/dx12/dx12_pipeline.h"
#include "engine/graphics/dx12/dx12_resources.h"
#include "engine/graphics/dx12/native_utility.h"
#include "engine/graphics/viewport.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "dx12_device_context";
constexpr win32::UINT64 no_b1 = ~win32::UINT64{0};

template <typename T, typename Handle>
T* native(Handle handle) {
    return static_cast<T*>(handle.pointer);
}

} // namespace

dx12_device_context::dx12_device_context(dx12_device& owner, int pair_count, bool is_deferred)
    : device_context(owner, is_deferred), m_device(&owner) {
    m_lists.initialize(owner.native(), static_cast<std::uint64_t>(pair_count));
}

dx12_device_context::~dx12_device_context() {
    if (m_device->native() != nullptr) wait_for_command_queue(m_device->native(), m_device->command_queue());
}

win32::ID3D12GraphicsCommandList* dx12_device_context::list() {
    if (m_command_list == nullptr) VYRE_DX12_FAIL("The context records no command list: begin_command_list first");
    return m_command_list;
}

void dx12_device_context::reset_caches() {
    m_bound_table = nullptr;
    m_last_index = -1;
    m_last_b1 = no_b1;
    m_last_vertex_address = 0;
    m_last_index_address = 0;
}

void dx12_device_context::set_descriptor_heaps() {
    win32::ID3D12DescriptorHeap* heaps[] = {m_device->sampler_heap().native(), m_device->online_heap().native()};
    m_command_list->SetDescriptorHeaps(2, heaps);
}

void dx12_device_context::transition(dx12_resource& resource, win32::D3D12_RESOURCE_STATES state) {
    if (resource.current_usage != state) transition_resource(list(), resource, state);
}

void dx12_device_context::clear_state() {
    state.reset_state();
    reset_caches();
    // Between lists there is nothing to clear: the next list starts in the cleared state.
    if (m_command_list == nullptr) return;
    m_command_list->ClearState(nullptr);
    set_descriptor_heaps();
}

void dx12_device_context::clear_render_target_view(native_render_target_view view, const float colour[4]) {
    dx12_view& target = *native<dx12_view>(view);
    transition(*target.resource, win32::D3D12_RESOURCE_STATE_RENDER_TARGET);
    list()->ClearRenderTargetView(target.handle, colour, 0, nullptr);
}

void dx12_device_context::clear_depth_stencil_view(native_depth_stencil_view view, std::uint32_t flags, float depth,
                                                   std::uint8_t stencil) {
    dx12_view& target = *native<dx12_view>(view);
    transition(*target.resource, win32::D3D12_RESOURCE_STATE_DEPTH_WRITE);
    list()->ClearDepthStencilView(target.handle, flags, depth, stencil, 0, nullptr);
}

mapped_subresource dx12_device_context::map(native_resource resource, int, map_type, std::uint32_t, int, int offset) {
    dx12_resource* res = native<dx12_resource>(resource);
    void* data = nullptr;
    VYRE_DX12_CHECK(res->data->Map(0, nullptr, &data), "res->data->Map(0, nullptr, &data)");
    return {static_cast<std::byte*>(data) + offset, 0, 0};
}

void dx12_device_context::unmap(native_resource resource, int) { native<dx12_resource>(resource)->data->Unmap(0, nullptr); }

void dx12_device_context::begin_command_list() {
    reset_caches();
    m_command_list = m_lists.wait_for_command_list();
    set_descriptor_heaps();
}

void dx12_device_context::finish_command_list() {
    VYRE_DX12_CHECK(list()->Close(), "m_command_list->Close()");
}

void dx12_device_context::execute_command_list() {
    list();
    m_device->hand_over(m_lists.hand_over());
    m_command_list = nullptr;
}

void dx12_device_context::transition_for_binding(native_resource resource, std::uint32_t bind_flags) {
    transition(*native<dx12_resource>(resource), state_for_binding(bind_flags));
}

void dx12_device_context::transition_to_common(native_resource resource) {
    transition(*native<dx12_resource>(resource), win32::D3D12_RESOURCE_STATE_COMMON);
}

void dx12_device_context::set_viewport(native_viewport handle) {
    const viewport& area = *native<const viewport>(handle);
    const win32::D3D12_VIEWPORT native_viewport{area.x, area.y, area.width, area.height, area.min_depth, area.max_depth};
    list()->RSSetViewports(1, &native_viewport);
    const win32::D3D12_RECT scissor = scissor_of(area);
    list()->RSSetScissorRects(1, &scissor);
}

void dx12_device_context::bind_program_parameters(native_parameter_binding_table handle, int index) {
    const dx12_binding_table& table = *native<const dx12_binding_table>(handle);
    if (table.generation() != m_device->tables().generation()) {
        VYRE_DX12_FAIL("Parameter binding table bound before the last reset_memory: its descriptors were rewound");
    }
    const binding_entry& entry = table.entry(index);
    win32::ID3D12GraphicsCommandList* commands = list();
    if (&table != m_bound_table) {
        m_bound_table = &table;
        commands->SetGraphicsRootSignature(table.root_signature());
        // Another root signature drops every root argument: nothing set before counts.
        m_last_index = -1;
        m_last_b1 = no_b1;
        if (table.sampler_table().ptr != 0) commands->SetGraphicsRootDescriptorTable(root_parameter::samplers, table.sampler_table());
    }
    if (entry.b1 != m_last_b1) {
        commands->SetGraphicsRootConstantBufferView(root_parameter::b1, entry.b1);
        m_last_b1 = entry.b1;
    }
    commands->SetGraphicsRootConstantBufferView(root_parameter::b0, entry.b0);
    // Right after the same table's previous entry, b2 is already the one this entry needs.
    if (index != m_last_index + 1 || !entry.contiguous) {
        commands->SetGraphicsRootConstantBufferView(root_parameter::b2, entry.b2);
    }
    if (table.has_shader_resources()) {
        commands->SetGraphicsRootDescriptorTable(root_parameter::textures, table.shader_resource_table(index));
    }
    m_last_index = index;
}

void dx12_device_context::apply_pipeline_state() {
    win32::ID3D12GraphicsCommandList* commands = list();
    const auto* program = native<const dx12_program>(state.program);
    if (program == nullptr) VYRE_DX12_FAIL("apply_pipeline_state without a shading program");
    commands->SetPipelineState(program->pipeline_state.get());
    commands->IASetPrimitiveTopology(state.primitive_topology);
    commands->OMSetBlendFactor(state.blend_factor.data());
    commands->OMSetStencilRef(state.stencil_reference);
    win32::D3D12_CPU_DESCRIPTOR_HANDLE targets[max_render_targets];
    win32::UINT count = 0;
    for (const native_render_target_view view : state.render_targets) {
        if (view) targets[count++] = native<const dx12_view>(view)->handle;
    }
    const dx12_view* depth = native<const dx12_view>(state.depth_stencil_view);
    commands->OMSetRenderTargets(count, targets, win32::FALSE, depth != nullptr ? &depth->handle : nullptr);
    apply_buffers();
    m_bound_table = nullptr;
    m_last_index = -1;
}

void dx12_device_context::apply_buffers() {
    win32::ID3D12GraphicsCommandList* commands = list();
    for (std::size_t i = 0; i < state.vertex_buffers.size(); ++i) {
        const dx12_resource* buffer = native<const dx12_resource>(state.vertex_buffers[i]);
        if (buffer == nullptr || buffer->gpu_address == m_last_vertex_address) continue;
        const win32::UINT stride = i < state.vertex_strides.size() ? state.vertex_strides[i] : 0;
        const win32::D3D12_VERTEX_BUFFER_VIEW view{buffer->gpu_address, static_cast<win32::UINT>(buffer->size), stride};
        commands->IASetVertexBuffers(static_cast<win32::UINT>(i), 1, &view);
        m_last_vertex_address = buffer->gpu_address;
    }
    const dx12_resource* indices = native<const dx12_resource>(state.index_buffer);
    if (indices == nullptr) return;
    const win32::D3D12_INDEX_BUFFER_VIEW view =
        index_buffer_view(indices->gpu_address, indices->size, state.index_offset, state.index_format);
    if (view.BufferLocation == m_last_index_address) return;
    commands->IASetIndexBuffer(&view);
    m_last_index_address = view.BufferLocation;
}

void dx12_device_context::draw(std::uint32_t vertex_count, std::uint32_t start_vertex) {
    list()->DrawInstanced(vertex_count, 1, start_vertex, 0);
}

void dx12_device_context::draw_indexed(std::uint32_t index_count, std::uint32_t start_index, int base_vertex) {
    list()->DrawIndexedInstanced(index_count, 1, start_index, base_vertex, 0);
}

} // namespace vyre::graphics::dx12
