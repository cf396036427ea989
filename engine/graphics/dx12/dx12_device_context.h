#pragma once
// A Direct3D 12 device context: it records into the lists of its own ring of
// allocator/list/fence pairs (20 for the immediate context, 5 for deferred ones) and hands
// each closed list to the device, whose submit_executed runs them. Each context is used by
// one thread at a time; begin_command_list may wait on that thread for the ring's oldest
// pair.
#include <cstdint>

#include "engine/graphics/device_context.h"
#include "engine/graphics/dx12/allocator_list_collection.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

class dx12_binding_table;
class dx12_device;
struct dx12_resource;

class dx12_device_context : public device_context {
public:
    dx12_device_context(dx12_device& owner, int pair_count, bool is_deferred);
    // Waits until the device's queue is idle, so no pair is released while in flight.
    ~dx12_device_context() override;

    void clear_state() override;
    void clear_render_target_view(native_render_target_view view, const float colour[4]) override;
    void clear_depth_stencil_view(native_depth_stencil_view view, std::uint32_t flags, float depth,
                                  std::uint8_t stencil) override;
    // Row and depth pitch 0 whatever the resource; only the offset is used.
    mapped_subresource map(native_resource resource, int subresource, map_type type, std::uint32_t flags, int size,
                           int offset) override;
    void unmap(native_resource resource, int subresource) override;
    void begin_command_list() override;
    void execute_command_list() override;
    void finish_command_list() override;
    void transition_for_binding(native_resource resource, std::uint32_t bind_flags) override;
    void transition_to_common(native_resource resource) override;
    void set_viewport(native_viewport viewport) override;
    void bind_program_parameters(native_parameter_binding_table table, int entry) override;
    void apply_pipeline_state() override;
    void apply_buffers() override;
    void draw(std::uint32_t vertex_count, std::uint32_t start_vertex) override;
    void draw_indexed(std::uint32_t index_count, std::uint32_t start_index, int base_vertex) override;

    // The list being recorded; null between execute_command_list and begin_command_list.
    win32::ID3D12GraphicsCommandList* command_list() const { return m_command_list; }
    const allocator_list_collection& pairs() const { return m_lists; }

private:
    win32::ID3D12GraphicsCommandList* list();
    void reset_caches();
    void set_descriptor_heaps();
    void transition(dx12_resource& resource, win32::D3D12_RESOURCE_STATES state);

    dx12_device* m_device;
    win32::ID3D12GraphicsCommandList* m_command_list = nullptr;
    // What is known to be set on the list: the table whose root signature and shared roots
    // were set, the binding index last set with its table, the last b1 (root 4), and the
    // last vertex and index buffer addresses.
    const dx12_binding_table* m_bound_table = nullptr;
    int m_last_index = -1;
    win32::UINT64 m_last_b1 = ~win32::UINT64{0};
    win32::UINT64 m_last_vertex_address = 0;
    win32::UINT64 m_last_index_address = 0;
    allocator_list_collection m_lists;
};

} // namespace vyre::graphics::dx12
