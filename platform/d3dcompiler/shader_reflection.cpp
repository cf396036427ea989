// D3DReflect: the reflection interfaces over a parsed bytecode container.
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/d3dcompiler/shader_container.h"
#include "platform/d3dcompiler/test_api.h"
#include "platform/faults.h"
#include "platform/errors.h"

namespace win32 {
namespace {

// Relaxed atomic increments suffice: parallel calls must not lose a count, but nothing else is
// ordered by it.
std::atomic<unsigned> g_reflect_calls{0};

// A view of one variable's type that owns nothing and has no reference count: the pointed-to
// variable must outlive it. A null variable makes a placeholder whose GetDesc returns E_FAIL.
// Struct members are not described, so the member count and offset are reported as 0 and the type
// name as null.
class reflection_type final : public ID3D11ShaderReflectionType {
public:
    explicit reflection_type(const shader_variable* variable) : m_variable(variable) {}
    HRESULT GetDesc(D3D11_SHADER_TYPE_DESC* desc) override {
        if (m_variable == nullptr || desc == nullptr) return E_FAIL;
        *desc = {m_variable->type_class, m_variable->type, m_variable->rows,
                 m_variable->columns, m_variable->elements, 0, 0, nullptr};
        return S_OK;
    }

private:
    const shader_variable* m_variable;
};

// Holds its type view by value, so GetType can return a non-null pointer even for the placeholder,
// and that pointer lives as long as this object. The Name given out by GetDesc is likewise
// borrowed from the variable, not copied.
class reflection_variable final : public ID3D11ShaderReflectionVariable {
public:
    explicit reflection_variable(const shader_variable* variable)
        : m_variable(variable), m_type(variable) {}
    HRESULT GetDesc(D3D11_SHADER_VARIABLE_DESC* desc) override {
        if (m_variable == nullptr || desc == nullptr) return E_FAIL;
        *desc = {};
        desc->Name = m_variable->name.c_str();
        desc->StartOffset = m_variable->offset;
        desc->Size = m_variable->size;
        // All bits set means that the variable occupies no texture or sampler slot; 0 would name a
        // real one.
        desc->StartTexture = 0xFFFFFFFF;
        desc->StartSampler = 0xFFFFFFFF;
        return S_OK;
    }
    ID3D11ShaderReflectionType* GetType() override { return &m_type; }

private:
    const shader_variable* m_variable;
    reflection_type m_type;
};

// Stands in for a variable that was not found, so that a chained lookup needs no null checks: an
// unknown name followed by GetType()->GetDesc() ends in E_FAIL. It is shared by all reflections
// and has no state that calls change.
reflection_variable g_missing_variable{nullptr};

// Wraps each variable of the buffer at the same index it has in buffer->variables; lookups by name
// rely on that match. The vector is filled in the constructor only, so pointers to its elements
// stay valid for the life of this object.
class reflection_constant_buffer final : public ID3D11ShaderReflectionConstantBuffer {
public:
    explicit reflection_constant_buffer(const shader_constant_buffer* buffer) : m_buffer(buffer) {
        if (buffer == nullptr) return;
        m_variables.reserve(buffer->variables.size());
        for (const auto& variable : buffer->variables) m_variables.emplace_back(&variable);
    }
    HRESULT GetDesc(D3D11_SHADER_BUFFER_DESC* desc) override {
        if (m_buffer == nullptr || desc == nullptr) return E_FAIL;
        *desc = {m_buffer->name.c_str(), D3D_CT_CBUFFER,
                 static_cast<UINT>(m_buffer->variables.size()), m_buffer->size, 0};
        return S_OK;
    }
    ID3D11ShaderReflectionVariable* GetVariableByIndex(UINT index) override {
        return index < m_variables.size() ? &m_variables[index] : &g_missing_variable;
    }
    ID3D11ShaderReflectionVariable* GetVariableByName(LPCSTR name) override {
        // The first match wins. For the null buffer m_variables is empty, so the loop ends before
        // m_buffer would be dereferenced.
        for (std::size_t i = 0; name != nullptr && i < m_variables.size(); ++i) {
            if (m_buffer->variables[i].name == name) return &m_variables[i];
        }
        return &g_missing_variable;
    }

private:
    const shader_constant_buffer* m_buffer;
    std::vector<reflection_variable> m_variables;
};

// The buffer counterpart of g_missing_variable: it has no variables, so each lookup on it leads on
// to that placeholder.
reflection_constant_buffer g_missing_buffer{nullptr};

// The last field is the sample count: 0 for a resource without a dimension, all bits set for one
// that has a dimension. The name points into `resource` and lives only as long as it does.
void describe(const shader_resource_binding& resource, D3D11_SHADER_INPUT_BIND_DESC* desc) {
    *desc = {resource.name.c_str(), resource.type,      resource.bind_point,
             resource.bind_count,  resource.flags,     resource.return_type,
             resource.dimension,   resource.dimension == 0 ? 0u : 0xFFFFFFFFu};
}

// Serves inputs and outputs alike. The position in the list doubles as the register number, while
// element.index is the semantic index: a third element TEXCOORD1 reports semantic index 1 and
// register 2. The same mask is given as the declared and the used components.
HRESULT describe(const std::vector<shader_signature_element>& elements, UINT index,
                 D3D11_SIGNATURE_PARAMETER_DESC* desc) {
    if (index >= elements.size() || desc == nullptr) return E_INVALIDARG;
    const auto& element = elements[index];
    const auto mask = static_cast<BYTE>(element.mask);
    *desc = {element.semantic.c_str(), element.index, index, element.system_value,
             element.component_type, mask, mask, 0};
    return S_OK;
}

// The version word of a target: program kind (0 pixel, 1 vertex) in the high half, then
// the major and minor shader model.
UINT version_of(const shader_container& container) {
    const UINT kind = container.stage == shader_stage::pixel ? 0 : 1;
    // Reads single digits at fixed places, as in "ps_5_0": '5' at 3 and '0' at 5 give 0x50 for a
    // pixel shader, and "vs_4_1" gives 0x10041 for a vertex shader. A target too short for a digit
    // yields 0 for that part.
    const UINT major = container.target.size() > 3 ? container.target[3] - '0' : 0;
    const UINT minor = container.target.size() > 5 ? container.target[5] - '0' : 0;
    return (kind << 16) | (major << 4) | minor;
}

// Owns the parsed container, while the buffer views and every name handed out point into it. Those
// pointers therefore die with the last reference to this object, and m_container must not be
// changed after construction.
class shader_reflection final : public com_object<ID3D11ShaderReflection> {
public:
    explicit shader_reflection(shader_container container) : m_container(std::move(container)) {
        m_buffers.reserve(m_container.constant_buffers.size());
        // The views take addresses inside m_container, not inside the constructor's parameter,
        // which has been moved from by now.
        for (const auto& buffer : m_container.constant_buffers) m_buffers.emplace_back(&buffer);
    }

