#pragma once
// The device's shared descriptor tables. Shader-resource tables are cached by the views
// they hold, so bindings with the same textures share one table, until a stage change
// rewinds the shader-visible heap. Sampler tables are cached for the device's life by the
// samplers they hold, each distinct set written once: the sampler heap is small and never
// rewound, since tables that outlive a stage still point into it. Slot k of a table holds
// register k; a register without input stays unwritten.
#include <array>
#include <cstdint>
#include <map>

#include "engine/graphics/dx12/descriptor_heap.h"
#include "engine/graphics/dx12/dx12_resources.h"

namespace vyre::graphics::dx12 {

inline constexpr std::size_t table_registers = 3;

struct shader_resource_set {
    std::array<shader_resource_record, table_registers> records{};
    bool operator<(const shader_resource_set& other) const;
};

struct sampler_set {
    std::array<win32::D3D12_SAMPLER_DESC, table_registers> samplers{};
    std::uint32_t present = 0;  // bit per register
    bool operator<(const sampler_set& other) const;
};

class descriptor_tables {
public:
    descriptor_tables(win32::ID3D12Device* device, descriptor_heap& shader_resources, descriptor_heap& samplers);

    // The first slot of the set's table in the shader-resource heap.
    std::uint32_t shader_resource_table(const std::array<const dx12_view*, table_registers>& views);
    win32::D3D12_GPU_DESCRIPTOR_HANDLE sampler_table(const std::array<const dx12_sampler*, table_registers>& samplers);
    // The stage change: shader-resource tables are gone, and tables bound before are stale.
    void rewind();
    std::uint64_t generation() const { return m_generation; }
    const descriptor_heap& shader_resource_heap() const { return *m_shader_resources; }
    std::size_t shader_resource_tables() const { return m_shader_resource_tables.size(); }
    std::size_t sampler_tables() const { return m_sampler_tables.size(); }

private:
    win32::ID3D12Device* m_device;
    descriptor_heap* m_shader_resources;
    descriptor_heap* m_samplers;
    std::map<shader_resource_set, std::uint32_t> m_shader_resource_tables;
    std::map<sampler_set, std::uint32_t> m_sampler_tables;
    std::uint64_t m_generation = 1;
};

} // namespace vyre::graphics::dx12
