/*
 * Compiles HLSL text to bytecode and derives the engine's reflection record from bytecode. Both
 * operations first check the enabled flag. Compilation reports its failures through the error
 * policy built here, which turns them into this back-end's exceptions, while reflection tries the
 * stored record before asking the native compiler library.
 */
#include "engine/graphics/dx/dx_shader_compiler.h"

#include "engine/core/progress_report.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/dx/dx_error.h"
#include "engine/graphics/dx/dx_shader_reflection.h"
#include "engine/graphics/dx/hlsl_compilation.h"
#include "engine/graphics/feature_level.h"
#include "engine/graphics/reflection_file.h"
#include "engine/graphics/registered_service.h"
#include "platform/d3dcompiler/d3dcompiler_api.h"

namespace vyre::graphics::dx {
namespace {

// Both callbacks leave by throwing. The first keeps the compiler's own text along with the result;
// the second has only the result to report. The location they record is the callback's own, not
// that of the code calling it.
hlsl_error_policy dx11_errors() {
    hlsl_error_policy policy;
    policy.compilation_failed = [](win32::HRESULT result, const std::string& call,
                                   const std::string& text) {
        compilation_error error(result, call, text);
        error.add_location_context(__FILE_NAME__, __LINE__, __PRETTY_FUNCTION__, "result");
        throw error;
    };
    policy.call_failed = [](win32::HRESULT result) {
        throw_function_error(result, __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__, "result");
    };
    return policy;
}

} // namespace

// The shader model is read once and the feature level is not kept, so a compiler serves one level
// for its whole life. The symbol table and the logger are kept as pointers and must outlive it.
dx_shader_compiler::dx_shader_compiler(const globals& registry, feature_level& level,
                                       logging::logger& logger)
    : m_symbols(&registered_service<symbol_table>(registry, "symbol table")),
      m_major(level.shader_model_major()),
      m_minor(level.shader_model_minor()),
      m_logger(&logger) {}

void dx_shader_compiler::require_enabled() const {
    if (!m_is_enabled) {
        throw_dx_error("Shader are not allowed to be compiled at this point! ", __FILE_NAME__,
                       __LINE__, __PRETTY_FUNCTION__, "m_is_enabled");
    }
}

shader_bytecode dx_shader_compiler::compile_shader(const std::string& text,
                                                   const std::string& entry_point,
                                                   shader_type type,
                                                   const std::string& display_name,
                                                   compilation_warning_mode mode) {
    require_enabled();
    shader_bytecode bytecode = compile_hlsl(
        {text, entry_point, type, display_name, mode, m_major, m_minor}, *m_logger, dx11_errors());
    if (m_progress != nullptr) m_progress->step(100);
    ++m_compiled;
    return bytecode;
}

std::unique_ptr<shader_reflection> dx_shader_compiler::reflect_shader(
    const shader_bytecode& bytecode) {
    require_enabled();
    // The name is what finds the stored record. Unnamed bytecode skips both the load here and the
    // save below, so it is reflected natively on each call. A null result from the load falls
    // through to native reflection.
    if (!bytecode.name().empty()) {
        if (auto stored = try_load_reflection(bytecode.name(), *m_symbols)) return stored;
    }
    win32::com_ptr<win32::ID3D11ShaderReflection> native;
    // The call's text is given explicitly, so an error shows this wording in place of the argument
    // as written.
    VYRE_DX_CHECK_AS(win32::D3DReflect(bytecode.bytes().data(), bytecode.bytes().size(),
                                       win32::IID_ID3D11ShaderReflection,
                                       reinterpret_cast<void**>(native.receive())),
                     "D3DReflect(bytecode.pointer(), bytecode.size(), "
                     "IID_ID3D11ShaderReflection, reinterpret_cast<void**>(native.receive()))");
    std::unique_ptr<shader_reflection> record = build_shader_reflection(*native, *m_symbols);
    // Saving comes last, so a reflection that failed to build leaves no file for later calls to
    // pick up.
    if (!bytecode.name().empty()) save_reflection(*record, bytecode.name());
    return record;
}

} // namespace vyre::graphics::dx
