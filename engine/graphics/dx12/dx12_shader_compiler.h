#pragma once
// HLSL to bytecode for the Direct3D 12 back-end: the compile step both Direct3D back-ends
// share, with shader model 5.0 and this back-end's errors. There is no reflection step:
// the root signature is fixed by register.
#include <string>

#include "engine/graphics/resource_descs.h"
#include "engine/graphics/shader_bytecode.h"

namespace vyre::logging {
class logger;
}

namespace vyre::graphics {
class feature_level;
}

namespace vyre::graphics::dx12 {

class dx12_shader_compiler {
public:
    dx12_shader_compiler(feature_level& level, logging::logger& logger);

    // A failure with compiler messages throws dx12_compilation_error, one without
    // dx12_function_error; while disabled, dx12_error.
    shader_bytecode compile_shader(const std::string& text, const std::string& entry_point, shader_type type,
                                   const std::string& display_name, compilation_warning_mode mode);

    // Nothing in the program disables the compiler; tests do.
    void set_enabled(bool enabled) { m_is_enabled = enabled; }

private:
    int m_major;
    int m_minor;
    logging::logger* m_logger;
    bool m_is_enabled = true;
};

} // namespace vyre::graphics::dx12
