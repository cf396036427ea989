/*
 * Checks which shader resource, render target and depth stencil views a Direct3D 11 device agrees
 * to create, comparing the HRESULT of each creation call with the expected one. The descriptions
 * vary in format, dimension, flags and range, and the resources in their bind flags. The last test
 * looks at lifetime instead: it reaches a texture through its view after the test's own pointer to
 * it is gone.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

class views : public d3d11_layer_test {};

D3D11_SHADER_RESOURCE_VIEW_DESC array_view(DXGI_FORMAT format, UINT mip, UINT mips, UINT first,
                                           UINT slices) {
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    desc.Format = format;
    desc.ViewDimension = D3D_SRV_DIMENSION_TEXTURE2DARRAY;
    // The order is first mip, mip count, first slice, slice count. A count of 0xFFFFFFFF asks for
    // all that remain from the first one on.
    desc.Texture2DArray = {mip, mips, first, slices};
    return desc;
}

TEST_F(views, shader_resource_views_check_dimension_family_and_range) {
    // A shadow map: typeless 16-bit depth, four slices, two mips.
    const auto shadow = texture(64, 64, 53, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE, 4, 2);
    // Mips 0 and 1 and slices 0 to 3 exist. "one slice" takes the last of both, while "past the
    // slices" wants slices 2 to 4. "first mip out" starts at mip 2, where even an open-ended count
    // finds nothing to cover.
    const struct {
        const char* what;
        D3D11_SHADER_RESOURCE_VIEW_DESC desc;
        HRESULT result;
    } cases[] = {
        {"all remaining", array_view(56, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF), S_OK},
        {"one slice", array_view(56, 1, 1, 3, 1), S_OK},
        {"float member", array_view(54, 0, 2, 0, 4), S_OK},
        {"depth format", array_view(55, 0, 2, 0, 4), E_INVALIDARG},
        {"other family", array_view(28, 0, 2, 0, 4), E_INVALIDARG},
        {"typeless itself", array_view(53, 0, 2, 0, 4), E_INVALIDARG},
        {"past the slices", array_view(56, 0, 1, 2, 3), E_INVALIDARG},
        {"no mips", array_view(56, 0, 0, 0, 1), E_INVALIDARG},
        {"first mip out", array_view(56, 2, 0xFFFFFFFF, 0, 1), E_INVALIDARG},
    };
    for (const auto& c : cases) {
        com_ptr<ID3D11ShaderResourceView> view;
        EXPECT_EQ(m_device->CreateShaderResourceView(shadow.get(), &c.desc, view.receive()), c.result)
            << c.what;
    }
    // The resource is typeless: without a description there is no format to view it with.
    com_ptr<ID3D11ShaderResourceView> view;
    EXPECT_EQ(m_device->CreateShaderResourceView(shadow.get(), nullptr, view.receive()), E_INVALIDARG);
    // Format 56 passed in the array views above, so the dimension is what gets this one refused.
    D3D11_SHADER_RESOURCE_VIEW_DESC single{};
    single.Format = 56;
    single.ViewDimension = D3D_SRV_DIMENSION_TEXTURE2D;
    single.Texture2D = {0, 1};
    EXPECT_EQ(m_device->CreateShaderResourceView(shadow.get(), &single, view.receive()), E_INVALIDARG)
        << "a 2D view of an array";
}

TEST_F(views, each_kind_needs_its_bind_flag_and_format_kind) {
    const auto colour = texture(16, 16, 28, D3D11_BIND_SHADER_RESOURCE);
    const auto depth = texture(16, 16, 55, D3D11_BIND_DEPTH_STENCIL);
    com_ptr<ID3D11RenderTargetView> target;
    // A null description does not get round the bind flags: this texture was created for shader
    // resource use alone.
    EXPECT_EQ(m_device->CreateRenderTargetView(colour.get(), nullptr, target.receive()), E_INVALIDARG);
    com_ptr<ID3D11DepthStencilView> depth_view;
    EXPECT_EQ(m_device->CreateDepthStencilView(depth.get(), nullptr, depth_view.receive()), S_OK);
    // Format and dimension suit the depth texture, which was just viewed by default, so the Flags
    // value is what decides the failure.
    D3D11_DEPTH_STENCIL_VIEW_DESC flags{};
    flags.Format = 55;
    flags.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    flags.Flags = 4;
    EXPECT_EQ(m_device->CreateDepthStencilView(depth.get(), &flags, depth_view.receive()), E_INVALIDARG);
    com_ptr<ID3D11ShaderResourceView> sampled;
    EXPECT_EQ(m_device->CreateShaderResourceView(colour.get(), nullptr, sampled.receive()), S_OK);
    // A view made from a null description still reports a full one, filled in from the texture.
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    sampled->GetDesc(&desc);
    EXPECT_EQ(desc.ViewDimension, D3D_SRV_DIMENSION_TEXTURE2D);
    EXPECT_EQ(desc.Texture2D.MipLevels, 1u);
    EXPECT_EQ(m_device->CreateShaderResourceView(nullptr, nullptr, sampled.receive()), E_INVALIDARG);

    const auto structured = [&] {
        const D3D11_BUFFER_DESC buffer_desc{64, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0,
                                            D3D11_RESOURCE_MISC_BUFFER_STRUCTURED, 16};
        com_ptr<ID3D11Buffer> b;
        EXPECT_EQ(m_device->CreateBuffer(&buffer_desc, nullptr, b.receive()), S_OK);
        return b;
    }();
    // The buffer holds 64 / 16 = 4 elements. First 1 with count 3 ends exactly at the last one;
    // count 4 would need a fifth. Format stays zero because a structured buffer takes its layout
    // from its stride.
    D3D11_SHADER_RESOURCE_VIEW_DESC elements{};
    elements.ViewDimension = D3D_SRV_DIMENSION_BUFFER;
    elements.Buffer = {1, 3};
    EXPECT_EQ(m_device->CreateShaderResourceView(structured.get(), &elements, sampled.receive()), S_OK);
    elements.Buffer = {1, 4};
    EXPECT_EQ(m_device->CreateShaderResourceView(structured.get(), &elements, sampled.receive()),
              E_INVALIDARG);
}

TEST_F(views, a_view_keeps_its_resource_alive) {
    com_ptr<ID3D11RenderTargetView> view;
    {
        const auto target = texture(8, 8, 28, D3D11_BIND_RENDER_TARGET);
        // This has to be an assertion, since the view is dereferenced after the scope.
        ASSERT_EQ(m_device->CreateRenderTargetView(target.get(), nullptr, view.receive()), S_OK);
    }
    // The test's pointer to the texture ended with the scope above, so the reference held by the
    // view is what keeps this call valid.
    com_ptr<ID3D11Resource> resource;
    view->GetResource(resource.receive());
    D3D11_RESOURCE_DIMENSION dimension = 0;
    resource->GetType(&dimension);
    EXPECT_EQ(dimension, D3D11_RESOURCE_DIMENSION_TEXTURE2D);
}

} // namespace
} // namespace win32
