// Compiles the renderer's shader texts through glslang as each back-end will: the Vulkan
// texts behind the Vulkan compiler's prefix with the entry point as macro, the HLSL texts
// through the HLSL front end; and checks the constant-block layouts the CPU writes.
#include "engine/graphics/rendering/built_in_programs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/rendering/camera_collection.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/light.h"
#include "engine/graphics/vulkan/native_shader_compiler.h"
#include "tests/engine/graphics/support/glslang_compiler.h"

namespace vyre::graphics::rendering {
namespace {

using graphics::testing::compiled_shader;
using graphics::testing::compile_stage;

struct stage_case {
    const char* name;
    program_texts (*texts)(platform);
    bool pixel;
};

const stage_case stages[] = {
    {"render_vertex", render_program_texts, false},  {"render_pixel", render_program_texts, true},
    {"depth_vertex", depth_program_texts, false},    {"depth_pixel", depth_program_texts, true},
    {"scaler_vertex", texture_scaler_program_texts, false},
    {"scaler_pixel", texture_scaler_program_texts, true}};

class program_texts_test : public ::testing::TestWithParam<stage_case> {
protected:
    static void SetUpTestSuite() { graphics::testing::start_glslang(); }
    static void TearDownTestSuite() { graphics::testing::stop_glslang(); }

    static compiled_shader compile(platform target, const stage_case& c) {
        const program_texts texts = c.texts(target);
        const std::string& text = c.pixel ? texts.pixel : texts.vertex;
        const std::string& entry = c.pixel ? texts.pixel_entry_point : texts.vertex_entry_point;
        const EShLanguage stage = c.pixel ? EShLangFragment : EShLangVertex;
        if (target == platform::vulkan) {
            return compile_stage(vulkan::glsl_shader_text(text, entry), stage,
                                 glslang::EShSourceGlsl, glslang::EShClientVulkan, "main");
        }
        return compile_stage(text, stage, glslang::EShSourceHlsl, glslang::EShClientVulkan, entry);
    }
};

TEST_P(program_texts_test, the_vulkan_text_becomes_valid_spirv) {
    const compiled_shader result = compile(platform::vulkan, GetParam());
    ASSERT_TRUE(result.ok) << result.log;
    std::string log;
    EXPECT_TRUE(graphics::testing::valid_vulkan_spirv(result.spirv, log)) << log;
}

TEST_P(program_texts_test, the_hlsl_text_compiles_with_its_entry_point) {
    const compiled_shader result = compile(platform::directx11, GetParam());
    ASSERT_TRUE(result.ok) << result.log;
    std::string log;
    EXPECT_TRUE(graphics::testing::valid_vulkan_spirv(result.spirv, log)) << log;
}

INSTANTIATE_TEST_SUITE_P(stages, program_texts_test, ::testing::ValuesIn(stages),
                         [](const auto& info) { return std::string(info.param.name); });

class program_layouts : public program_texts_test {};

TEST_F(program_layouts, vulkan_blocks_fit_what_the_cpu_writes) {
    const compiled_shader vertex = compile(platform::vulkan, stages[0]);
    const compiled_shader pixel = compile(platform::vulkan, stages[1]);
    ASSERT_TRUE(vertex.ok && pixel.ok) << vertex.log << pixel.log;
    EXPECT_EQ(pixel.block_sizes.at("GeometryConstants"), 112);
    EXPECT_LE(pixel.block_sizes.at("GeometryConstants"), int(geometry_constants_bytes));
    EXPECT_EQ(pixel.member_offsets.at("NormalLocalToWorldMatrix"), 64);
    EXPECT_EQ(vertex.block_sizes.at("CameraConstants"), 148);
    EXPECT_LE(vertex.block_sizes.at("CameraConstants"), int(camera_constants_bytes));
    EXPECT_EQ(pixel.member_offsets.at("FogColor"), 128);
    EXPECT_EQ(pixel.member_offsets.at("FogBeginDistance"), 140);
    EXPECT_EQ(pixel.member_offsets.at("FogEndDistance"), 144);
    EXPECT_EQ(pixel.block_sizes.at("LightConstants"), int(sizeof(light_constants)));
    // The light record the CPU writes, member by member.
    for (const auto& [member, offset] :
         {std::pair<const char*, std::size_t>{"LightDirections", offsetof(light_constants, direction)},
          {"LightIntensitys", offsetof(light_constants, intensity)},
          {"DepthBias", offsetof(light_constants, depth_bias)},
          {"ShadowColor", offsetof(light_constants, shadow_colour)},
          {"ShadowOpacity", offsetof(light_constants, shadow_opacity)},
          {"WorldToLightTextureMatrix", offsetof(light_constants, world_to_light_texture)}}) {
        EXPECT_EQ(pixel.member_offsets.at(member), int(offset)) << member;
    }
    EXPECT_EQ(vertex.member_offsets.at("WorldToLightTextureMatrix"), 48);
}

TEST(program_texts, the_vulkan_render_text_carries_its_set_numbers) {
    const std::string text = render_program_texts(platform::vulkan).vertex;
    EXPECT_NE(text.find("layout(std140, set = 1, binding = 0) uniform GeometryConstants"),
              std::string::npos);
    EXPECT_NE(text.find("layout(set = 2, binding = 0) uniform sampler2D Texture;"),
              std::string::npos);
}

TEST(program_texts, plain_glsl_has_none) {
    for (const auto texts : {render_program_texts, depth_program_texts,
                             texture_scaler_program_texts}) {
        try {
            texts(platform::plain_glsl);
            ADD_FAILURE() << "platform 4 got texts";
        } catch (const graphics_error& error) {
            EXPECT_STREQ(error.what(), "No shader texts for platform 4 (plain GLSL)");
        }
    }
}

TEST(program_texts, every_direct3d_platform_gets_hlsl) {
    for (const platform target : {platform::directx11, platform::directx11_1,
                                  platform::directx12, platform::hud_only}) {
        EXPECT_EQ(depth_program_texts(target).pixel, "void DepthPS() { }\n");
        EXPECT_EQ(render_program_texts(target).vertex, render_shaders::hlsl);
    }
    EXPECT_EQ(depth_program_texts(platform::vulkan).pixel, "void main() { }\n");
}

} // namespace
} // namespace vyre::graphics::rendering
