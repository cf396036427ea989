#pragma once
// A shader's reflection record from the native reflection of its bytecode: every resource
// binding by kind, constant buffers with their variables, and the input signature.
#include <memory>

#include "engine/graphics/shader_reflection.h"
#include "platform/d3dcompiler/d3d11_shader.h"

namespace vyre {
class symbol_table;
}

namespace vyre::graphics::dx {

// Throws dx_error for a binding type above 11, function_error for a failing description.
std::unique_ptr<shader_reflection> build_shader_reflection(win32::ID3D11ShaderReflection& reflection,
                                                           symbol_table& symbols);

} // namespace vyre::graphics::dx
