/*
 * Builds descriptor tables of three consecutive slots and reuses a table when the same set is
 * asked for again. Both lookups fill a key, search a map and, on a miss, allocate slots, write the
 * descriptors and store the start slot. The shader-resource path returns a slot index, which is
 * good until rewind(); the sampler path returns a GPU handle.
 */
#include "engine/graphics/dx12/descriptor_tables.h"

#include <cstring>

namespace vyre::graphics::dx12 {

bool shader_resource_set::operator<(const shader_resource_set& other) const {
    // The order has no meaning beyond giving std::map a consistent key order; equal bytes mean the
    // same table.
    return std::memcmp(records.data(), other.records.data(), sizeof records) < 0;
}

bool sampler_set::operator<(const sampler_set& other) const {
    // The mask tells an empty register from a sampler whose description is all zero bytes.
    // Registers 0 and 2 filled give 1 | 4 = 5.
    if (present != other.present) return present < other.present;
    return std::memcmp(samplers.data(), other.samplers.data(), sizeof samplers) < 0;
}

descriptor_tables::descriptor_tables(win32::ID3D12Device* device, descriptor_heap& shader_resources,
                                     descriptor_heap& samplers)
    : m_device(device), m_shader_resources(&shader_resources), m_samplers(&samplers) {}

std::uint32_t descriptor_tables::shader_resource_table(const std::array<const dx12_view*, table_registers>& views) {
    shader_resource_set key;
    // Empty registers must hold the same bytes in every key, padding included, or memcmp would
    // miss a match.
    std::memset(static_cast<void*>(key.records.data()), 0, sizeof key.records);
    for (std::size_t k = 0; k < table_registers; ++k) {
        if (views[k] != nullptr) key.records[k] = views[k]->record;
    }
    const auto found = m_shader_resource_tables.find(key);
    if (found != m_shader_resource_tables.end()) return found->second;
    const std::uint32_t start = m_shader_resources->allocate(table_registers);
    for (std::size_t k = 0; k < table_registers; ++k) {
        const dx12_view* view = views[k];
        if (view == nullptr) continue;
        // A null description asks Direct3D for the resource's default view.
        m_device->CreateShaderResourceView(view->resource->data.get(), view->record.has_desc ? &view->record.desc : nullptr,
                                           m_shader_resources->cpu(start + static_cast<std::uint32_t>(k)));
    }
    m_shader_resource_tables.emplace(key, start);
    return start;
}

win32::D3D12_GPU_DESCRIPTOR_HANDLE descriptor_tables::sampler_table(
    const std::array<const dx12_sampler*, table_registers>& samplers) {
    sampler_set key;
    std::memset(static_cast<void*>(key.samplers.data()), 0, sizeof key.samplers);
    for (std::size_t k = 0; k < table_registers; ++k) {
        if (samplers[k] == nullptr) continue;
        key.samplers[k] = samplers[k]->desc;
        key.present |= 1u << k;
    }
    auto found = m_sampler_tables.find(key);
    if (found == m_sampler_tables.end()) {
        const std::uint32_t start = m_samplers->allocate(table_registers);
        for (std::size_t k = 0; k < table_registers; ++k) {
            if (samplers[k] != nullptr) m_device->CreateSampler(&samplers[k]->desc, m_samplers->cpu(start + static_cast<std::uint32_t>(k)));
        }
        found = m_sampler_tables.emplace(key, start).first;
    }
    return m_samplers->gpu(found->second);
}

void descriptor_tables::rewind() {
    m_shader_resources->rewind();
    // The cached starts point at slots about to be written again, so they must go with the
    // counter. The GPU must be done with the old tables before those slots are overwritten; the
    // new generation lets holders notice theirs is stale.
    m_shader_resource_tables.clear();
    ++m_generation;
}

} // namespace vyre::graphics::dx12
