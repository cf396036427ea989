#pragma once
// Shader texts compiled in tests through glslang's GLSL and HLSL front ends, the SPIR-V
// checked by SPIRV-Tools, and the constant-block layouts glslang reflects. Header-only, so
// that only the suites that compile shaders link glslang. Test-only.
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv-tools/libspirv.hpp>

#include <map>
#include <string>
#include <vector>

namespace vyre::graphics::testing {

struct compiled_shader {
    bool ok = false;
    std::string log;
    std::vector<unsigned int> spirv;
    // Reflected constant blocks: size by block name, offset by member name.
    std::map<std::string, int> block_sizes;
    std::map<std::string, int> member_offsets;
};

// glslang's process state for one test suite (SetUpTestSuite / TearDownTestSuite).
inline void start_glslang() { glslang::InitializeProcess(); }
inline void stop_glslang() { glslang::FinalizeProcess(); }

inline void reflect_blocks(glslang::TProgram& program, compiled_shader& result) {
    program.buildReflection();
    for (int i = 0; i < program.getNumUniformBlocks(); ++i) {
        result.block_sizes[program.getUniformBlock(i).name] = program.getUniformBlock(i).size;
    }
    for (int i = 0; i < program.getNumUniformVariables(); ++i) {
        result.member_offsets[program.getUniform(i).name] = program.getUniform(i).offset;
    }
}

// Parses and links one stage; for the Vulkan client it also converts it to SPIR-V.
inline compiled_shader compile_stage(const std::string& source, EShLanguage stage,
                                     glslang::EShSource language, glslang::EShClient client,
                                     const std::string& entry_point) {
    compiled_shader result;
    glslang::TShader shader(stage);
    const char* text = source.c_str();
    shader.setStrings(&text, 1);
    shader.setEntryPoint(entry_point.c_str());
    shader.setSourceEntryPoint(entry_point.c_str());
    const bool vulkan = client == glslang::EShClientVulkan;
    shader.setEnvInput(language, stage, client, vulkan ? 100 : 0);
    if (vulkan) {
        shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
        shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    }
    int flags = EShMsgDefault;
    if (vulkan) flags |= EShMsgSpvRules | EShMsgVulkanRules;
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
    if (vulkan) {
        glslang::GlslangToSpv(*program.getIntermediate(stage), result.spirv);
    }
    reflect_blocks(program, result);
    result.ok = true;
    return result;
}

inline bool valid_vulkan_spirv(const std::vector<unsigned int>& spirv, std::string& log) {
    spvtools::SpirvTools tools(SPV_ENV_VULKAN_1_0);
    tools.SetMessageConsumer([&log](spv_message_level_t, const char*, const spv_position_t&,
                                    const char* message) { log += message; });
    return tools.Validate(spirv);
}

} // namespace vyre::graphics::testing
