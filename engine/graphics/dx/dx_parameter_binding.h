#pragma once
// Parameter binding tables on Direct3D 11: two plain records per entry, the vertex stage's
// then the pixel stage's, filled from the shader reflections and read by the context's
// bind_program_parameters. Inputs are found by register in the listed collections; names
// serve only in messages.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/device.h"
#include "platform/d3d11/d3d11_api.h"

namespace vyre::graphics::dx {

struct dx_program;

inline constexpr std::size_t max_stage_constant_buffers = 4;
inline constexpr std::size_t max_stage_views = 3;

// One stage's bindings. Windows are in 16-byte constants; without offsets they are unused.
struct dx_stage_record {
    std::array<win32::ID3D11Buffer*, max_stage_constant_buffers> buffers{};
    std::array<win32::UINT, max_stage_constant_buffers> first_constants{};
    std::array<win32::UINT, max_stage_constant_buffers> constant_counts{};
    std::array<win32::ID3D11ShaderResourceView*, max_stage_views> views{};
    std::array<win32::ID3D11SamplerState*, max_stage_views> samplers{};
    std::uint8_t buffer_count = 0;
    std::uint8_t view_count = 0;
    std::uint8_t sampler_count = 0;
};

struct dx_binding_table {
    explicit dx_binding_table(std::uint32_t entries)
        : records(std::make_unique<dx_stage_record[]>(2 * std::size_t{entries})), entry_count(entries) {}

    dx_stage_record& vertex(int entry) { return records[2 * static_cast<std::size_t>(entry)]; }
    dx_stage_record& pixel(int entry) { return records[2 * static_cast<std::size_t>(entry) + 1]; }

    std::unique_ptr<dx_stage_record[]> records;
    std::uint32_t entry_count;
};

inline dx_binding_table* table_of(native_parameter_binding_table table) {
    return static_cast<dx_binding_table*>(table.pointer);
}

// The window of a constant buffer of `reflected_size` bytes at byte `offset`, in 16-byte
// constants: the count is the size's constants rounded up to 16, at least 16 and at most
// 4096. Throws dx_error when the offset is not a multiple of 256.
struct constant_window {
    win32::UINT first;
    win32::UINT count;
};
constant_window constant_window_of(std::uint32_t offset, std::uint32_t reflected_size);

// Fills the entry's two records. `offsets`: constant data is bound as windows of the ring's
// buffers. Throws dx_error for an input no collection holds, and for resources the state
// records cannot carry (vertex-stage views and samplers, registers above b3, t2 or s2,
// unordered-access views).
void bind_program_inputs(dx_binding_table& table, int entry, shader_input_source_list inputs,
                         const dx_program& program, bool offsets);

} // namespace vyre::graphics::dx
