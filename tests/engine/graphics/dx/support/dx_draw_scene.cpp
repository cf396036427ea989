/*
 * Supplies the HLSL for the shared drawing scene and builds that scene on a given device. Both
 * vertex stages pass a position and a texture coordinate to a pixel stage that samples one
 * texture.
 */
#include "tests/engine/graphics/dx/support/dx_draw_scene.h"

#include <string>

#include "engine/graphics/built_in_shaders.h"

namespace vyre::graphics::dx::testing {

const char* const sampling_ps =
    "Texture2D InputTexture : register(t0);\n"
    "SamplerState InputSampler : register(s0);\n"
    "float4 PS(float4 position : SV_Position, float2 texcoord : TexCoord) : SV_Target0\n"
    "{\n"
    "    return InputTexture.SampleLevel(InputSampler, texcoord, 0);\n"
    "}\n";

// rect holds an offset in xy and a scale in zw: with (-1, -1, 2, 2), the corner (1, 1) lands at
// (1, 1).
const char* const geometry_vs =
    "cbuffer GeometryConstants : register(b0) { float4 rect; float4 tint; };\n"
    "struct Output { float4 position : SV_Position; float2 texcoord : TexCoord; };\n"
    "Output VS(float2 position : Position, float2 uv : TexCoord)\n"
    "{\n"
    "    Output o;\n"
    "    o.position = float4(rect.xy + position * rect.zw, 0.0, 1.0);\n"
    "    o.texcoord = uv;\n"
    "    return o;\n"
    "}\n";

// rect is unused here but keeps tint at byte 16, as in geometry_vs.
const char* const geometry_ps =
    "cbuffer GeometryConstants : register(b0) { float4 rect; float4 tint; };\n"
    "Texture2D Texture : register(t0);\n"
    "SamplerState TextureSampler : register(s0);\n"
    "float4 PS(float4 position : SV_Position, float2 texcoord : TexCoord) : SV_Target0\n"
    "{\n"
    "    return Texture.SampleLevel(TextureSampler, texcoord, 0) * tint;\n"
    "}\n";

std::unique_ptr<graphics::testing::draw_scene> make_draw_scene(device& owner) {
    // Static, so that the pointer from c_str() stays valid after this function returns.
    static const std::string fullscreen(fullscreen_rectangle_texcoord::hlsl);
    return std::make_unique<graphics::testing::draw_scene>(
        owner,
        graphics::testing::draw_scene_texts{fullscreen.c_str(), sampling_ps, geometry_vs, geometry_ps},
        false);
}

} // namespace vyre::graphics::dx::testing
