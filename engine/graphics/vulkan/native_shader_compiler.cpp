/*
 * Compiles GLSL ES text into Vulkan shader modules at run time. create_shader runs the whole path:
 * glsl_shader_text puts the version, macro and precision lines in front of the source,
 * compile_glsl parses and links that text into SPIR-V words, and vkCreateShaderModule wraps the
 * words for the device. The constructor and destructor bracket glslang's process-wide state, so
 * compiling belongs inside the lifetime of such an object. A stage other than vertex or fragment,
 * or a failed parse or link, ends in VYRE_VK_FAIL.
 */
#include "engine/graphics/vulkan/native_shader_compiler.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include "engine/graphics/vulkan/vulkan_error.h"

namespace vyre::graphics::vulkan {

namespace {

// GLSL ES gives fragment shaders no default float precision and sampler2DShadow none in either
// stage, so a source that leaves them out would not compile without this block. A precision
// statement later in the source still overrides it.
constexpr const char* precision_block =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "    precision highp float;\n"
    "#else \n"
    "    precision mediump float;\n"
    "#endif\n"
    "precision lowp sampler2D;\n"
    "precision lowp sampler2DShadow;\n";

// Without the Vulkan rules gl_VertexIndex and the other Vulkan built-ins are undeclared.
constexpr auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules);

EShLanguage language_of(VkShaderStageFlagBits stage) {
    switch (stage) {
    case VK_SHADER_STAGE_VERTEX_BIT: return EShLangVertex;
    case VK_SHADER_STAGE_FRAGMENT_BIT: return EShLangFragment;
    default: VYRE_VK_FAIL("Unsupported shader stage for GLSL compilation");
    }
}

std::string logs(const char* what, const char* info, const char* debug) {
    std::string text = std::string(what) + "\n" + info;
    if (debug != nullptr && *debug != '\0') text += std::string("\n") + debug;
    return text;
}

} // namespace

std::string glsl_shader_text(const std::string& source, const std::string& macros) {
    // The version directive must come before everything but comments and white space, so a source
    // must not bring its own.
    std::string text = "#version 310 es\n";
    // "#define" with no name is a preprocessor error.
    if (!macros.empty()) text += "#define " + macros + "\n";
    return text + precision_block + source;
}

std::vector<std::uint32_t> compile_glsl(const std::string& text, VkShaderStageFlagBits stage) {
    const EShLanguage language = language_of(stage);
    glslang::TShader shader(language);
    const char* strings = text.c_str();
    // glslang keeps the pointer and does not copy the characters, so text has to stay alive until
    // parse is done.
    shader.setStrings(&strings, 1);
    // SPIR-V 1.0 for the Vulkan 1.0 instance.
    shader.setEnvInput(glslang::EShSourceGlsl, language, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    if (!shader.parse(GetDefaultResources(), 310, false, messages)) {
        VYRE_VK_FAIL(logs("GLSL compilation failed:", shader.getInfoLog(),
                          shader.getInfoDebugLog()));
    }
    // Declared after the shader so that it is destroyed first; glslang wants a linked program gone
    // before its shaders.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages)) {
        VYRE_VK_FAIL(logs("GLSL linking failed:", program.getInfoLog(),
                          program.getInfoDebugLog()));
    }
    std::vector<std::uint32_t> words;
    glslang::GlslangToSpv(*program.getIntermediate(language), words);
    return words;
}

native_shader_compiler::native_shader_compiler(VkDevice device) : m_device(device) {
    glslang::InitializeProcess();
}

native_shader_compiler::~native_shader_compiler() { glslang::FinalizeProcess(); }

VkShaderModule native_shader_compiler::create_shader(const std::string& source,
                                                     const std::string& macros,
                                                     VkShaderStageFlagBits stage) {
    const std::vector<std::uint32_t> code = compile_glsl(glsl_shader_text(source, macros), stage);
    VkShaderModuleCreateInfo shader_module_info{};
    shader_module_info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    // Vulkan counts this size in bytes, not words: 300 words give 1200.
    shader_module_info.codeSize = code.size() * sizeof(std::uint32_t);
    shader_module_info.pCode = code.data();
    VkShaderModule shader_module = VK_NULL_HANDLE;
    VYRE_VK_CHECK(vkCreateShaderModule(m_device, &shader_module_info, nullptr, &shader_module));
    return shader_module;
}

} // namespace vyre::graphics::vulkan
