// Reads arbitrary bytes as compiled shader bytecode, as shader creation and D3DReflect do.
// Any input must be read whole or refused with E_INVALIDARG, never crash, hang or allocate
// beyond its size; what is read must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/d3dcompiler/shader_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    win32::shader_container container;
    if (win32::read_shader_container(data, size, container) != win32::S_OK) return 0;
    const std::vector<std::byte> written = win32::write_shader_container(container);
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0) std::abort();

    win32::com_ptr<win32::ID3D11ShaderReflection> reflection;
    if (win32::FAILED(win32::D3DReflect(data, size, win32::IID_ID3D11ShaderReflection,
                                        reinterpret_cast<void**>(reflection.receive())))) {
        std::abort();
    }
    win32::D3D11_SHADER_DESC desc{};
    reflection->GetDesc(&desc);
    for (win32::UINT i = 0; i < desc.ConstantBuffers; ++i) {
        win32::D3D11_SHADER_BUFFER_DESC buffer{};
        auto* constants = reflection->GetConstantBufferByIndex(i);
        constants->GetDesc(&buffer);
        for (win32::UINT j = 0; j <= buffer.Variables; ++j) {
            win32::D3D11_SHADER_VARIABLE_DESC variable{};
            constants->GetVariableByIndex(j)->GetDesc(&variable);
        }
    }
    return 0;
}
