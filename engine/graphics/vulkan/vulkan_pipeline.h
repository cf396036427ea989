#pragma once
// Shading programs on Vulkan: which descriptor set and binding each program input lands
// on, the set layouts and pipeline layout made from that, and the one graphics pipeline.
//
// A program's inputs are slots 0-2 of its collection, as constant buffers and as textures
// with samplers. Each input's set and binding come from the kind word its collection keeps
// for the slot (set in the low half, binding in the high half; absent is set 0, binding 0).
// Set 1 holds the per-draw constants, bound with dynamic offsets; sets 0 and 2 hold
// ordinary buffers and combined image samplers.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <vulkan/vulkan.h>

#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/vulkan/native_objects.h"

namespace vyre::graphics {
class shader_input_source_collection;
}

namespace vyre::graphics::vulkan {

inline constexpr std::uint32_t program_set_count = 3;
inline constexpr std::int32_t program_slot_count = 3;
inline constexpr std::uint32_t dynamic_set = 1;

enum class program_input_kind { constant_buffer, texture };

struct program_input {
    std::int32_t slot = 0;
    program_input_kind kind = program_input_kind::constant_buffer;
    std::uint32_t set = 0;
    std::uint32_t binding = 0;
};

// Constant buffers of slots 0-2, then textures with samplers of slots 0-2.
std::vector<program_input> program_inputs_of(const shader_input_source_collection& inputs);

struct planned_binding {
    std::uint32_t binding = 0;
    VkDescriptorType type = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    VkShaderStageFlags stages = 0;
    std::int32_t slot = 0;
    program_input_kind kind = program_input_kind::constant_buffer;

    friend bool operator==(const planned_binding&, const planned_binding&) = default;
};

struct program_layout_plan {
    std::array<std::vector<planned_binding>, program_set_count> sets;
    // Sets up to the last one with bindings; the empty ones before it get empty layouts.
    std::uint32_t set_count = 0;

    bool has_bindings(std::uint32_t set) const { return !sets[set].empty(); }
    // Descriptors bound with a dynamic offset, all of them in set 1.
    std::uint32_t dynamic_count() const { return static_cast<std::uint32_t>(sets[dynamic_set].size()); }
};

// Constant buffers are seen by the vertex stage, and by the fragment stage too when there is
// a colour target; textures by the fragment stage. Throws vulkan_error for two inputs on one
// (set, binding), for a set past 2 and for a texture in the dynamic set.
program_layout_plan plan_program_layout(std::span<const program_input> inputs, bool colour_target);

// What a native program handle points at.
struct vulkan_program : vulkan_shading_program {
    program_layout_plan plan;
};

struct program_request {
    VkShaderModule vertex_shader = VK_NULL_HANDLE;
    // Null: a vertex-only program, such as a depth pass.
    VkShaderModule fragment_shader = VK_NULL_HANDLE;
    const input_layout_desc* input_layout = nullptr;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    bool colour_target = false;
    bool depth_target = false;
    bool blend = false;
};

// The shader modules stay with their shaders, which other programs may share.
std::unique_ptr<vulkan_program> create_vulkan_program(VkDevice device, VkPipelineCache cache,
                                                      const program_layout_plan& plan,
                                                      const program_request& request);
void destroy_vulkan_program(VkDevice device, vulkan_program& program);

} // namespace vyre::graphics::vulkan
