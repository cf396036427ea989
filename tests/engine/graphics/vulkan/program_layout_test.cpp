// Descriptor layouts of shading programs and the pools of their binding tables, as pure
// functions of the inputs' set and binding records.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_parameter_binding.h"
#include "engine/graphics/vulkan/vulkan_pipeline.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr auto cb = program_input_kind::constant_buffer;
constexpr auto tex = program_input_kind::texture;
constexpr VkShaderStageFlags vs = VK_SHADER_STAGE_VERTEX_BIT;
constexpr VkShaderStageFlags fs = VK_SHADER_STAGE_FRAGMENT_BIT;

// The scene's render program: light (slot 1, by absence at 0/0), camera (slot 2 at 0/1),
// geometry constants (slot 0 at 1/0); textures: item (slot 0 at 2/0), shadow map (slot 1
// at 0/2), second item texture (slot 2 at 0/3).
const std::vector<program_input> render_inputs{
    {0, cb, 1, 0}, {1, cb, 0, 0}, {2, cb, 0, 1}, {0, tex, 2, 0}, {1, tex, 0, 2}, {2, tex, 0, 3}};
const std::vector<program_input> depth_inputs{{0, cb, 1, 0}, {1, cb, 0, 0}};
const std::vector<program_input> scaler_inputs{{0, tex, 0, 0}};

planned_binding bound(std::uint32_t binding, VkDescriptorType type, VkShaderStageFlags stages,
                      std::int32_t slot, program_input_kind kind) {
    return {binding, type, stages, slot, kind};
}

TEST(program_layout, render_program) {
    const program_layout_plan plan = plan_program_layout(render_inputs, true);
    EXPECT_EQ(plan.set_count, 3u);
    EXPECT_THAT(plan.sets[0],
                ElementsAre(bound(0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, vs | fs, 1, cb),
                            bound(1, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, vs | fs, 2, cb),
                            bound(2, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, fs, 1, tex),
                            bound(3, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, fs, 2, tex)));
    EXPECT_THAT(plan.sets[1],
                ElementsAre(bound(0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, vs | fs, 0, cb)));
    EXPECT_THAT(plan.sets[2],
                ElementsAre(bound(0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, fs, 0, tex)));
    EXPECT_EQ(plan.dynamic_count(), 1u);
}

TEST(program_layout, depth_program_without_colour_target) {
    const program_layout_plan plan = plan_program_layout(depth_inputs, false);
    EXPECT_EQ(plan.set_count, 2u);
    EXPECT_THAT(plan.sets[0], ElementsAre(bound(0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, vs, 1, cb)));
    EXPECT_THAT(plan.sets[1],
                ElementsAre(bound(0, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, vs, 0, cb)));
    EXPECT_TRUE(plan.sets[2].empty());
}

TEST(program_layout, scaler_program_has_one_set) {
    const program_layout_plan plan = plan_program_layout(scaler_inputs, true);
    EXPECT_EQ(plan.set_count, 1u);
    EXPECT_THAT(plan.sets[0],
                ElementsAre(bound(0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, fs, 0, tex)));
    EXPECT_EQ(plan.dynamic_count(), 0u);
}

TEST(program_layout, inputs_only_in_set_two_leave_empty_layouts_before_it) {
    const std::vector<program_input> inputs{{0, tex, 2, 0}};
    const program_layout_plan plan = plan_program_layout(inputs, true);
    EXPECT_EQ(plan.set_count, 3u);
    EXPECT_FALSE(plan.has_bindings(0));
    EXPECT_FALSE(plan.has_bindings(1));
    const auto pools = plan_descriptor_pools(plan, 6);
    EXPECT_EQ(pools[0].max_sets, 0u);
    EXPECT_EQ(pools[1].max_sets, 0u);
    EXPECT_EQ(pools[2].max_sets, 6u);
}

TEST(program_layout, refuses_shared_bindings_and_misplaced_inputs) {
    // The camera without its record lands on the light's (0, 0).
    const std::vector<program_input> no_camera_record{{1, cb, 0, 0}, {2, cb, 0, 0}};
    try {
        plan_program_layout(no_camera_record, true);
        FAIL() << "two inputs on one binding accepted";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("set 0, binding 0"));
    }
    const std::vector<program_input> set_three{{0, cb, 3, 0}};
    EXPECT_THROW(plan_program_layout(set_three, true), vulkan_error);
    const std::vector<program_input> dynamic_texture{{0, tex, 1, 0}};
    EXPECT_THROW(plan_program_layout(dynamic_texture, true), vulkan_error);
}

