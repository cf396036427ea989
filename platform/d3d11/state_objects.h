/*
 * Declares immutable state objects, each holding a copy of its description, with the checks and
 * conversions used around them. The constructors do not validate, so the matching valid_* function
 * has to be called before an object is made. Blend and rasterizer states store the 11.1 form and
 * derive the 11.0 answer on request.
 */
#pragma once
// Sampler, blend, rasterizer and depth-stencil states: the description as given, checked
// against what the release runtime accepts.
#include <memory>

#include "platform/d3d11/device_child.h"

namespace win32::d3d11 {

class sampler_state final : public device_child<ID3D11SamplerState> {
public:
    sampler_state(std::shared_ptr<device_state> state, const D3D11_SAMPLER_DESC& desc)
        : device_child(std::move(state)), m_desc(desc) {}
    void GetDesc(D3D11_SAMPLER_DESC* desc) override { *desc = m_desc; }
    // Read from the filter's comparison bit alone; the comparison function says nothing, as it may
    // be set on an ordinary sampler.
    bool is_comparison() const { return (m_desc.Filter & D3D11_FILTER_COMPARISON_BIT) != 0; }

private:
    D3D11_SAMPLER_DESC m_desc;
};

// Made from either description; the 11.0 form is the 11.1 form with logic operations off.
class blend_state final : public device_child<ID3D11BlendState1> {
public:
    blend_state(std::shared_ptr<device_state> state, const D3D11_BLEND_DESC1& desc)
        : device_child(std::move(state)), m_desc(desc) {}
    // Loses the logic operation of a state made from an 11.1 description; GetDesc1 returns it
    // whole.
    void GetDesc(D3D11_BLEND_DESC* desc) override;
    void GetDesc1(D3D11_BLEND_DESC1* desc) override { *desc = m_desc; }

private:
    D3D11_BLEND_DESC1 m_desc;
};

class rasterizer_state final : public device_child<ID3D11RasterizerState1> {
public:
    rasterizer_state(std::shared_ptr<device_state> state, const D3D11_RASTERIZER_DESC1& desc)
        : device_child(std::move(state)), m_desc(desc) {}
    // Leaves out ForcedSampleCount, the one member the 11.0 form lacks.
    void GetDesc(D3D11_RASTERIZER_DESC* desc) override;
    void GetDesc1(D3D11_RASTERIZER_DESC1* desc) override { *desc = m_desc; }

private:
    D3D11_RASTERIZER_DESC1 m_desc;
};

class depth_stencil_state final : public device_child<ID3D11DepthStencilState> {
public:
    depth_stencil_state(std::shared_ptr<device_state> state, const D3D11_DEPTH_STENCIL_DESC& desc)
        : device_child(std::move(state)), m_desc(desc) {}
    void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) override { *desc = m_desc; }

private:
    D3D11_DEPTH_STENCIL_DESC m_desc;
};

bool valid_sampler(const D3D11_SAMPLER_DESC& desc);
// Takes the 11.1 form only; pass an 11.0 description through blend_desc1_of first.
bool valid_blend(const D3D11_BLEND_DESC1& desc);
bool valid_rasterizer(const D3D11_RASTERIZER_DESC1& desc);
bool valid_depth_stencil(const D3D11_DEPTH_STENCIL_DESC& desc);

// Lossless: converting an 11.0 description and reading it back through blend_state::GetDesc gives
// the same values.
D3D11_BLEND_DESC1 blend_desc1_of(const D3D11_BLEND_DESC& desc);
D3D11_RASTERIZER_DESC1 rasterizer_desc1_of(const D3D11_RASTERIZER_DESC& desc);

} // namespace win32::d3d11