    HRESULT GetDesc(D3D11_SHADER_DESC* desc) override {
        if (desc == nullptr) return E_INVALIDARG;
        *desc = {version_of(m_container), "Tessarin software shader compiler", 0,
                 static_cast<UINT>(m_container.constant_buffers.size()),
                 static_cast<UINT>(m_container.resources.size()),
                 static_cast<UINT>(m_container.inputs.size()),
                 static_cast<UINT>(m_container.outputs.size())};
        return S_OK;
    }
    ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) override {
        return index < m_buffers.size() ? &m_buffers[index] : &g_missing_buffer;
    }
    ID3D11ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) override {
        for (std::size_t i = 0; name != nullptr && i < m_buffers.size(); ++i) {
            if (m_container.constant_buffers[i].name == name) return &m_buffers[i];
        }
        return &g_missing_buffer;
    }
    HRESULT GetResourceBindingDesc(UINT index, D3D11_SHADER_INPUT_BIND_DESC* desc) override {
        if (index >= m_container.resources.size() || desc == nullptr) return E_INVALIDARG;
        describe(m_container.resources[index], desc);
        return S_OK;
    }
    HRESULT GetResourceBindingDescByName(LPCSTR name,
                                         D3D11_SHADER_INPUT_BIND_DESC* desc) override {
        for (const auto& resource : m_container.resources) {
            // The null checks sit inside the loop condition, so a null argument matches nothing
            // and falls through to E_INVALIDARG, as an unknown name does.
            if (name != nullptr && desc != nullptr && resource.name == name) {
                describe(resource, desc);
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }
    HRESULT GetInputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) override {
        return describe(m_container.inputs, index, desc);
    }
    HRESULT GetOutputParameterDesc(UINT index, D3D11_SIGNATURE_PARAMETER_DESC* desc) override {
        return describe(m_container.outputs, index, desc);
    }

private:
    shader_container m_container;
    std::vector<reflection_constant_buffer> m_buffers;
};

} // namespace

HRESULT D3DReflect(const void* code, SIZE_T size, REFIID riid, void** reflector) {
    // Counted before anything can fail, so rejected calls and injected failures are included.
    g_reflect_calls.fetch_add(1, std::memory_order_relaxed);
    if (faults::take("D3DReflect")) return static_cast<HRESULT>(GetLastError());
    if (reflector == nullptr) return E_INVALIDARG;
    *reflector = nullptr;
    shader_container container;
    // Parsing comes before the interface check: a malformed container reports its parse error even
    // if riid is wrong too. In both cases *reflector is already null.
    if (const HRESULT result = read_shader_container(code, size, container); FAILED(result)) {
        return result;
    }
    if (riid != IID_ID3D11ShaderReflection) return E_NOINTERFACE;
    *reflector = static_cast<ID3D11ShaderReflection*>(new shader_reflection(std::move(container)));
    return S_OK;
}

namespace d3dcompiler_test {

unsigned reflect_calls() { return g_reflect_calls.load(std::memory_order_relaxed); }

} // namespace d3dcompiler_test

} // namespace win32
