#pragma once
// GLSL texts to Vulkan shader modules through glslang. The texts are OpenGL ES 3.1 GLSL;
// each stage picks its code with `#ifdef <entry point>`, so the entry-point name arrives
// here as the one macro to define.
#include <cstdint>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

namespace vyre::graphics::vulkan {

// The text glslang sees: version, the macro (no line when it is empty), the precision
// block, then the source unchanged.
std::string glsl_shader_text(const std::string& source, const std::string& macros);

// SPIR-V 1.0 words of the text for a vertex or fragment stage; a text that does not
// compile throws vulkan_error carrying glslang's log. Needs a live native_shader_compiler,
// which holds the glslang process.
std::vector<std::uint32_t> compile_glsl(const std::string& text, VkShaderStageFlagBits stage);

class native_shader_compiler {
public:
    // Initialises the glslang process; the count is shared by every compiler alive.
    explicit native_shader_compiler(VkDevice device);
    ~native_shader_compiler();
    native_shader_compiler(const native_shader_compiler&) = delete;
    native_shader_compiler& operator=(const native_shader_compiler&) = delete;

    // The caller owns the module.
    VkShaderModule create_shader(const std::string& source, const std::string& macros,
                                 VkShaderStageFlagBits stage);

private:
    VkDevice m_device;
};

} // namespace vyre::graphics::vulkan
