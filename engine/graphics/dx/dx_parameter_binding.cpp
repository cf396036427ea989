/*
 * Turns the reflections of a program's shaders into the plain per-stage records of a binding
 * table. For each register a reflection declares, the helpers look up the input in the listed
 * collections and store its native pointer, throwing dx_error when there is none. A record holds
 * raw pointers and takes no references, so the buffers, views and samplers bound here must stay
 * alive for as long as the table entry is used.
 */
#include "engine/graphics/dx/dx_parameter_binding.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace vyre::graphics::dx {
namespace {

// Direct3D 11.1 takes the start and the length of a constant window in multiples of 16 constants,
// which is 256 bytes, and lets a shader see at most 4096 constants through one slot.
constexpr std::uint32_t window_alignment = 256;
constexpr win32::UINT max_window_constants = 4096;

// One past the binding's last register, checked against the record's room.
std::uint32_t end_register(const shader_reflection_binding& binding, std::size_t room,
                           const char* kind) {
    // The sum is made in 64 bits so that a large bind point cannot wrap round and pass the check.
    // A bind count of 0 is treated as one register. With room for 4, b3 ends at 4 and passes,
    // while b4 ends at 5 and throws.
    const std::uint64_t end = std::uint64_t{binding.bind_point} + std::max(binding.bind_count, 1u);
    if (end > room) {
        VYRE_DX_FAIL(format_message("%1% \"%2%\" at register %3% is beyond what Direct3D 11 "
                                    "programs bind",
                                    kind, binding.name, binding.bind_point));
    }
    return static_cast<std::uint32_t>(end);
}

void bind_constant_buffers(dx_stage_record& record, shader_input_source_list inputs,
                           const shader_reflection& reflection, bool offsets) {
    // The index is needed because constant_buffers and constant_buffer_reflections run in
    // parallel: entry i of the second gives the size of the buffer bound by entry i of the first.
    for (std::size_t i = 0; i < reflection.constant_buffers.size(); ++i) {
        const shader_reflection_binding& binding = reflection.constant_buffers[i];
        const std::uint32_t end = end_register(binding, max_stage_constant_buffers, "constant buffer");
        for (std::uint32_t slot = binding.bind_point; slot < end; ++slot) {
            const constant_buffer* found = find_constant_buffer(inputs, static_cast<std::int32_t>(slot)).value;
            if (found == nullptr || !found->native()) {
                VYRE_DX_FAIL(format_message("No constant buffer for \"%1%\" at register b%2%",
                                            binding.name, slot));
            }
            record.buffers[slot] = buffer_of(found->native());
            if (offsets) {
                // An array binding gives each of its slots a window of the same reflected size,
                // but at the offset of the buffer found for that slot.
                const constant_window window =
                    constant_window_of(found->offset(), reflection.constant_buffer_reflections[i]->size);
                record.first_constants[slot] = window.first;
                record.constant_counts[slot] = window.count;
            }
        }
        // Bindings may come in any register order, so the count keeps the highest end seen.
        // Registers b0 and b2 give a count of 3, with slot 1 left null. The narrowing is lossless
        // because end_register has limited the end to the array's size.
        record.buffer_count = static_cast<std::uint8_t>(std::max<std::uint32_t>(record.buffer_count, end));
    }
}

void bind_views(dx_stage_record& record, shader_input_source_list inputs,
                const shader_reflection& reflection) {
    for (const shader_reflection_binding& binding : reflection.shader_resources) {
        const std::uint32_t end = end_register(binding, max_stage_views, "shader resource");
        for (std::uint32_t slot = binding.bind_point; slot < end; ++slot) {
            const texture_and_sampler found =
                find_texture_and_sampler(inputs, static_cast<std::int32_t>(slot)).value;
            if (!found || !found.view) {
                VYRE_DX_FAIL(format_message("No texture for \"%1%\" at register t%2%", binding.name, slot));
            }
            record.views[slot] = shader_resource_of(found.view);
        }
        record.view_count = static_cast<std::uint8_t>(std::max<std::uint32_t>(record.view_count, end));
    }
}

// A sampler of its own in the slot first, else the one paired with the slot's texture.
void bind_samplers(dx_stage_record& record, shader_input_source_list inputs,
                   const shader_reflection& reflection) {
    for (const shader_reflection_binding& binding : reflection.samplers) {
        // Samplers share the limit of the views, since one slot may supply both the texture and
        // its paired sampler.
        const std::uint32_t end = end_register(binding, max_stage_views, "sampler");
        for (std::uint32_t slot = binding.bind_point; slot < end; ++slot) {
            const auto at = static_cast<std::int32_t>(slot);
            const sampler* found = find_sampler(inputs, at).value;
            if (found == nullptr) found = find_texture_and_sampler(inputs, at).value.paired_sampler;
            if (found == nullptr) {
                VYRE_DX_FAIL(format_message("No sampler for \"%1%\" at register s%2%", binding.name, slot));
            }
            record.samplers[slot] = sampler_of(found->native());
        }
        record.sampler_count = static_cast<std::uint8_t>(std::max<std::uint32_t>(record.sampler_count, end));
    }
}

// The stage record has no field for such views, so a shader that declares one is refused before
// its other inputs are bound.
void refuse_unordered_access(const shader_reflection& reflection) {
    if (!reflection.unordered_access_views.empty()) {
        VYRE_DX_FAIL("Direct3D 11 programs bind no unordered-access views (\"" +
                     reflection.unordered_access_views.front().name + "\")");
    }
}

} // namespace

