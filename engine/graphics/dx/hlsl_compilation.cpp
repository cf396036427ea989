/*
 * Compiles HLSL text to bytecode and routes the compiler's messages to the log. compile_hlsl puts
 * the profile define before the source, derives the target profile from the shader type and model,
 * and calls D3DCompile2. A failure with compiler text goes to one policy callback and a failure
 * without text to the other; both must throw. Text from a successful compile is logged as warnings
 * and the bytecode is still returned.
 */
#include "engine/graphics/dx/hlsl_compilation.h"

#include <stdexcept>

#include "engine/core/logger.h"
#include "platform/d3dcompiler/d3dcompiler_api.h"

namespace vyre::graphics::dx {
namespace {

// Row-major packing fixes how matrices lie in constant buffers, so code that fills those buffers
// depends on this flag.
constexpr win32::UINT compile_flags = win32::D3DCOMPILE_PACK_MATRIX_ROW_MAJOR |
                                      win32::D3DCOMPILE_ENABLE_STRICTNESS |
                                      win32::D3DCOMPILE_OPTIMIZATION_LEVEL3;

std::string profile_suffix(int major, int minor) {
    if (major != 4) return "_5_0";
    switch (minor) {
    case 0: return "_4_0";
    case 1: return "_4_1";
    case -1: return "_4_0_level_9_3";
    case -2:
    case -3: return "_4_0_level_9_1";
    // An empty suffix leaves a bare "vs" or "ps", which is no valid target, so the compiler
    // rejects it.
    default: return "";
    }
}

std::string text_of(const win32::com_ptr<win32::ID3DBlob>& blob) {
    if (!blob || blob->GetBufferSize() == 0) return {};
    const auto* bytes = static_cast<const char*>(blob->GetBufferPointer());
    std::string text(bytes, blob->GetBufferSize());
    // Compiler texts end in a NUL the size counts.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

} // namespace

std::string shader_profile(shader_type type, int major, int minor) {
    return (type == shader_type::vertex ? "vs" : "ps") + profile_suffix(major, minor);
}

std::string profile_preamble(int major, int minor) {
    // Model 5.0 gives 50 and 4.1 gives 41; the negative minors subtract, so 4 with -1 gives 39.
    return "#define VYRE_SHADER_PROFILE " + std::to_string(major * 10 + minor) + "\n";
}

shader_bytecode compile_hlsl(const hlsl_source& source, logging::logger& logger,
                             const hlsl_error_policy& policy) {
    // The preamble is one line, so line numbers in compiler messages are one higher than in
    // source.text, unless the source sets its own with #line.
    const std::string text = profile_preamble(source.major, source.minor) + source.text;
    const std::string profile = shader_profile(source.type, source.major, source.minor);
    const win32::UINT flags = source.mode == compilation_warning_mode::warnings_as_errors
                                  ? compile_flags | win32::D3DCOMPILE_WARNINGS_ARE_ERRORS
                                  : compile_flags;
    win32::com_ptr<win32::ID3DBlob> code;
    win32::com_ptr<win32::ID3DBlob> errors;
    // The macro and include arguments are null: the profile define reaches the shader only through
    // the text, and an #include in the source fails to compile.
    const win32::HRESULT result = win32::D3DCompile2(
        text.data(), text.size(), "no filename", nullptr, nullptr, source.entry_point.c_str(),
        profile.c_str(), flags, 0, 0, nullptr, 0, code.receive(), errors.receive());
    const std::string messages = text_of(errors);
    if (!messages.empty()) {
        logger.log(text);
        if (win32::FAILED(result)) {
            logger.log(&logging::error, messages);
            logger.log(&logging::error,
                       "Shader compilation failed with D3DX11CompileFromMemory() " + source.display_name);
            policy.compilation_failed(result, "D3DX11CompileFromMemory() " + source.display_name,
                                      messages);
            // Reached only when the callback returns; without it a failed compile would go on to
            // the warning branch.
            throw std::logic_error("the compilation error policy did not throw");
        }
        logger.log(&logging::warning,
                   "Shader compilation warnings with D3DX11CompileFromMemory()" + source.display_name);
        logger.log(&logging::warning, messages);
    }
    // Also covers a call that reports success but yields no code, in which case the policy
    // receives a success value.
    if (win32::FAILED(result) || !code) {
        policy.call_failed(result);
        throw std::logic_error("the call error policy did not throw");
    }
    return shader_bytecode(code->GetBufferPointer(), code->GetBufferSize(), "");
}

} // namespace vyre::graphics::dx
