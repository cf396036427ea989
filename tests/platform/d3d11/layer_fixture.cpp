/*
 * Builds a device, its immediate context and an observer for each test, and offers helpers that
 * create resources on them. SetUp goes through recreate, which a test can call again to get a
 * device on another runtime. The helpers check their own result with EXPECT, so a failed creation
 * is recorded even if the caller looks at nothing. TearDown turns messages left in the observer
 * into failures, then releases context and device and counts what is still alive.
 */
#include "tests/platform/d3d11/layer_fixture.h"

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/faults.h"

namespace win32::testing {

// Empty options give the default runtime, and the default flags argument asks for the debug tier.
void d3d11_layer_test::SetUp() { recreate({}); }

// The old context and device go first, and the observer is replaced last. Messages of the old
// device that were not taken by then are lost with its observer, so a test that cares must take
// them before calling this.
void d3d11_layer_test::recreate(const d3d11_test::runtime_options& runtime, UINT flags) {
    m_immediate.reset();
    m_device.reset();
    d3d11_test::set_runtime(runtime);
    com_ptr<ID3D11Device> device;
    com_ptr<ID3D11DeviceContext> immediate;
    const D3D_FEATURE_LEVEL level = runtime.has_11_1 ? D3D_FEATURE_LEVEL_11_1 : D3D_FEATURE_LEVEL_11_0;
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, flags, &level, 1,
                                D3D11_SDK_VERSION, device.receive(), nullptr, immediate.receive()),
              S_OK);
    // The options are set beside the create call rather than passed to it, so they are put back
    // here and do not reach a device made later.
    d3d11_test::reset_runtime();
    // Without the 11.1 runtime the fixture still holds the interfaces as their 11.1 forms:
    // the software objects implement them, and the tests call only 11.0 methods there.
    m_device = com_ptr<ID3D11Device1>(static_cast<ID3D11Device1*>(device.get()));
    m_immediate = com_ptr<ID3D11DeviceContext1>(static_cast<ID3D11DeviceContext1*>(immediate.get()));
    m_observer = std::make_unique<d3d11_test::device_observer>(device.get());
}

void d3d11_layer_test::TearDown() {
    // Faults are cleared before anything is released, so an injected one does not act on the
    // clean-up.
    faults::clear();
    for (const auto& message : m_observer->messages()) {
        ADD_FAILURE() << "unexpected message " << message.id << ": " << message.description;
    }
    m_immediate.reset();
    m_device.reset();
    // The observer must outlive the device for this count, which is why it is not reset above.
    EXPECT_EQ(m_observer->live_objects(), 0) << "objects outlived the test";
}

std::vector<std::string> d3d11_layer_test::take_messages() {
    std::vector<std::string> ids;
    for (const auto& message : m_observer->messages()) ids.push_back(message.id);
    m_observer->clear_messages();
    return ids;
}

com_ptr<ID3DBlob> d3d11_layer_test::compile(std::string_view text, const char* entry,
                                            const char* target) {
    // A function that returns a value cannot use the ASSERT macros, so this helper and those below
    // use EXPECT and return whatever pointer they got.
    com_ptr<ID3DBlob> code;
    com_ptr<ID3DBlob> errors;
    const HRESULT result = D3DCompile2(text.data(), text.size(), "no filename", nullptr, nullptr,
                                       entry, target, 0, 0, 0, nullptr, 0, code.receive(),
                                       errors.receive());
    EXPECT_EQ(result, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    return code;
}

com_ptr<ID3D11VertexShader> d3d11_layer_test::vertex_shader(std::string_view text, const char* entry) {
    const com_ptr<ID3DBlob> code = compile(text, entry, "vs_5_0");
    com_ptr<ID3D11VertexShader> shader;
    EXPECT_EQ(m_device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr,
                                           shader.receive()),
              S_OK);
    return shader;
}

com_ptr<ID3D11PixelShader> d3d11_layer_test::pixel_shader(std::string_view text, const char* entry) {
    const com_ptr<ID3DBlob> code = compile(text, entry, "ps_5_0");
    com_ptr<ID3D11PixelShader> shader;
    EXPECT_EQ(m_device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr,
                                          shader.receive()),
              S_OK);
    return shader;
}

com_ptr<ID3D11Buffer> d3d11_layer_test::buffer(UINT size, D3D11_USAGE usage, UINT bind,
                                               const void* data) {
    D3D11_BUFFER_DESC desc{size, usage, bind, 0, 0, 0};
    // The access flags follow from the usage: dynamic buffers must be writable and may not be
    // readable, staging buffers get both, and other usages keep 0.
    if (usage == D3D11_USAGE_DYNAMIC) desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    if (usage == D3D11_USAGE_STAGING) desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    const D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
    com_ptr<ID3D11Buffer> result;
    // Without data the call gets a null pointer, not a description whose data pointer is null.
    EXPECT_EQ(m_device->CreateBuffer(&desc, data != nullptr ? &initial : nullptr, result.receive()), S_OK);
    return result;
}

com_ptr<ID3D11Texture2D> d3d11_layer_test::texture(UINT width, UINT height, DXGI_FORMAT format,
                                                   UINT bind, UINT array_size, UINT mips) {
    const D3D11_TEXTURE2D_DESC desc{width, height, mips, array_size, format, {1, 0},
                                    D3D11_USAGE_DEFAULT, bind, 0, 0};
    com_ptr<ID3D11Texture2D> result;
    EXPECT_EQ(m_device->CreateTexture2D(&desc, nullptr, result.receive()), S_OK);
    return result;
}

com_ptr<ID3D11DeviceContext1> d3d11_layer_test::deferred_context() {
    com_ptr<ID3D11DeviceContext1> context;
    EXPECT_EQ(m_device->CreateDeferredContext1(0, context.receive()), S_OK);
    return context;
}

} // namespace win32::testing
