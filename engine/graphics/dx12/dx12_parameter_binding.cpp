/*
 * Resolves shader inputs into the raw addresses and descriptor positions that a command list later
 * replays. The helpers look up slots 0 to 2 in the input list, and bind stores what they find
 * under an index. Index 0 must come first, since it resets the table and fixes the root signature,
 * samplers and heap base that the later entries share; end then runs once the table is filled.
 */
#include "engine/graphics/dx12/dx12_parameter_binding.h"

#include "engine/core/format.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_pipeline.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "dx12_parameter_binding";

win32::D3D12_GPU_VIRTUAL_ADDRESS constant_address(shader_input_source_list inputs, std::int32_t slot) {
    const constant_buffer* source = find_constant_buffer(inputs, slot).value;
    if (source == nullptr || !source->native()) return 0;
    // The buffer and window are read now: a ring section names its slot's buffer only once
    // it was mapped in that slot.
    const auto* buffer = static_cast<const dx12_resource*>(source->native().pointer);
    // Rounds up to the 256-byte alignment Direct3D 12 demands of constant-buffer addresses: an
    // offset of 300 becomes 555 / 256 * 256 = 512, while 256 stays 256.
    const std::uint64_t offset = (std::uint64_t{source->offset()} + 255) / 256 * 256;
    return buffer->gpu_address + offset;
}

const dx12_sampler* sampler_of(shader_input_source_list inputs, std::int32_t slot) {
    const texture_and_sampler paired = find_texture_and_sampler(inputs, slot).value;
    // A sampler paired with the slot's texture wins over one bound alone; with neither, the result
    // is null.
    const sampler* found = paired ? paired.paired_sampler : find_sampler(inputs, slot).value;
    return found != nullptr ? static_cast<const dx12_sampler*>(found->native().pointer) : nullptr;
}

const dx12_view* view_of(shader_input_source_list inputs, std::int32_t slot) {
    const texture_and_sampler paired = find_texture_and_sampler(inputs, slot).value;
    return paired ? static_cast<const dx12_view*>(paired.view.pointer) : nullptr;
}

} // namespace

void dx12_binding_table::bind(descriptor_tables& tables, shader_input_source_list inputs, const dx12_program& program,
                              int index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_capacity) {
        VYRE_DX12_FAIL(format_message("Binding index %1% outside a table of %2% entries", index, m_capacity));
    }
    if (index == 0) {
        // A table filled again starts from nothing: its lists are rewound, not appended to.
        m_entries.clear();
        m_root_signature = program.root_signature.get();
        m_shader_resources = program.colour_target;
        m_generation = tables.generation();
        m_heap_start = tables.shader_resource_heap().gpu_start();
        m_increment = tables.shader_resource_heap().increment();
        m_sampler_table = {0};
        // Samplers are resolved once per table, so those given with index 0 serve all its entries;
        // a program without a colour target keeps the zero handle.
        if (program.colour_target) {
            m_sampler_table = tables.sampler_table({sampler_of(inputs, 0), sampler_of(inputs, 1), sampler_of(inputs, 2)});
        }
    }
    binding_entry entry;
    if (m_shader_resources) {
        entry.shader_resource_start = tables.shader_resource_table({view_of(inputs, 0), view_of(inputs, 1), view_of(inputs, 2)});
    }
    entry.b0 = constant_address(inputs, 0);
    entry.b1 = constant_address(inputs, 1);
    entry.b2 = constant_address(inputs, 2);
    if (m_entries.size() <= static_cast<std::size_t>(index)) m_entries.resize(static_cast<std::size_t>(index) + 1);
    m_entries[static_cast<std::size_t>(index)] = entry;
}

void dx12_binding_table::end() {
    if (m_entries.empty()) return;
    // The first entry has no predecessor to continue from. With b0 at 0x1000, 0x1100, 0x1200 and
    // 0x1400 and equal b2, the stride is 0x100: entries 1 and 2 are contiguous, entry 3 is not,
    // its step being 0x200.
    m_entries[0].contiguous = false;
    // Addresses are 64-bit: the stride is a signed 64-bit difference, compared in that type.
    m_stride = m_entries.size() >= 2 ? static_cast<std::int64_t>(m_entries[1].b0 - m_entries[0].b0) : 0;
    for (std::size_t k = 1; k < m_entries.size(); ++k) {
        const binding_entry& previous = m_entries[k - 1];
        binding_entry& current = m_entries[k];
        current.contiguous = m_entries.size() >= 2 &&
                             static_cast<std::int64_t>(current.b0 - previous.b0) == m_stride &&
                             current.b2 == previous.b2;
    }
}

void dx12_binding_table::unbound(int index) {
    VYRE_DX12_FAIL(format_message("Binding index %1% was never bound in this table", index));
}

} // namespace vyre::graphics::dx12
