/*
 * Decides which state descriptions are accepted and converts blend and rasterizer descriptions
 * between their 11.0 and 11.1 forms. The valid_* functions are pure checks built from small range
 * tests on the numeric enum values. Blend and rasterizer checks take the 11.1 form, so an 11.0
 * description goes through blend_desc1_of or rasterizer_desc1_of first; the GetDesc methods go the
 * other way and drop what the older form cannot hold.
 */
#include "platform/d3d11/state_objects.h"

#include <cmath>

namespace win32::d3d11 {
namespace {

// Both ends are included. A negative enum value becomes a huge UINT here and so falls outside the
// range.
bool in(UINT value, UINT first, UINT last) { return value >= first && value <= last; }

bool valid_filter(D3D11_FILTER filter) {
    // The layer reports no minimum/maximum filtering, so codes from 0x100 on are refused.
    switch (filter & ~D3D11_FILTER_COMPARISON_BIT) {
    case 0x00:
    case 0x01:
    case 0x04:
    case 0x05:
    case 0x10:
    case 0x11:
    case 0x14:
    case 0x15:
    // The cases are the point and linear combinations plus anisotropic (0x55), each with or
    // without the comparison bit: 0x95 loses 0x80, becomes 0x15 and passes, while 0x115 matches no
    // case.
    case 0x55: return filter < 0x100;
    default: return false;
    }
}

// The gap at 12 and 13 is in the enum itself, which has no factors with those values.
bool valid_blend_factor(D3D11_BLEND factor) { return in(factor, 1, 11) || in(factor, 14, 19); }

// Alpha factors may not take a colour.
bool valid_alpha_factor(D3D11_BLEND factor) {
    return valid_blend_factor(factor) && factor != D3D11_BLEND_SRC_COLOR &&
           factor != D3D11_BLEND_INV_SRC_COLOR && factor != D3D11_BLEND_DEST_COLOR &&
           factor != D3D11_BLEND_INV_DEST_COLOR && factor != D3D11_BLEND_SRC1_COLOR &&
           factor != D3D11_BLEND_INV_SRC1_COLOR;
}

bool valid_target(const D3D11_RENDER_TARGET_BLEND_DESC1& target) {
    // The mask has one bit for each of the four channels and is checked even with blending off,
    // since it still applies to plain writes.
    if (target.RenderTargetWriteMask > 0xF) return false;
    // Blending and a logic operation exclude each other on one target.
    if (target.BlendEnable && target.LogicOpEnable) return false;
    if (target.LogicOpEnable && target.LogicOp > 15) return false;
    // With blending off the factors and operations are ignored, so a zero-filled target passes
    // although 0 is no valid factor.
    if (!target.BlendEnable) return true;
    return valid_blend_factor(target.SrcBlend) && valid_blend_factor(target.DestBlend) &&
           valid_alpha_factor(target.SrcBlendAlpha) && valid_alpha_factor(target.DestBlendAlpha) &&
           in(target.BlendOp, 1, 5) && in(target.BlendOpAlpha, 1, 5);
}

bool valid_comparison(D3D11_COMPARISON_FUNC function) { return in(function, 1, 8); }

// All three operations and the function must be valid, even those that a given stencil setup would
// never reach.
bool valid_stencil_face(const D3D11_DEPTH_STENCILOP_DESC& face) {
    return in(face.StencilFailOp, 1, 8) && in(face.StencilDepthFailOp, 1, 8) &&
           in(face.StencilPassOp, 1, 8) && valid_comparison(face.StencilFunc);
}

} // namespace

void blend_state::GetDesc(D3D11_BLEND_DESC* desc) {
    desc->AlphaToCoverageEnable = m_desc.AlphaToCoverageEnable;
    desc->IndependentBlendEnable = m_desc.IndependentBlendEnable;
    for (int i = 0; i < 8; ++i) {
        const auto& t = m_desc.RenderTarget[i];
        // The initialiser is positional and leaves out LogicOpEnable and LogicOp, which the 11.0
        // target lacks; its order must follow the structure's members.
        desc->RenderTarget[i] = {t.BlendEnable,    t.SrcBlend,       t.DestBlend,
                                 t.BlendOp,        t.SrcBlendAlpha,  t.DestBlendAlpha,
                                 t.BlendOpAlpha,   t.RenderTargetWriteMask};
    }
}

void rasterizer_state::GetDesc(D3D11_RASTERIZER_DESC* desc) {
    const auto& d = m_desc;
    *desc = {d.FillMode,  d.CullMode,         d.FrontCounterClockwise, d.DepthBias,
             d.DepthBiasClamp, d.SlopeScaledDepthBias, d.DepthClipEnable, d.ScissorEnable,
             d.MultisampleEnable, d.AntialiasedLineEnable};
}

bool valid_sampler(const D3D11_SAMPLER_DESC& desc) {
    if (!valid_filter(desc.Filter)) return false;
    if (!in(desc.AddressU, 1, 5) || !in(desc.AddressV, 1, 5) || !in(desc.AddressW, 1, 5)) {
        return false;
    }
    if (desc.MaxAnisotropy > 16) return false;
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(desc.MipLODBias >= -16.0f && desc.MipLODBias <= 15.99f)) return false;
    if (std::isnan(desc.MinLOD) || std::isnan(desc.MaxLOD)) return false;
    // The comparison function matters only to comparison filters; other samplers may leave it at
    // 0.
    if ((desc.Filter & D3D11_FILTER_COMPARISON_BIT) != 0 && !valid_comparison(desc.ComparisonFunc)) {
        return false;
    }
    return true;
}

