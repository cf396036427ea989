/*
 * Gathers the shader model, logger and error handlers and passes them with the source text to the
 * shared HLSL compile step. The handlers turn that step's failures into this back-end's
 * exceptions.
 */
#include "engine/graphics/dx12/dx12_shader_compiler.h"

#include "engine/graphics/dx/hlsl_compilation.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/feature_level.h"

namespace vyre::graphics::dx12 {

namespace {

constexpr char error_file[] = "dx12_shader_compiler";

dx::hlsl_error_policy dx12_errors() {
    dx::hlsl_error_policy policy;
    // Both handlers throw, so control never returns from them to the compile step; the location is
    // added first, while the error is still a local.
    policy.compilation_failed = [](win32::HRESULT result, const std::string& call, const std::string& messages) {
        dx12_compilation_error error(result, call.c_str(), messages.c_str());
        error.add_location_context(error_file, __LINE__, __PRETTY_FUNCTION__, "result");
        throw error;
    };
    policy.call_failed = [](win32::HRESULT result) {
        throw_function_error(result, error_file, __LINE__, __PRETTY_FUNCTION__, "result");
    };
    return policy;
}

} // namespace

// The shader model is read once here, so a later change in level has no effect; the logger is kept
// by pointer and must outlive the compiler.
dx12_shader_compiler::dx12_shader_compiler(feature_level& level, logging::logger& logger)
    : m_major(level.shader_model_major()), m_minor(level.shader_model_minor()), m_logger(&logger) {}

shader_bytecode dx12_shader_compiler::compile_shader(const std::string& text, const std::string& entry_point,
                                                     shader_type type, const std::string& display_name,
                                                     compilation_warning_mode mode) {
    if (!m_is_enabled) {
        throw_dx12_error("Shader are not allowed to be compiled at this point! ", error_file, __LINE__,
                         __PRETTY_FUNCTION__, "m_is_enabled");
    }
    return dx::compile_hlsl({text, entry_point, type, display_name, mode, m_major, m_minor}, *m_logger, dx12_errors());
}

} // namespace vyre::graphics::dx12
