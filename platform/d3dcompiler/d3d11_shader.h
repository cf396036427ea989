/*
 * Declares the description structs that reflection calls fill in, and the abstract interfaces that
 * hand them out. A caller walks down from ID3D11ShaderReflection to a constant buffer, then a
 * variable, then its type, calling GetDesc at each level. The counts in one description bound the
 * indices for the next: ConstantBuffers for GetConstantBufferByIndex and Variables for
 * GetVariableByIndex.
 */
#pragma once
// Shader reflection: what a compiled shader declares, read from its bytecode container.
// The constant-buffer, variable and type objects belong to the reflection object and are
// not reference-counted. Lookups out of range or by an unknown name give a stand-in whose
// GetDesc fails with E_FAIL, never null.
#include "platform/com.h"
#include "platform/d3dcommon.h"

namespace win32 {

struct D3D11_SHADER_DESC {
    UINT Version;
    LPCSTR Creator;
    UINT Flags;
    UINT ConstantBuffers;
    UINT BoundResources;
    UINT InputParameters;
    UINT OutputParameters;
};

// One bound resource. An array of four textures declared at register t2 has BindPoint 2 and
// BindCount 4.
struct D3D11_SHADER_INPUT_BIND_DESC {
    LPCSTR Name;
    D3D_SHADER_INPUT_TYPE Type;
    UINT BindPoint;
    UINT BindCount;
    UINT uFlags;
    D3D_RESOURCE_RETURN_TYPE ReturnType;
    D3D_SRV_DIMENSION Dimension;
    UINT NumSamples;
};

struct D3D11_SHADER_BUFFER_DESC {
    LPCSTR Name;
    D3D_CBUFFER_TYPE Type;
    UINT Variables;
    UINT Size;
    UINT uFlags;
};

// StartOffset and Size are in bytes, with the offset counted from the start of the constant
// buffer.
struct D3D11_SHADER_VARIABLE_DESC {
    LPCSTR Name;
    UINT StartOffset;
    UINT Size;
    UINT uFlags;
    void* DefaultValue;
    UINT StartTexture;
    UINT TextureSize;
    UINT StartSampler;
    UINT SamplerSize;
};

// Elements is 0 for a variable that is not an array. Members counts a struct's fields; the type
// interface here offers no call to reach them.
struct D3D11_SHADER_TYPE_DESC {
    D3D_SHADER_VARIABLE_CLASS Class;
    D3D_SHADER_VARIABLE_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT Members;
    UINT Offset;
    LPCSTR Name;
};

// The semantic is split into name and index, so TEXCOORD3 is "TEXCOORD" with index 3. Mask has one
// bit per component, x being 1 and w 8, so a float3 starting at x has mask 7.
struct D3D11_SIGNATURE_PARAMETER_DESC {
    LPCSTR SemanticName;
    UINT SemanticIndex;
    UINT Register;
    D3D_NAME SystemValueType;
    D3D_REGISTER_COMPONENT_TYPE ComponentType;
    BYTE Mask;
    BYTE ReadWriteMask;
    UINT Stream;
};

struct ID3D11ShaderReflectionType {
    virtual HRESULT GetDesc(D3D11_SHADER_TYPE_DESC* desc) = 0;

protected:
    // Protected and non-virtual, so callers cannot delete the object through this interface; the
    // same holds for the variable and constant-buffer interfaces.
    ~ID3D11ShaderReflectionType() = default;
};

struct ID3D11ShaderReflectionVariable {
    virtual HRESULT GetDesc(D3D11_SHADER_VARIABLE_DESC* desc) = 0;
    virtual ID3D11ShaderReflectionType* GetType() = 0;

protected:
    ~ID3D11ShaderReflectionVariable() = default;
};

struct ID3D11ShaderReflectionConstantBuffer {
    virtual HRESULT GetDesc(D3D11_SHADER_BUFFER_DESC* desc) = 0;
    virtual ID3D11ShaderReflectionVariable* GetVariableByIndex(UINT index) = 0;
    virtual ID3D11ShaderReflectionVariable* GetVariableByName(LPCSTR name) = 0;

protected:
    ~ID3D11ShaderReflectionConstantBuffer() = default;
};

// The one interface here that derives from IUnknown, so it alone is released by its user.
struct ID3D11ShaderReflection : IUnknown {
    WIN32_COM_INTERFACE(ID3D11ShaderReflection, IUnknown)
    virtual HRESULT GetDesc(D3D11_SHADER_DESC* desc) = 0;
    virtual ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) = 0;
    virtual ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) = 0;
    // E_INVALIDARG out of range, as the other three indexed descriptions.
    virtual HRESULT GetResourceBindingDesc(UINT index, D3D11_SHADER_INPUT_BIND_DESC* desc) = 0;
    virtual HRESULT GetResourceBindingDescByName(LPCSTR name,
                                                 D3D11_SHADER_INPUT_BIND_DESC* desc) = 0;
    virtual HRESULT GetInputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) = 0;
    virtual HRESULT GetOutputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) = 0;
};

// A reference to the interface's own iid, so both names denote the same object.
inline constexpr const IID& IID_ID3D11ShaderReflection = ID3D11ShaderReflection::iid;

} // namespace win32
