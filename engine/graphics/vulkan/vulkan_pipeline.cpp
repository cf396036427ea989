/*
 * Turns the inputs found in a collection into a graphics pipeline with matching descriptor set
 * layouts. The path is program_inputs_of, then plan_program_layout, then create_vulkan_program;
 * each step consumes the previous one's result, and conflicts between inputs are refused in the
 * plan before any Vulkan object exists. The plan is copied into the program, so later code can
 * read which slot sits at which set and binding. destroy_vulkan_program releases a finished
 * program as well as one whose creation stopped halfway.
 */
#include "engine/graphics/vulkan/vulkan_pipeline.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

// A slot holding both a buffer and a texture yields two inputs. If neither has a kind word, both
// land on set 0, binding 0, which plan_program_layout then refuses; such a slot needs kinds that
// tell the two apart.
std::vector<program_input> program_inputs_of(const shader_input_source_collection& inputs) {
    std::vector<program_input> found;
    for (std::int32_t slot = 0; slot < program_slot_count; ++slot) {
        if (inputs.find_constant_buffer(slot) == nullptr) continue;
        const std::uint64_t kind = inputs.find_constant_buffer_kind(slot);
        found.push_back({slot, program_input_kind::constant_buffer, binding_kind_set(kind),
                         binding_kind_binding(kind)});
    }
    for (std::int32_t slot = 0; slot < program_slot_count; ++slot) {
        if (!inputs.find_texture_and_sampler(slot)) continue;
        const std::uint64_t kind = inputs.find_texture_kind(slot);
        found.push_back({slot, program_input_kind::texture, binding_kind_set(kind),
                         binding_kind_binding(kind)});
    }
    return found;
}

namespace {

// Expects a set already checked against program_set_count, since it only tells the dynamic set
// from the others.
planned_binding binding_for(const program_input& input, bool colour_target) {
    planned_binding planned;
    planned.binding = input.binding;
    planned.slot = input.slot;
    planned.kind = input.kind;
    if (input.kind == program_input_kind::texture) {
        if (input.set == dynamic_set) VYRE_VK_FAIL("Textures cannot be bound in descriptor set 1");
        planned.type = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        planned.stages = VK_SHADER_STAGE_FRAGMENT_BIT;
        return planned;
    }
    // The type follows from the set alone: every buffer in set 1 is dynamic, which is what lets
    // dynamic_count() return that set's size.
    planned.type = input.set == dynamic_set ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC
                                            : VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    planned.stages = colour_target ? VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT
                                   : VK_SHADER_STAGE_VERTEX_BIT;
    return planned;
}

} // namespace

program_layout_plan plan_program_layout(std::span<const program_input> inputs, bool colour_target) {
    program_layout_plan plan;
    for (const program_input& input : inputs) {
        // Must come before the set number is used as an index into the plan's fixed array.
        if (input.set >= program_set_count) {
            VYRE_VK_FAIL(format_message("Shader input of slot %1% names descriptor set %2%",
                                        input.slot, input.set));
        }
        std::vector<planned_binding>& set = plan.sets[input.set];
        // Only the binding number is compared, so a buffer and a texture on the same number clash
        // too.
        const bool taken = std::any_of(set.begin(), set.end(), [&](const planned_binding& b) {
            return b.binding == input.binding;
        });
        if (taken) {
            VYRE_VK_FAIL(format_message("Two shader inputs share descriptor set %1%, binding %2%",
                                        input.set, input.binding));
        }
        set.push_back(binding_for(input, colour_target));
        // Highest used set plus one, not a count of used sets: a single input in set 2 gives 3,
        // with sets 0 and 1 left empty.
        plan.set_count = std::max(plan.set_count, input.set + 1);
    }
    return plan;
}

namespace {

// An empty plan is valid and gives a layout with no bindings, which keeps the later sets at their
// own numbers.
VkDescriptorSetLayout create_set_layout(VkDevice device, std::span<const planned_binding> plan) {
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    for (const planned_binding& planned : plan) {
        VkDescriptorSetLayoutBinding binding{};
        binding.binding = planned.binding;
        binding.descriptorType = planned.type;
        binding.descriptorCount = 1;
        binding.stageFlags = planned.stages;
        bindings.push_back(binding);
    }
    VkDescriptorSetLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    info.bindingCount = static_cast<std::uint32_t>(bindings.size());
    info.pBindings = bindings.data();
    VkDescriptorSetLayout layout = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateDescriptorSetLayout(device, &info, nullptr, &layout));
    return layout;
}

} // namespace

// Returns a complete program or throws, leaving nothing behind. The render pass is only recorded,
// so the caller still owns it.
std::unique_ptr<vulkan_program> create_vulkan_program(VkDevice device, VkPipelineCache cache,
                                                      const program_layout_plan& plan,
                                                      const program_request& request) {
    auto program = std::make_unique<vulkan_program>();
    program->plan = plan;
    program->render_pass = request.render_pass;
    try {
        for (std::uint32_t set = 0; set < plan.set_count; ++set) {
            program->set_layouts[set] = create_set_layout(device, plan.sets[set]);
        }
        // A layout's position in this span is its set number. The span ends at set_count because
        // the array entries after it were never created.
        program->pipeline_layout = create_pipeline_layout(
            device, std::span(program->set_layouts.data(), plan.set_count));
        pipeline_description description;
        description.layout = program->pipeline_layout;
        description.render_pass = request.render_pass;
        description.vertex_shader = request.vertex_shader;
        description.fragment_shader = request.fragment_shader;
        description.input_layout = request.input_layout;
        description.colour_target = request.colour_target;
        description.depth_target = request.depth_target;
        description.blend = request.blend;
        program->pipeline = create_pipeline(device, cache, description);
    } catch (...) {
        // Handles not reached yet are still null, which the vkDestroy calls ignore, so a failure
        // at set 1 releases just the layout of set 0.
        destroy_vulkan_program(device, *program);
        throw;
    }
    return program;
}

// No submitted command buffer may still be using the pipeline. Handles are nulled afterwards, so a
// second call does nothing; the render pass and shader modules are left alone.
void destroy_vulkan_program(VkDevice device, vulkan_program& program) {
    vkDestroyPipeline(device, program.pipeline, nullptr);
    vkDestroyPipelineLayout(device, program.pipeline_layout, nullptr);
    for (VkDescriptorSetLayout& layout : program.set_layouts) {
        vkDestroyDescriptorSetLayout(device, layout, nullptr);
        layout = VK_NULL_HANDLE;
    }
    program.pipeline = VK_NULL_HANDLE;
    program.pipeline_layout = VK_NULL_HANDLE;
}

} // namespace vyre::graphics::vulkan
