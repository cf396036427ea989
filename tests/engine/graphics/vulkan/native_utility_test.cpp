// The checked wrappers against lavapipe, with the validation layer as referee.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/vulkan/native_shader_compiler.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/physical_device_report.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "tests/engine/graphics/vulkan/test_shaders.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;
using testing::validated_test;

TEST(vulkan_instance, missing_layer_fails_with_the_instance_text_and_names_the_layer) {
    testing::use_lavapipe();
    testing::log_capture log;
    try {
        create_instance(true, "VK_LAYER_LUNARG_standard_validation");
        FAIL() << "the instance was created";
    } catch (const vulkan_error& error) {
        const std::string text = error.what();
        EXPECT_THAT(text, HasSubstr("File: native_utility.cpp"));
        EXPECT_THAT(text, HasSubstr("Expression: vkCreateInstance(&info, nullptr, &instance)"));
        EXPECT_THAT(text, HasSubstr("Couldn't create Vulkan instance."));
        EXPECT_THAT(text, HasSubstr("Vulkan call failed [-6]."));
    }
    EXPECT_THAT(log.messages(),
                ::testing::Contains("Vulkan layer not present: VK_LAYER_LUNARG_standard_validation"));
}

class vulkan_device_test : public validated_test {
protected:
    testing::vulkan_environment vulkan;
};

TEST(vulkan_validation, layer_errors_reach_the_log) {
    testing::log_capture log;
    {
        testing::vulkan_environment vulkan;
        VkBufferCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        info.size = 0;
        info.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
        VkBuffer buffer = VK_NULL_HANDLE;
        if (vkCreateBuffer(vulkan.device(), &info, nullptr, &buffer) == VK_SUCCESS) {
            vkDestroyBuffer(vulkan.device(), buffer, nullptr);
        }
    }
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("VUID-VkBufferCreateInfo-size-00912")));
}

TEST_F(vulkan_device_test, physical_device_report_of_lavapipe) {
    const std::vector<std::string> lines = physical_device_report(vulkan.handles().physical_device);
    EXPECT_THAT(lines, ::testing::Contains("deviceType: CPU"));
    EXPECT_THAT(lines, ::testing::Contains(
                           "Memory type [0] - Property flags: 0x0000000f, Device local heap: Yes"));
    EXPECT_THAT(lines, ::testing::Contains("maxBoundDescriptorSets: 8"));
    EXPECT_THAT(lines, ::testing::Contains("textureCompressionBC: 1"));
    // The 55 features close the report.
    const auto features_start =
        std::find(lines.begin(), lines.end(), std::string("robustBufferAccess: ") +
                                                  std::to_string(1));
    ASSERT_NE(features_start, lines.end());
    EXPECT_EQ(lines.end() - features_start, 55);
}

TEST_F(vulkan_device_test, mirror_clamp_sampler_is_valid_once_the_extension_is_on) {
    ASSERT_TRUE(vulkan.mirror_clamp_to_edge());
    VkSamplerCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.addressModeU = sampler_address_mode(texture_address_mode::mirror_once, true);
    info.addressModeV = info.addressModeU;
    info.addressModeW = info.addressModeU;
    info.maxAnisotropy = 1.0f;
    info.maxLod = 16.0f;
    VkSampler sampler = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateSampler(vulkan.device(), &info, nullptr, &sampler));
    vkDestroySampler(vulkan.device(), sampler, nullptr);
}

struct pipeline_case {
    const char* name;
    bool colour;
    bool depth;
    bool vertex_elements;
    bool fragment;
};

class vulkan_fixed_pipeline : public validated_test,
                              public ::testing::WithParamInterface<pipeline_case> {
protected:
    testing::vulkan_environment vulkan;
};

TEST_P(vulkan_fixed_pipeline, builds_validation_clean) {
    const pipeline_case& c = GetParam();
    const VkDevice device = vulkan.device();
    native_shader_compiler compiler(device);
    const VkShaderModule vertex = compiler.create_shader(
        c.vertex_elements ? testing::position_vertex_text : testing::fullscreen_vertex_text, "VS",
        VK_SHADER_STAGE_VERTEX_BIT);
    const VkShaderModule fragment =
        c.fragment ? compiler.create_shader(testing::colour_fragment_text, "PS",
                                            VK_SHADER_STAGE_FRAGMENT_BIT)
                   : VK_NULL_HANDLE;
    input_layout_desc layout;
    if (c.vertex_elements) {
        input_element_desc position;
        position.semantic_name = "POSITION";
        position.format = 6;
        layout.elements.push_back(position);
        layout.stream_count = 1;
        layout.strides[0] = 12;
    }
    const VkRenderPass pass = create_render_pass(
        device, c.colour ? VK_FORMAT_B8G8R8A8_UNORM : VK_FORMAT_UNDEFINED, c.depth, false, false);
    const VkPipelineLayout pipeline_layout = create_pipeline_layout(device, {});
    const VkPipelineCache cache = create_pipeline_cache(device);
    pipeline_description description;
    description.layout = pipeline_layout;
    description.render_pass = pass;
    description.vertex_shader = vertex;
    description.fragment_shader = fragment;
    description.input_layout = &layout;
    description.colour_target = c.colour;
    description.depth_target = c.depth;
    description.blend = c.colour;
    const VkPipeline pipeline = create_pipeline(device, cache, description);
    EXPECT_NE(pipeline, VK_NULL_HANDLE);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipelineCache(device, cache, nullptr);
    vkDestroyPipelineLayout(device, pipeline_layout, nullptr);
    vkDestroyRenderPass(device, pass, nullptr);
    vkDestroyShaderModule(device, vertex, nullptr);
    vkDestroyShaderModule(device, fragment, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    targets, vulkan_fixed_pipeline,
    ::testing::Values(pipeline_case{"colour_and_depth", true, true, true, true},
                      pipeline_case{"colour_only", true, false, true, true},
                      pipeline_case{"depth_only", false, true, true, true},
                      pipeline_case{"no_vertex_elements", true, false, false, true},
                      pipeline_case{"no_fragment_shader", false, true, true, false}),
    [](const ::testing::TestParamInfo<pipeline_case>& info) { return info.param.name; });

} // namespace
} // namespace vyre::graphics::vulkan
