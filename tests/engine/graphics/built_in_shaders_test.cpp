// Compiles the program's shader texts with glslang, so that a typo in one fails here
// rather than at a back-end's start-up.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/tools/textured_rectangle_shader.h"
#include "tests/engine/graphics/support/glslang_compiler.h"

namespace vyre::graphics {
namespace {

namespace texts = fullscreen_rectangle_texcoord;

// What the Vulkan back-end puts before every GLSL text: the version, one macro line and
// the precision block.
std::string vulkan_source(std::string_view macros, std::string_view text) {
    // The version line has to come first, as GLSL allows only blanks and comments ahead of it.
    // `macros` lands after a single #define, so a caller passes one name, as in "#define " plus
    // the entry point. GLSL ES gives sampler2DShadow no default precision, hence the line that
    // sets one.
    return "#version 310 es\n#define " + std::string(macros) +
           "\n"
           "#ifdef GL_FRAGMENT_PRECISION_HIGH\n    precision highp float;\n#else \n    "
           "precision mediump float;\n#endif\nprecision lowp sampler2D;\nprecision lowp "
           "sampler2DShadow;\n" +
           std::string(text);
}

// The suite hooks start glslang once before the first test and stop it after the last, so the
// tests share one running compiler and keep no state of their own.
class glslang_compiler : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::start_glslang(); }
    static void TearDownTestSuite() { testing::stop_glslang(); }

    static testing::compiled_shader compile(const std::string& source,
                                            glslang::EShSource language,
                                            glslang::EShClient client, const char* entry_point,
                                            bool, EShLanguage stage = EShLangVertex) {
        return testing::compile_stage(source, stage, language, client, entry_point);
    }
};

TEST_F(glslang_compiler, the_vulkan_text_becomes_valid_spirv) {
    // The temporary string behind c_str() lives until the whole compile call has returned, so the
    // pointer stays valid for the compiler.
    const testing::compiled_shader result =
        compile(vulkan_source(texts::name, texts::vulkan_glsl), glslang::EShSourceGlsl,
                glslang::EShClientVulkan, std::string(texts::glsl_entry_point).c_str(), true);
    ASSERT_TRUE(result.ok) << result.log;
    std::string log;
    // A text can compile and still yield a module that breaks Vulkan's rules, so the SPIR-V goes
    // through a second check.
    EXPECT_TRUE(testing::valid_vulkan_spirv(result.spirv, log)) << log;
}

TEST_F(glslang_compiler, the_hlsl_text_compiles_with_its_entry_point) {
    // HLSL takes no preamble. The client is Vulkan here too, so the result can go through the same
    // SPIR-V check.
    const testing::compiled_shader result =
        compile(std::string(texts::hlsl), glslang::EShSourceHlsl, glslang::EShClientVulkan,
                std::string(texts::hlsl_entry_point).c_str(), true);
    ASSERT_TRUE(result.ok) << result.log;
    std::string log;
    EXPECT_TRUE(testing::valid_vulkan_spirv(result.spirv, log)) << log;
}

TEST_F(glslang_compiler, the_plain_glsl_text_compiles_as_es_300) {
    const testing::compiled_shader result =
        compile("#version 300 es\n" + std::string(texts::glsl), glslang::EShSourceGlsl,
                glslang::EShClientNone, std::string(texts::glsl_entry_point).c_str(), false);
    EXPECT_TRUE(result.ok) << result.log;
}

// Both stages of the 2D tools' program come from one text per language, chosen by the
// entry point's macro on Vulkan and by the entry point's name in HLSL.
TEST_F(glslang_compiler, the_rectangle_texts_compile_for_both_stages) {
    namespace rectangle = tools::textured_rectangle_shader;
    for (const auto& [entry, stage] :
         {std::pair{rectangle::vertex_entry_point, EShLangVertex},
          std::pair{rectangle::pixel_entry_point, EShLangFragment}}) {
        const std::string entry_point(entry);
        SCOPED_TRACE(entry_point);
        // The GLSL entry point is "main" for both stages. The macro picks the stage's code, while
        // the HLSL compile below passes the same string as the function's name.
        const testing::compiled_shader vulkan =
            compile(vulkan_source(entry_point, rectangle::vulkan_glsl), glslang::EShSourceGlsl,
                    glslang::EShClientVulkan, "main", true, stage);
        ASSERT_TRUE(vulkan.ok) << vulkan.log;
        std::string log;
        EXPECT_TRUE(testing::valid_vulkan_spirv(vulkan.spirv, log)) << log;
        const testing::compiled_shader hlsl =
            compile(std::string(rectangle::hlsl), glslang::EShSourceHlsl, glslang::EShClientVulkan,
                    entry_point.c_str(), true, stage);
        ASSERT_TRUE(hlsl.ok) << hlsl.log;
        EXPECT_TRUE(testing::valid_vulkan_spirv(hlsl.spirv, log)) << log;
    }
}

TEST_F(glslang_compiler, catches_a_typo) {
    std::string broken(texts::vulkan_glsl);
    // "gl_VertexIndex" is 14 characters long, so the whole name is swapped for an undeclared one.
    // Were the name absent from the text, find would give npos and replace would throw, failing
    // the test instead of letting it pass on an unbroken text.
    broken.replace(broken.find("gl_VertexIndex"), 14, "gl_VertexIndx");
    EXPECT_FALSE(compile(vulkan_source(texts::name, broken), glslang::EShSourceGlsl,
                         glslang::EShClientVulkan, "main", true)
                     .ok);
}

} // namespace
} // namespace vyre::graphics
