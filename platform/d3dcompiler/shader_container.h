#pragma once
// The bytecode container the compiler writes and every consumer of compiled shaders reads
// (shader creation, input layouts, reflection, pipeline states). It holds the shader's
// interface, not code: the software devices execute nothing. Little-endian, every string
// and list length-prefixed:
//
//   "VSHC" u32 version, u32 stage, str target, str entry point
//   u32 n, n x input element      element: str semantic, u32 index, u32 system value,
//   u32 n, n x output element              u32 component type, u32 mask
//   u32 n, n x constant buffer    buffer: str name, u32 bind point, u32 size,
//                                         u32 n, n x variable
//                                 variable: str name, u32 offset, u32 size, u32 class,
//                                           u32 type, u32 rows, u32 columns, u32 elements
//   u32 n, n x resource           resource: str name, u32 type, u32 bind point,
//                                           u32 bind count, u32 flags, u32 dimension,
//                                           u32 return type
//
// where str is u32 length plus bytes. Nothing may follow the last list.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/d3dcommon.h"

namespace win32 {

inline constexpr UINT shader_container_version = 1;

enum class shader_stage : UINT { vertex = 0, pixel = 1 };

struct shader_signature_element {
    std::string semantic;  // without its index: "TEXCOORD", "SV_POSITION"
    UINT index = 0;
    D3D_NAME system_value = D3D_NAME_UNDEFINED;
    D3D_REGISTER_COMPONENT_TYPE component_type = D3D_REGISTER_COMPONENT_UNKNOWN;
    UINT mask = 0;

    bool operator==(const shader_signature_element&) const = default;
};

struct shader_variable {
    std::string name;
    UINT offset = 0;
    UINT size = 0;
    D3D_SHADER_VARIABLE_CLASS type_class = D3D_SVC_SCALAR;
    D3D_SHADER_VARIABLE_TYPE type = D3D_SVT_FLOAT;
    UINT rows = 1;
    UINT columns = 1;
    UINT elements = 0;  // 0: not an array

    bool operator==(const shader_variable&) const = default;
};

struct shader_constant_buffer {
    std::string name;
    UINT bind_point = 0;
    UINT size = 0;  // a multiple of 16
    std::vector<shader_variable> variables;

    bool operator==(const shader_constant_buffer&) const = default;
};

struct shader_resource_binding {
    std::string name;
    D3D_SHADER_INPUT_TYPE type = D3D_SIT_TEXTURE;
    UINT bind_point = 0;
    UINT bind_count = 1;
    UINT flags = 0;
    D3D_SRV_DIMENSION dimension = D3D_SRV_DIMENSION_UNKNOWN;
    D3D_RESOURCE_RETURN_TYPE return_type = 0;

    bool operator==(const shader_resource_binding&) const = default;
};

struct shader_container {
    shader_stage stage = shader_stage::vertex;
    std::string target;
    std::string entry_point;
    std::vector<shader_signature_element> inputs;
    std::vector<shader_signature_element> outputs;
    std::vector<shader_constant_buffer> constant_buffers;
    // Samplers, shader resources, unordered-access views, then constant buffers, each by
    // bind point: the order reflection reports.
    std::vector<shader_resource_binding> resources;

    bool operator==(const shader_container&) const = default;
};

std::vector<std::byte> write_shader_container(const shader_container& container);

// S_OK, or E_INVALIDARG when the bytes are not a whole container of this version.
HRESULT read_shader_container(std::span<const std::byte> bytes, shader_container& container);
// The same over a blob's or a caller's pointer and size; a null pointer is E_INVALIDARG.
HRESULT read_shader_container(const void* bytes, SIZE_T size, shader_container& container);

} // namespace win32
