#pragma once
// HLSL to bytecode with the shader model of the device's feature level, and bytecode to
// the engine's reflection record, read from the shader's reflection file when its bytecode
// is named. Used on the main thread while a stage loads.
#include <memory>
#include <string>

#include "engine/graphics/resource_descs.h"
#include "engine/graphics/shader_bytecode.h"
#include "engine/graphics/shader_reflection.h"

namespace vyre {
class globals;
class progress_report;
class symbol_table;
} // namespace vyre

namespace vyre::logging {
class logger;
}

namespace vyre::graphics {
class feature_level;
}

namespace vyre::graphics::dx {

class dx_shader_compiler {
public:
    // Looks the symbol table up in the registry (graphics_error when none is registered).
    dx_shader_compiler(const globals& registry, feature_level& level, logging::logger& logger);

    shader_bytecode compile_shader(const std::string& text, const std::string& entry_point,
                                   shader_type type, const std::string& display_name,
                                   compilation_warning_mode mode);
    std::unique_ptr<shader_reflection> reflect_shader(const shader_bytecode& bytecode);

    // While disabled, both operations throw dx_error.
    void set_enabled(bool enabled) { m_is_enabled = enabled; }
    // Advanced by 100 after each successful compilation; null detaches.
    void attach_progress(progress_report* progress) { m_progress = progress; }
    int compiled_count() const { return m_compiled; }

private:
    void require_enabled() const;

    symbol_table* m_symbols;
    int m_major;
    int m_minor;
    logging::logger* m_logger;
    bool m_is_enabled = true;
    progress_report* m_progress = nullptr;
    int m_compiled = 0;
};

} // namespace vyre::graphics::dx
