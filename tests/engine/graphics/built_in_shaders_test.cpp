// Compiles the program's shader texts with glslang, so that a typo in one fails here
// rather than at a back-end's start-up.
#include <gtest/gtest.h>

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv-tools/libspirv.hpp>

#include <string>
#include <vector>

#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/tools/textured_rectangle_shader.h"

namespace vyre::graphics {
namespace {

namespace texts = fullscreen_rectangle_texcoord;

// What the Vulkan back-end puts before every GLSL text: the version, one macro line and
// the precision block.
std::string vulkan_source(std::string_view macros, std::string_view text) {
    return "#version 310 es\n#define " + std::string(macros) +
           "\n"
           "#ifdef GL_FRAGMENT_PRECISION_HIGH\n    precision highp float;\n#else \n    "
           "precision mediump float;\n#endif\nprecision lowp sampler2D;\nprecision lowp "
           "sampler2DShadow;\n" +
           std::string(text);
}

struct compiled {
    bool ok = false;
    std::string log;
    std::vector<unsigned int> spirv;
};

class glslang_compiler : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glslang::InitializeProcess(); }
    static void TearDownTestSuite() { glslang::FinalizeProcess(); }

    // Parses and links one shader; with `to_spirv`, converts it as well.
    static compiled compile(const std::string& source, glslang::EShSource language,
                            glslang::EShClient client, const char* entry_point, bool to_spirv,
                            EShLanguage stage = EShLangVertex) {
        compiled result;
        glslang::TShader shader(stage);
        const char* text = source.c_str();
        shader.setStrings(&text, 1);
        shader.setEntryPoint(entry_point);
        shader.setSourceEntryPoint(entry_point);
        const int client_version = client == glslang::EShClientVulkan ? 100 : 0;
        shader.setEnvInput(language, stage, client, client_version);
        if (client == glslang::EShClientVulkan) {
            shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
            shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
        }
        int flags = EShMsgDefault;
        if (client == glslang::EShClientVulkan) flags |= EShMsgSpvRules | EShMsgVulkanRules;
        if (language == glslang::EShSourceHlsl) flags |= EShMsgReadHlsl;
        const auto messages = static_cast<EShMessages>(flags);
        if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
            result.log = shader.getInfoLog();
            return result;
        }
        glslang::TProgram program;
        program.addShader(&shader);
        if (!program.link(messages)) {
            result.log = program.getInfoLog();
            return result;
        }
        if (to_spirv) {
            glslang::GlslangToSpv(*program.getIntermediate(stage), result.spirv);
        }
        result.ok = true;
        return result;
    }

    static bool valid_vulkan_spirv(const std::vector<unsigned int>& spirv, std::string& log) {
        spvtools::SpirvTools tools(SPV_ENV_VULKAN_1_0);
        tools.SetMessageConsumer([&log](spv_message_level_t, const char*, const spv_position_t&,
                                        const char* message) { log += message; });
        return tools.Validate(spirv);
    }
};

TEST_F(glslang_compiler, the_vulkan_text_becomes_valid_spirv) {
    const compiled result = compile(vulkan_source(texts::name, texts::vulkan_glsl),
                                    glslang::EShSourceGlsl, glslang::EShClientVulkan,
                                    std::string(texts::glsl_entry_point).c_str(), true);
    ASSERT_TRUE(result.ok) << result.log;
    std::string log;
    EXPECT_TRUE(valid_vulkan_spirv(result.spirv, log)) << log;
}

TEST_F(glslang_compiler, the_hlsl_text_compiles_with_its_entry_point) {
    const compiled result = compile(std::string(texts::hlsl), glslang::EShSourceHlsl,
                                    glslang::EShClientVulkan,
                                    std::string(texts::hlsl_entry_point).c_str(), true);
    ASSERT_TRUE(result.ok) << result.log;
    std::string log;
    EXPECT_TRUE(valid_vulkan_spirv(result.spirv, log)) << log;
}

TEST_F(glslang_compiler, the_plain_glsl_text_compiles_as_es_300) {
    const compiled result = compile("#version 300 es\n" + std::string(texts::glsl),
                                    glslang::EShSourceGlsl, glslang::EShClientNone,
                                    std::string(texts::glsl_entry_point).c_str(), false);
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
        const compiled vulkan = compile(vulkan_source(entry_point, rectangle::vulkan_glsl),
                                        glslang::EShSourceGlsl, glslang::EShClientVulkan, "main",
                                        true, stage);
        ASSERT_TRUE(vulkan.ok) << vulkan.log;
        std::string log;
        EXPECT_TRUE(valid_vulkan_spirv(vulkan.spirv, log)) << log;
        const compiled hlsl = compile(std::string(rectangle::hlsl), glslang::EShSourceHlsl,
                                      glslang::EShClientVulkan, entry_point.c_str(), true, stage);
        ASSERT_TRUE(hlsl.ok) << hlsl.log;
        EXPECT_TRUE(valid_vulkan_spirv(hlsl.spirv, log)) << log;
    }
}

TEST_F(glslang_compiler, catches_a_typo) {
    std::string broken(texts::vulkan_glsl);
    broken.replace(broken.find("gl_VertexIndex"), 14, "gl_VertexIndx");
    EXPECT_FALSE(compile(vulkan_source(texts::name, broken), glslang::EShSourceGlsl,
                         glslang::EShClientVulkan, "main", true)
                     .ok);
}

} // namespace
} // namespace vyre::graphics
