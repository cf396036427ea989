// GLSL texts through glslang to modules the device accepts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/graphics/vulkan/native_shader_compiler.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "tests/engine/graphics/vulkan/test_shaders.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Compared character for character, including the space after #else, so any change to the
// generated preamble has to be repeated here.
constexpr const char* precision_block =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n    precision highp float;\n#else \n"
    "    precision mediump float;\n#endif\nprecision lowp sampler2D;\n"
    "precision lowp sampler2DShadow;\n";

// The version line has to come first, since GLSL accepts nothing but comments and white space
// before it.
TEST(glsl_shader_text, version_macro_precision_then_the_source) {
    EXPECT_EQ(glsl_shader_text("void main() { }\n", "VS"),
              std::string("#version 310 es\n#define VS\n") + precision_block + "void main() { }\n");
}

// A #define without a name would not compile, so an empty macro must drop the whole line.
TEST(glsl_shader_text, empty_macro_gives_no_define_line) {
    EXPECT_EQ(glsl_shader_text("void main() { }\n", ""),
              std::string("#version 310 es\n") + precision_block + "void main() { }\n");
}

struct shader_case {
    const char* name;
    const char* source;
    const char* macros;
    VkShaderStageFlagBits stage;
};

class glsl_compilation : public testing::validated_test,
                         public ::testing::WithParamInterface<shader_case> {
protected:
    // Declared before the compiler, which takes its device; members are destroyed in reverse, so
    // the device outlives the compiler.
    testing::vulkan_environment vulkan;
    native_shader_compiler compiler{vulkan.device()};
};

TEST_P(glsl_compilation, compiles_to_spirv_1_0_and_a_module) {
    const shader_case& c = GetParam();
    // The source is compiled twice: here to look at the words, and below through create_shader to
    // see that the device accepts the module.
    const std::vector<std::uint32_t> words =
        compile_glsl(glsl_shader_text(c.source, c.macros), c.stage);
    // A SPIR-V header is five words long, so a module with any instructions has more. The
    // assertion also guards the indexing that follows.
    ASSERT_GT(words.size(), 5u);
    // The first word is SPIR-V's magic number; the second holds the version, with major 1 and
    // minor 0 in its middle bytes.
    EXPECT_EQ(words[0], 0x07230203u);
    EXPECT_EQ(words[1], 0x00010000u);
    const VkShaderModule module = compiler.create_shader(c.source, c.macros, c.stage);
    EXPECT_NE(module, VK_NULL_HANDLE);
    // The caller owns the module and must destroy it while the device still exists.
    vkDestroyShaderModule(vulkan.device(), module, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    texts, glsl_compilation,
    ::testing::Values(
        shader_case{"fullscreen_vertex", testing::fullscreen_vertex_text, "VS",
                    VK_SHADER_STAGE_VERTEX_BIT},
        shader_case{"empty_depth_pixel", "void main() { }\n", "DepthPS",
                    VK_SHADER_STAGE_FRAGMENT_BIT},
        shader_case{"colour_pixel", testing::colour_fragment_text, "RED",
                    VK_SHADER_STAGE_FRAGMENT_BIT},
        shader_case{"no_macro", testing::position_vertex_text, "", VK_SHADER_STAGE_VERTEX_BIT}),
    [](const ::testing::TestParamInfo<shader_case>& info) { return info.param.name; });

class glsl_failures : public testing::validated_test {
protected:
    testing::vulkan_environment vulkan;
    native_shader_compiler compiler{vulkan.device()};
};

TEST_F(glsl_failures, syntax_error_carries_glslangs_log) {
    try {
        compiler.create_shader("void main() { int = ; }\n", "PS", VK_SHADER_STAGE_FRAGMENT_BIT);
        // Reached only if nothing was thrown; without it a successful compile would pass the test
        // unnoticed.
        FAIL() << "compiled";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("syntax error, unexpected EQUAL"));
        EXPECT_THAT(error.what(), HasSubstr("File: native_shader_compiler.cpp"));
    }
}

TEST_F(glsl_failures, other_stages_are_refused) {
    try {
        // The source itself is harmless, so the refusal has to come from the stage.
        compiler.create_shader("void main() { }\n", "CS", VK_SHADER_STAGE_COMPUTE_BIT);
        FAIL() << "compiled";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Expression: None"));
    }
}

TEST(glsl_process, compilers_can_overlap_and_come_back) {
    // The glslang process is counted: a second compiler outlives the first.
    auto first = std::make_unique<native_shader_compiler>(VK_NULL_HANDLE);
    // No device is needed, because compile_glsl stops at SPIR-V and creates no module.
    native_shader_compiler second(VK_NULL_HANDLE);
    // If destroying the first compiler shut glslang down, the compile below would fail.
    first.reset();
    EXPECT_THAT(compile_glsl(glsl_shader_text("void main() { }\n", ""), VK_SHADER_STAGE_FRAGMENT_BIT),
                ::testing::Not(::testing::IsEmpty()));
}

} // namespace
} // namespace vyre::graphics::vulkan
