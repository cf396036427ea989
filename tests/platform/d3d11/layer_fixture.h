#pragma once
// A debug-tier device on the software runtime. TearDown fails the test on any message the
// test did not take with `take_messages`, and on any object still alive once the test has
// released its own and the fixture the device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d11/d3d11_api.h"
#include "platform/d3d11/test_api.h"

namespace win32::testing {

class d3d11_layer_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the device again on another runtime.
    void recreate(const d3d11_test::runtime_options& runtime, UINT flags = D3D11_CREATE_DEVICE_DEBUG);
    // The ids of the messages raised so far, which are then forgotten.
    std::vector<std::string> take_messages();

    com_ptr<ID3DBlob> compile(std::string_view text, const char* entry, const char* target);
    com_ptr<ID3D11VertexShader> vertex_shader(std::string_view text, const char* entry);
    com_ptr<ID3D11PixelShader> pixel_shader(std::string_view text, const char* entry);
    com_ptr<ID3D11Buffer> buffer(UINT size, D3D11_USAGE usage, UINT bind,
                                 const void* data = nullptr);
    com_ptr<ID3D11Texture2D> texture(UINT width, UINT height, DXGI_FORMAT format, UINT bind,
                                     UINT array_size = 1, UINT mips = 1);
    com_ptr<ID3D11DeviceContext1> deferred_context();

    com_ptr<ID3D11Device1> m_device;
    com_ptr<ID3D11DeviceContext1> m_immediate;
    std::unique_ptr<d3d11_test::device_observer> m_observer;
};

} // namespace win32::testing
