/*
 * Creates sampler, blend, rasterizer and depth-stencil states and checks which field values are
 * refused. The tests start from a valid description and change one field, so the refusal can be
 * pinned on it. Several cases check the reverse: a bad value in a part that is switched off must
 * be accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

class states : public d3d11_layer_test {};

// A valid description for the accepted filters; tests copy it and spoil a field.
D3D11_SAMPLER_DESC sampler_desc(D3D11_FILTER filter) {
    return {filter, 1, 1, 1, 0.0f, 1, D3D11_COMPARISON_LESS, {0, 0, 0, 0}, 0.0f, 1000.0f};
}

TEST_F(states, samplers_take_the_filters_the_layer_serves_and_keep_their_description) {
    const struct {
        D3D11_FILTER filter;
        HRESULT result;
    } filters[] = {{0x00, S_OK},         {0x14, S_OK},         {0x15, S_OK},  {0x55, S_OK},
                   {0x80, S_OK},         {0x94, S_OK},         {0x02, E_INVALIDARG},
                   {0x114, E_INVALIDARG}, {0x100, E_INVALIDARG}, {0x180, E_INVALIDARG}};
    for (const auto& f : filters) {
        com_ptr<ID3D11SamplerState> sampler;
        const D3D11_SAMPLER_DESC desc = sampler_desc(f.filter);
        EXPECT_EQ(m_device->CreateSamplerState(&desc, sampler.receive()), f.result) << f.filter;
    }
    D3D11_SAMPLER_DESC bad = sampler_desc(0x15);
    // Demands E_INVALIDARG itself, so another failure code does not pass as a refusal. The copy
    // leaves the caller's description alone.
    const auto refused = [&](D3D11_SAMPLER_DESC desc) {
        com_ptr<ID3D11SamplerState> sampler;
        return m_device->CreateSamplerState(&desc, sampler.receive()) == E_INVALIDARG;
    };
    bad.AddressU = 6;
    EXPECT_TRUE(refused(bad));
    // Starts over from a valid description, or the previous bad field would cause the next refusal
    // too.
    bad = sampler_desc(0x15);
    bad.MaxAnisotropy = 17;
    EXPECT_TRUE(refused(bad));
    bad = sampler_desc(0x15);
    // The largest bias allowed is just below 16, so 16 itself is out.
    bad.MipLODBias = 16.0f;
    EXPECT_TRUE(refused(bad));
    bad = sampler_desc(0x15);
    // Comparisons with NaN are false, so a range check that only looks for values too small or too
    // large would let it through.
    bad.MaxLOD = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(refused(bad));
    bad = sampler_desc(0x94);
    bad.ComparisonFunc = 0;
    EXPECT_TRUE(refused(bad));

    const D3D11_SAMPLER_DESC given = sampler_desc(0x94);
    com_ptr<ID3D11SamplerState> sampler;
    ASSERT_EQ(m_device->CreateSamplerState(&given, sampler.receive()), S_OK);
    D3D11_SAMPLER_DESC read{};
    sampler->GetDesc(&read);
    EXPECT_EQ(read.Filter, 0x94u);
    EXPECT_EQ(read.MaxLOD, 1000.0f);
}

// Gives the eight targets the same settings. Independent blending stays off from the zeroed start,
// so target 0 decides the result.
D3D11_BLEND_DESC1 blend_desc(BOOL enable, D3D11_BLEND source, D3D11_BLEND source_alpha) {
    D3D11_BLEND_DESC1 desc{};
    for (auto& target : desc.RenderTarget) {
        target = {enable, FALSE, source, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD, source_alpha,
                  D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_LOGIC_OP_NOOP, 0xF};
    }
    return desc;
}

// Factors 0 and 0 are not valid, yet the last row passes because blending is off there. A colour
// factor is fine for colour and refused for alpha.
TEST_F(states, blend_factors_are_checked_only_where_blending_is_on) {
    const struct {
        const char* what;
        D3D11_BLEND_DESC1 desc;
        HRESULT result;
    } cases[] = {
        {"alpha blend", blend_desc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE), S_OK},
        {"factor 12 does not exist", blend_desc(TRUE, 12, D3D11_BLEND_ONE), E_INVALIDARG},
        {"colour factor for alpha", blend_desc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_SRC_COLOR),
         E_INVALIDARG},
        {"off, fields unchecked", blend_desc(FALSE, 0, 0), S_OK},
    };
    for (const auto& c : cases) {
        com_ptr<ID3D11BlendState1> state;
        EXPECT_EQ(m_device->CreateBlendState1(&c.desc, state.receive()), c.result) << c.what;
    }
    D3D11_BLEND_DESC1 both = blend_desc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE);
    // Blending and logic operations exclude each other on one target; the same description without
    // this flag uses valid factors.
    both.RenderTarget[0].LogicOpEnable = TRUE;
    com_ptr<ID3D11BlendState1> state;
    EXPECT_EQ(m_device->CreateBlendState1(&both, state.receive()), E_INVALIDARG);
    // Only target 0 counts without independent blending.
    D3D11_BLEND_DESC plain{};
    plain.RenderTarget[0] = {FALSE, 1, 1, 1, 1, 1, 1, 0xF};
    // Target 3 has blending on with the factor 12 refused above. It goes unnoticed until
    // independent blending is turned on below.
    plain.RenderTarget[3] = {TRUE, 12, 1, 1, 1, 1, 1, 0xF};
    com_ptr<ID3D11BlendState> plain_state;
    EXPECT_EQ(m_device->CreateBlendState(&plain, plain_state.receive()), S_OK);
    plain.IndependentBlendEnable = TRUE;
    EXPECT_EQ(m_device->CreateBlendState(&plain, plain_state.receive()), E_INVALIDARG);
}

// Ranges are probed one step outside: fill modes are 2 and 3, cull modes 1 to 3. In the last
// rasterizer call both modes are valid, so the forced sample count of 1 is what is refused.
TEST_F(states, rasterizer_and_depth_stencil_ranges) {
    const auto rasterizer = [&](D3D11_FILL_MODE fill, D3D11_CULL_MODE cull, UINT forced) {
        const D3D11_RASTERIZER_DESC1 desc{fill, cull, FALSE, 0, 0, 0, TRUE, FALSE, TRUE, TRUE, forced};
        com_ptr<ID3D11RasterizerState1> state;
        return m_device->CreateRasterizerState1(&desc, state.receive());
    };
    EXPECT_EQ(rasterizer(3, 3, 0), S_OK);
    EXPECT_EQ(rasterizer(1, 3, 0), E_INVALIDARG);
    EXPECT_EQ(rasterizer(3, 4, 0), E_INVALIDARG);
    EXPECT_EQ(rasterizer(3, 1, 1), E_INVALIDARG);

    const auto depth_stencil = [&](const D3D11_DEPTH_STENCIL_DESC& desc) {
        com_ptr<ID3D11DepthStencilState> state;
        return m_device->CreateDepthStencilState(&desc, state.receive());
    };
    D3D11_DEPTH_STENCIL_DESC zero{};
    EXPECT_EQ(depth_stencil(zero), S_OK) << "both tests off: the rest is not looked at";
    D3D11_DEPTH_STENCIL_DESC depth = zero;
    depth.DepthEnable = TRUE;
    // The comparison function is still 0, which is not a valid value and starts to matter once the
    // depth test is on.
    EXPECT_EQ(depth_stencil(depth), E_INVALIDARG);
    depth.DepthFunc = D3D11_COMPARISON_LESS;
    EXPECT_EQ(depth_stencil(depth), S_OK);
    // The write mask is either 0 or 1, so 2 is refused although the comparison is now valid.
    depth.DepthWriteMask = 2;
    EXPECT_EQ(depth_stencil(depth), E_INVALIDARG);
    D3D11_DEPTH_STENCIL_DESC stencil = zero;
    stencil.StencilEnable = TRUE;
    EXPECT_EQ(depth_stencil(stencil), E_INVALIDARG);
    // Both faces need valid operations and a comparison. The depth function remains 0 here, which
    // is accepted because the depth test is off.
    stencil.FrontFace = stencil.BackFace = {1, 1, 1, D3D11_COMPARISON_ALWAYS};
    EXPECT_EQ(depth_stencil(stencil), S_OK);
}

} // namespace
} // namespace win32
