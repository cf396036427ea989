#pragma once
// The shader compiler's entry points: HLSL to the layer's bytecode container
// (shader_container.h), and reflection of compiled bytecode. HLSL is read by glslang's
// HLSL front end.
#include "platform/com.h"
#include "platform/d3dcompiler/d3d11_shader.h"

namespace win32 {

struct D3D_SHADER_MACRO {
    LPCSTR Name;
    LPCSTR Definition;
};

// Include handlers are not served: a text that includes another fails to compile.
struct ID3DInclude;

inline constexpr UINT D3DCOMPILE_DEBUG = 0x1;
inline constexpr UINT D3DCOMPILE_SKIP_VALIDATION = 0x2;
inline constexpr UINT D3DCOMPILE_SKIP_OPTIMIZATION = 0x4;
inline constexpr UINT D3DCOMPILE_PACK_MATRIX_ROW_MAJOR = 0x8;
inline constexpr UINT D3DCOMPILE_PACK_MATRIX_COLUMN_MAJOR = 0x10;
inline constexpr UINT D3DCOMPILE_ENABLE_STRICTNESS = 0x800;
inline constexpr UINT D3DCOMPILE_OPTIMIZATION_LEVEL3 = 0x8000;
inline constexpr UINT D3DCOMPILE_WARNINGS_ARE_ERRORS = 0x40000;

// Compiles `size` bytes of HLSL (no terminator needed) for the entry point and a target of
// "vs" or "ps" with "_5_0", "_4_1", "_4_0", "_4_0_level_9_3" or "_4_0_level_9_1".
// Success: S_OK, the bytecode, and a message blob only when there were warnings. Failure:
// E_FAIL and the messages (E_INVALIDARG for a null text or out-pointer). Of the flags,
// only D3DCOMPILE_WARNINGS_ARE_ERRORS changes the result.
HRESULT D3DCompile2(const void* source, SIZE_T size, LPCSTR source_name,
                    const D3D_SHADER_MACRO* defines, ID3DInclude* include, LPCSTR entry_point,
                    LPCSTR target, UINT flags1, UINT flags2, UINT secondary_data_flags,
                    const void* secondary_data, SIZE_T secondary_data_size, ID3DBlob** code,
                    ID3DBlob** error_messages);
HRESULT D3DCompile(const void* source, SIZE_T size, LPCSTR source_name,
                   const D3D_SHADER_MACRO* defines, ID3DInclude* include, LPCSTR entry_point,
                   LPCSTR target, UINT flags1, UINT flags2, ID3DBlob** code,
                   ID3DBlob** error_messages);

// A reflection object (IID_ID3D11ShaderReflection) over compiled bytecode; E_INVALIDARG
// for bytes that are not a whole container, E_NOINTERFACE for another interface.
HRESULT D3DReflect(const void* code, SIZE_T size, REFIID riid, void** reflector);

} // namespace win32
