#pragma once
// The compile step both Direct3D back-ends share: the profile and preamble from the shader
// model, D3DCompile2, and the log entries around it. How failures are raised is the
// caller's, so each back-end throws its own errors.
#include <functional>
#include <string>

#include "engine/graphics/resource_descs.h"
#include "engine/graphics/shader_bytecode.h"
#include "platform/types.h"

namespace vyre::logging {
class logger;
}

namespace vyre::graphics::dx {

// "vs" or "ps" and a suffix from the shader model: "_5_0" unless the major is 4; with 4,
// minor 0 "_4_0", 1 "_4_1", -1 "_4_0_level_9_3", -2 and -3 "_4_0_level_9_1", any other
// minor nothing.
std::string shader_profile(shader_type type, int major, int minor);
// "#define VYRE_SHADER_PROFILE <major x 10 + minor>\n".
std::string profile_preamble(int major, int minor);

struct hlsl_source {
    const std::string& text;
    const std::string& entry_point;
    shader_type type;
    // Names the shader in messages.
    const std::string& display_name;
    compilation_warning_mode mode;
    int major;
    int minor;
};

struct hlsl_error_policy {
    // Must throw: the result, the call text and the compiler's text.
    std::function<void(win32::HRESULT, const std::string&, const std::string&)> compilation_failed;
    // Must throw: a failure without any compiler text.
    std::function<void(win32::HRESULT)> call_failed;
};

// Compiles with flags 0x8808 (0x48808 with warnings as errors). When the compiler wrote any
// text, the whole source is logged first, then either the text and the failure line or the
// warnings line and the text. The bytecode comes back without a name.
shader_bytecode compile_hlsl(const hlsl_source& source, logging::logger& logger,
                             const hlsl_error_policy& policy);

} // namespace vyre::graphics::dx
