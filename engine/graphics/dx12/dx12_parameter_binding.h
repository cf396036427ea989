#pragma once
// A parameter-binding table of one ring slot: per entry the root constant-buffer addresses
// (b0, b2 and b1) and the first slot of its shader-resource table, filled on the main thread
// from index 0 up, closed by end_parameter_binding and replayed by any context.
#include <cstdint>
#include <vector>

#include "engine/graphics/device.h"
#include "engine/graphics/dx12/descriptor_tables.h"
#include "platform/d3d12/d3d12_api.h"

namespace vyre::graphics::dx12 {

struct dx12_program;

struct binding_entry {
    win32::D3D12_GPU_VIRTUAL_ADDRESS b0 = 0;
    win32::D3D12_GPU_VIRTUAL_ADDRESS b2 = 0;
    win32::D3D12_GPU_VIRTUAL_ADDRESS b1 = 0;
    std::uint32_t shader_resource_start = 0;
    bool contiguous = false;  // b0 one stride past the previous entry's, b2 the same
};

class dx12_binding_table {
public:
    explicit dx12_binding_table(std::uint32_t entry_count) : m_capacity(entry_count) {}

    // Index 0 starts the table afresh: the program's root signature, the sampler table and
    // the generation of the device's tables. Throws dx12_error for an index past the count.
    void bind(descriptor_tables& tables, shader_input_source_list inputs, const dx12_program& program, int index);
    // Marks the runs of entries whose b0 advances by the first two entries' stride.
    void end();

    // Throws dx12_error for an index never bound.
    const binding_entry& entry(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) unbound(index);
        return m_entries[static_cast<std::size_t>(index)];
    }
    bool has_shader_resources() const { return m_shader_resources; }
    win32::ID3D12RootSignature* root_signature() const { return m_root_signature; }
    win32::D3D12_GPU_DESCRIPTOR_HANDLE sampler_table() const { return m_sampler_table; }
    win32::D3D12_GPU_DESCRIPTOR_HANDLE shader_resource_table(int index) const {
        return {m_heap_start.ptr + win32::UINT64{entry(index).shader_resource_start} * m_increment};
    }
    std::int64_t stride() const { return m_stride; }
    std::uint64_t generation() const { return m_generation; }
    std::size_t size() const { return m_entries.size(); }

private:
    [[noreturn]] static void unbound(int index);

    std::uint32_t m_capacity;
    std::vector<binding_entry> m_entries;
    win32::ID3D12RootSignature* m_root_signature = nullptr;
    win32::D3D12_GPU_DESCRIPTOR_HANDLE m_sampler_table{0};
    win32::D3D12_GPU_DESCRIPTOR_HANDLE m_heap_start{0};
    std::uint32_t m_increment = 0;
    bool m_shader_resources = false;
    std::int64_t m_stride = 0;
    std::uint64_t m_generation = 0;
};

} // namespace vyre::graphics::dx12