TEST(program_layout, reads_set_and_binding_from_the_collection) {
    shader_input_source_collection_builder builder;
    const auto* any_buffer = reinterpret_cast<const constant_buffer*>(&builder);
    const auto* any_sampler = reinterpret_cast<const sampler*>(&builder);
    builder.add_constant_buffer(0, any_buffer);
    builder.add_constant_buffer_kind(0, make_binding_kind(1, 0));
    builder.add_constant_buffer(2, any_buffer);
    builder.add_constant_buffer_kind(2, make_binding_kind(0, 1));
    builder.add_texture(0, native_shader_resource_view{&builder}, any_sampler);
    builder.add_texture_kind(0, make_binding_kind(2, 0));
    // Slot 3 is no program input.
    builder.add_constant_buffer(3, any_buffer);
    const auto collection = builder.build();
    const std::vector<program_input> inputs = program_inputs_of(*collection);
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0].slot, 0);
    EXPECT_EQ(inputs[0].set, 1u);
    EXPECT_EQ(inputs[1].slot, 2);
    EXPECT_EQ(inputs[1].binding, 1u);
    EXPECT_EQ(inputs[2].kind, tex);
    EXPECT_EQ(inputs[2].set, 2u);
}

std::vector<std::pair<VkDescriptorType, std::uint32_t>> sizes_of(const set_pool_plan& pool) {
    std::vector<std::pair<VkDescriptorType, std::uint32_t>> sizes;
    for (const VkDescriptorPoolSize& size : pool.sizes) sizes.emplace_back(size.type, size.descriptorCount);
    return sizes;
}

TEST(descriptor_pools, sized_per_set_without_zero_counts) {
    const auto render = plan_descriptor_pools(plan_program_layout(render_inputs, true), 6);
    EXPECT_EQ(render[0].max_sets, 6u);
    EXPECT_THAT(sizes_of(render[0]),
                ElementsAre(std::pair(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 12u),
                            std::pair(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 12u)));
    EXPECT_EQ(render[1].max_sets, 1u);
    EXPECT_THAT(sizes_of(render[1]), ElementsAre(std::pair(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1u)));
    EXPECT_THAT(sizes_of(render[2]), ElementsAre(std::pair(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 6u)));

    const auto depth = plan_descriptor_pools(plan_program_layout(depth_inputs, false), 6);
    EXPECT_THAT(sizes_of(depth[0]), ElementsAre(std::pair(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 6u)));
    EXPECT_THAT(sizes_of(depth[1]), ElementsAre(std::pair(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, 1u)));
    EXPECT_TRUE(depth[2].sizes.empty());

    const auto scaler = plan_descriptor_pools(plan_program_layout(scaler_inputs, true), 6);
    EXPECT_THAT(sizes_of(scaler[0]), ElementsAre(std::pair(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 6u)));
    EXPECT_TRUE(scaler[1].sizes.empty());
    EXPECT_TRUE(scaler[2].sizes.empty());
}

TEST(set0_skip, only_after_the_same_tables_previous_entry) {
    const int table_a = 0;
    const int table_b = 0;
    set0_binding_memory memory;
    // A0, A1 with A1 sharing A0's set: skipped.
    memory = {&table_a, 0};
    EXPECT_TRUE(can_skip_set0_bind(memory, &table_a, 1, true));
    // A0, B0, A1: B's bind replaced set 0, so A1 binds again.
    memory = {&table_b, 0};
    EXPECT_FALSE(can_skip_set0_bind(memory, &table_a, 1, true));
    // A1 with a set of its own, or not right after A0.
    memory = {&table_a, 0};
    EXPECT_FALSE(can_skip_set0_bind(memory, &table_a, 1, false));
    EXPECT_FALSE(can_skip_set0_bind(memory, &table_a, 2, true));
    // Nothing remembered (a new list, a new pipeline).
    EXPECT_FALSE(can_skip_set0_bind(set0_binding_memory{}, &table_a, 0, true));
}

} // namespace
} // namespace vyre::graphics::vulkan