bool valid_blend(const D3D11_BLEND_DESC1& desc) {
    // Without independent blending only target 0 counts, so the other seven may hold anything and
    // are still returned by GetDesc.
    const int targets = desc.IndependentBlendEnable ? 8 : 1;
    for (int i = 0; i < targets; ++i) {
        if (!valid_target(desc.RenderTarget[i])) return false;
    }
    return true;
}

bool valid_rasterizer(const D3D11_RASTERIZER_DESC1& desc) {
    // Fill modes start at 2 (wireframe) and cull modes at 1 (none), so a zero-filled description
    // is refused. A forced sample count is not supported.
    return in(desc.FillMode, 2, 3) && in(desc.CullMode, 1, 3) && desc.ForcedSampleCount == 0;
}

bool valid_depth_stencil(const D3D11_DEPTH_STENCIL_DESC& desc) {
    // Checked even with the depth test off; 0 and 1 are the only masks.
    if (desc.DepthWriteMask > 1) return false;
    // With a test off its fields are not looked at: zero-filled descriptions pass.
    if (desc.DepthEnable && !valid_comparison(desc.DepthFunc)) return false;
    // Turning stencil on brings both faces under the check, even if culling would hide one of
    // them.
    if (desc.StencilEnable &&
        (!valid_stencil_face(desc.FrontFace) || !valid_stencil_face(desc.BackFace))) {
        return false;
    }
    return true;
}

D3D11_BLEND_DESC1 blend_desc1_of(const D3D11_BLEND_DESC& desc) {
    D3D11_BLEND_DESC1 result{};
    result.AlphaToCoverageEnable = desc.AlphaToCoverageEnable;
    result.IndependentBlendEnable = desc.IndependentBlendEnable;
    for (int i = 0; i < 8; ++i) {
        const auto& t = desc.RenderTarget[i];
        // FALSE and NOOP fill the two logic members absent from the 11.0 form, which lets
        // valid_target skip its logic checks for converted descriptions.
        result.RenderTarget[i] = {t.BlendEnable,   FALSE,           t.SrcBlend,
                                  t.DestBlend,     t.BlendOp,       t.SrcBlendAlpha,
                                  t.DestBlendAlpha, t.BlendOpAlpha, D3D11_LOGIC_OP_NOOP,
                                  t.RenderTargetWriteMask};
    }
    return result;
}

D3D11_RASTERIZER_DESC1 rasterizer_desc1_of(const D3D11_RASTERIZER_DESC& d) {
    // The trailing 0 is ForcedSampleCount, the one value valid_rasterizer accepts.
    return {d.FillMode,       d.CullMode,          d.FrontCounterClockwise, d.DepthBias,
            d.DepthBiasClamp, d.SlopeScaledDepthBias, d.DepthClipEnable,    d.ScissorEnable,
            d.MultisampleEnable, d.AntialiasedLineEnable, 0};
}

} // namespace win32::d3d11