constant_window constant_window_of(std::uint32_t offset, std::uint32_t reflected_size) {
    if (offset % window_alignment != 0) {
        VYRE_DX_FAIL(format_message("Constant buffer offset %1% is not a multiple of 256", offset));
    }
    // Both divisions round up: bytes to 16-byte constants, then constants to a multiple of 16. A
    // buffer of 260 bytes at offset 512 has 17 constants, which become 32, and starts at constant
    // 32. A size of 0 is raised to 16 by the clamp.
    const std::uint32_t constants = (reflected_size + 15) / 16;
    const std::uint32_t rounded = (constants + 15) / 16 * 16;
    return {offset / 16, std::clamp<win32::UINT>(rounded, 16, max_window_constants)};
}

void bind_program_inputs(dx_binding_table& table, int entry, shader_input_source_list inputs,
                         const dx_program& program, bool offsets) {
    if (entry < 0 || static_cast<std::uint32_t>(entry) >= table.entry_count) {
        VYRE_DX_FAIL(format_message("Binding entry %1% outside the table's %2%", entry, table.entry_count));
    }
    // Either reflection may be null when the program lacks that stage. Its record then stays
    // empty, and storing it below clears whatever the entry held for the stage before.
    const shader_reflection* vertex = program.stages[vertex_stage_slot].reflection.get();
    const shader_reflection* pixel = program.stages[pixel_stage_slot].reflection.get();
    dx_stage_record vertex_record;
    if (vertex != nullptr) {
        refuse_unordered_access(*vertex);
        if (!vertex->shader_resources.empty() || !vertex->samplers.empty()) {
            VYRE_DX_FAIL("Direct3D 11 programs bind no textures or samplers to the vertex stage");
        }
        bind_constant_buffers(vertex_record, inputs, *vertex, offsets);
    }
    dx_stage_record pixel_record;
    if (pixel != nullptr) {
        refuse_unordered_access(*pixel);
        bind_constant_buffers(pixel_record, inputs, *pixel, offsets);
        bind_views(pixel_record, inputs, *pixel);
        bind_samplers(pixel_record, inputs, *pixel);
    }
    // Both records are stored only after every lookup has succeeded, so an exception above leaves
    // the entry with its earlier bindings instead of a half-filled pair.
    table.vertex(entry) = vertex_record;
    table.pixel(entry) = pixel_record;
}

} // namespace vyre::graphics::dx
