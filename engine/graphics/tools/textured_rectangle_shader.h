#pragma once
// The one program of the 2D tools: positions in reference pixels through ReferenceToClip,
// the texture sampled and its alpha scaled by Alpha.x (straight alpha, as the images hold
// it). One text per shader language holds both stages, chosen by the entry point's macro.
//
// Inputs: RectangleConstants {ReferenceToClip 4x4, Alpha float4}, 80 bytes, at b0 (Vulkan
// set 0, binding 0); Texture at t0 with its sampler at s0 (Vulkan set 0, binding 1).
#include <cstdint>
#include <string_view>

namespace vyre::graphics::tools::textured_rectangle_shader {

inline constexpr std::string_view name = "textured_rectangle";
inline constexpr std::string_view vertex_entry_point = "RectangleVS";
inline constexpr std::string_view pixel_entry_point = "RectanglePS";
inline constexpr std::uint32_t constants_size = 80;

// Behind the Vulkan back-end's prefix, which defines the entry point's name.
inline constexpr std::string_view vulkan_glsl = R"text(layout(std140, set = 0, binding = 0) uniform RectangleConstants { mat4 ReferenceToClip; vec4 Alpha; };
#ifdef RectangleVS
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texcoord;
layout(location = 0) out vec2 v_texcoord;
void main() { v_texcoord = texcoord; gl_Position = ReferenceToClip * vec4(position, 0.0, 1.0); }
#endif
#ifdef RectanglePS
layout(set = 0, binding = 1) uniform sampler2D Texture;
layout(location = 0) in vec2 v_texcoord;
layout(location = 0) out vec4 output_color;
void main() { vec4 c = texture(Texture, v_texcoord); output_color = vec4(c.rgb, c.a * Alpha.x); }
#endif
)text";

// Direct3D compiles with row-major packing, so mul(M, v) is the matrix as written.
inline constexpr std::string_view hlsl = R"text(cbuffer RectangleConstants : register(b0)
{
    float4x4 ReferenceToClip;
    float4 Alpha;
};

Texture2D Texture : register(t0);
SamplerState TextureSampler : register(s0);

struct RectangleVertex
{
    float4 position : SV_Position;
    float2 texcoord : TEXCOORD0;
};

RectangleVertex RectangleVS(float2 position : POSITION, float2 texcoord : TEXCOORD)
{
    RectangleVertex output;
    output.position = mul(ReferenceToClip, float4(position, 0.0, 1.0));
    output.texcoord = texcoord;
    return output;
}

float4 RectanglePS(RectangleVertex input) : SV_Target
{
    float4 c = Texture.Sample(TextureSampler, input.texcoord);
    return float4(c.rgb, c.a * Alpha.x);
}
)text";

} // namespace vyre::graphics::tools::textured_rectangle_shader
