#pragma once
// What a linked glslang program declares, in the terms of the bytecode container: HLSL
// packing of constant buffers, register numbers, signatures with D3D semantics.
#include <string>

#include "platform/d3dcompiler/shader_container.h"

namespace glslang {
class TProgram;
}

namespace win32 {

// `program` has its reflection built. Matrices are reported as rows with row-major packing.
shader_container describe_shader_interface(const glslang::TProgram& program,
                                           shader_stage stage, const std::string& target,
                                           const std::string& entry_point, bool row_major);

} // namespace win32
