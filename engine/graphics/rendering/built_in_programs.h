#pragma once
// The renderer's shader texts: "render" (the colour pass), "depth" (the shadow pass) and
// "texture_scaler" (the copy into the back buffer). HLSL serves the Direct3D platforms,
// GLSL with descriptor sets Vulkan. Constant blocks, by shader name:
//   GeometryConstants  LocalToWorldMatrix, NormalLocalToWorldMatrix (112 bytes)
//   LightConstants     one light (176 bytes, member offsets 0/16/28/32/44/48/112)
//   CameraConstants    clip and view matrices, fog colour at 128, begin 140, end 144
//   DepthConstants     WorldToLightViewClipMatrix
// The Vulkan compiler defines the entry-point name as a macro and compiles main, so the
// GLSL render text holds both stages and no text uses its entry name otherwise.
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/platform.h"

namespace vyre::graphics {
class device;
class shader_input_source_collection;
class shading_program;
struct input_layout_desc;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

// Vulkan descriptor sets the assembled texts name: the per-draw constants and the
// per-draw texture (set 0 holds the shared inputs).
inline constexpr int geometry_constants_set = 1;
inline constexpr int draw_texture_set = 2;

namespace render_shaders {

inline constexpr std::string_view name = "render";
inline constexpr std::string_view vertex_entry_point = "RenderVS";
inline constexpr std::string_view pixel_entry_point = "RenderPS";

// Compiled with row-major packing, so the CPU's untransposed matrices are read as written.
inline constexpr std::string_view hlsl = R"text(#define LIGHT_COUNT 1

struct LightProperties
{
    float3 LightDirections;
    float3 LightIntensitys;
    float DepthBias;
    float3 ShadowColor;
    float ShadowOpacity;
    float4x4 WorldToLightTextureMatrix;
    float4x4 WorldToLightViewClipMatrix;
};

cbuffer GeometryConstants : register(b0)
{
    float4x4 LocalToWorldMatrix;
    float3x3 NormalLocalToWorldMatrix;
};

cbuffer LightConstants : register(b1)
{
    LightProperties lightProperties[LIGHT_COUNT];
};

cbuffer CameraConstants : register(b2)
{
    float4x4 WorldToViewClipMatrix;
    float4x4 WorldToViewMatrix;
    float3 FogColor;
    float FogBeginDistance;
    float FogEndDistance;
};

Texture2D Texture : register(t0);
Texture2DArray<float> ShadowDepthTextures : register(t1);
Texture2D Texture2 : register(t2);
SamplerState BilinearSampler : register(s0);
SamplerComparisonState BilinearComparisonSampler : register(s1);

struct VertexInput
{
    float4 Position : SV_Position;
    float4 Normal : Normal;
    float2 TexCoord : TexCoord;
};

struct PixelInput
{
    float4 Position : SV_Position;
    float3 WorldPos : WorldPos;
    float2 LightDepth[LIGHT_COUNT] : LightDepth;
    float3 Normal : Normal;
    float2 TexCoord : TexCoord;
};

PixelInput RenderVS(VertexInput input)
{
    PixelInput output;
    float4 world = float4(mul(LocalToWorldMatrix, float4(input.Position.xyz, 1.0)).xyz, 1.0);
    float4 view = mul(WorldToViewMatrix, world);
    output.Position = mul(WorldToViewClipMatrix, world);
    output.WorldPos = world.xyz;
    float viewDistance = length(-view.xyz / view.w);
    [unroll] for (int i = 0; i < LIGHT_COUNT; ++i)
    {
        output.LightDepth[i] = float2(mul(lightProperties[i].WorldToLightViewClipMatrix, world).z, viewDistance);
    }
    output.Normal = input.Normal.xyz;
    output.TexCoord = input.TexCoord;
    return output;
}

float4 RenderPS(PixelInput input) : SV_Target0
{
    float4 a = saturate(Texture.Sample(BilinearSampler, input.TexCoord));
    float4 b = saturate(Texture2.Sample(BilinearSampler, input.TexCoord));
    float3 n = normalize(mul(NormalLocalToWorldMatrix, input.Normal));
    LightProperties lp = lightProperties[0];
    float factor = dot(n, normalize(lp.LightDirections));
    float3 shadowColor = lp.ShadowColor * lp.ShadowOpacity;
    float3 light = shadowColor;
    if (factor > 0.0)
    {
        float2 shadowUv = mul(lp.WorldToLightTextureMatrix, float4(input.WorldPos, 1.0)).xy;
        float lit = ShadowDepthTextures.SampleCmpLevelZero(BilinearComparisonSampler,
            float3(shadowUv, 0.0), input.LightDepth[0].x - lp.DepthBias - 0.0005);
        light = lerp(shadowColor, lp.LightIntensitys, saturate(factor) * lit);
    }
    float fog = saturate((input.LightDepth[0].y - FogBeginDistance) / (FogEndDistance - FogBeginDistance));
    return float4(lerp(a.rgb * light + b.rgb, FogColor, fog), 1.0);
}
)text";

// Vulkan, cut where the set numbers go: before the GeometryConstants set, before the
// per-draw texture's set, and the rest. The CPU transposes the matrices, so std140's
// column-major reading gives the computed matrix and M * v is M x v.
inline constexpr std::string_view vulkan_glsl_before_geometry_set = R"text(layout(std140, set = )text";
inline constexpr std::string_view vulkan_glsl_before_texture_set = R"text(, binding = 0) uniform GeometryConstants
{
    mat4 LocalToWorldMatrix;
    mat3 NormalLocalToWorldMatrix;
};

layout(std140, set = 0, binding = 0) uniform LightConstants
{
    vec3 LightDirections;
    vec3 LightIntensitys;
    float DepthBias;
    vec3 ShadowColor;
    float ShadowOpacity;
    mat4 WorldToLightTextureMatrix;
    mat4 WorldToLightViewClipMatrix;
};

layout(std140, set = 0, binding = 1) uniform CameraConstants
{
    mat4 WorldToViewClipMatrix;
    mat4 WorldToViewMatrix;
    vec3 FogColor;
    float FogBeginDistance;
    float FogEndDistance;
};

#ifdef RenderVS
layout(location = 0) in vec4 Position;
layout(location = 1) in vec4 Normal;
layout(location = 2) in vec2 TexCoord;

layout(location = 0) out vec3 WorldPos;
layout(location = 1) out vec3 VertexNormal;
layout(location = 2) out vec2 VertexTexCoord;
layout(location = 3) out vec2 DepthFromLight_ViewDistance;

void main()
{
    vec4 world = vec4((LocalToWorldMatrix * vec4(Position.xyz, 1.0)).xyz, 1.0);
    vec4 view = WorldToViewMatrix * world;
    gl_Position = WorldToViewClipMatrix * world;
    WorldPos = world.xyz;
    VertexNormal = Normal.xyz;
    VertexTexCoord = TexCoord;
    DepthFromLight_ViewDistance = vec2((WorldToLightTextureMatrix * world).z,
                                       length(-view.xyz / view.w));
}
#endif

#ifdef RenderPS
layout(set = )text";
inline constexpr std::string_view vulkan_glsl_rest = R"text(, binding = 0) uniform sampler2D Texture;
layout(set = 0, binding = 2) uniform sampler2DShadow ShadowDepthTexture;
layout(set = 0, binding = 3) uniform sampler2D Texture2;

layout(location = 0) in vec3 WorldPos;
layout(location = 1) in vec3 VertexNormal;
layout(location = 2) in vec2 VertexTexCoord;
layout(location = 3) in vec2 DepthFromLight_ViewDistance;

layout(location = 0) out vec4 output_color;

void main()
{
    vec4 a = texture(Texture, VertexTexCoord);
    vec4 b = texture(Texture2, VertexTexCoord);
    vec3 n = normalize(NormalLocalToWorldMatrix * VertexNormal);
    float factor = dot(n, normalize(LightDirections));
    vec3 shadowColor = ShadowColor * ShadowOpacity;
    vec3 light = shadowColor;
    if (factor > 0.0)
    {
        vec2 uv = (WorldToLightTextureMatrix * vec4(WorldPos, 1.0)).xy;
        float lit = textureLod(ShadowDepthTexture,
            vec3(uv, DepthFromLight_ViewDistance.x - DepthBias - 0.0005), 0.0);
        light = mix(shadowColor, LightIntensitys, factor * lit);
    }
    float fog = clamp((DepthFromLight_ViewDistance.y - FogBeginDistance)
                      / (FogEndDistance - FogBeginDistance), 0.0, 1.0);
    output_color = vec4(mix(a.rgb * light + b.rgb, FogColor, fog), 1.0);
}
#endif
)text";

} // namespace render_shaders

namespace depth_shaders {

inline constexpr std::string_view name = "depth";
inline constexpr std::string_view vertex_entry_point = "DepthVS";
inline constexpr std::string_view pixel_entry_point = "DepthPS";

inline constexpr std::string_view hlsl = R"text(cbuffer GeometryConstants : register(b0)
{
    float4x4 LocalToWorldMatrix;
};

cbuffer DepthConstants : register(b1)
{
    float4x4 WorldToLightViewClipMatrix;
};

float4 DepthVS(float4 position : SV_Position, float4 normal : Normal, float2 texcoord : TexCoord) : SV_Position
{
    return mul(WorldToLightViewClipMatrix, mul(LocalToWorldMatrix, float4(position.xyz, 1.0)));
}
)text";
inline constexpr std::string_view hlsl_pixel = "void DepthPS() { }\n";

// Cut where the GeometryConstants set number goes.
inline constexpr std::string_view vulkan_glsl_before_geometry_set = R"text(layout(std140, set = 0, binding = 0) uniform DepthConstants
{
    mat4 WorldToLightViewClipMatrix;
};

layout(std140, set = )text";
inline constexpr std::string_view vulkan_glsl_rest = R"text(, binding = 0) uniform GeometryConstants
{
    mat4 LocalToWorldMatrix;
};

layout(location = 0) in vec4 Position;
layout(location = 1) in vec4 Normal;
layout(location = 2) in vec2 TexCoord;

void main()
{
    gl_Position = WorldToLightViewClipMatrix * (LocalToWorldMatrix * vec4(Position.xyz, 1.0));
}
)text";
inline constexpr std::string_view glsl_pixel = "void main() { }\n";

} // namespace depth_shaders

namespace texture_scaler_shaders {

inline constexpr std::string_view name = "texture_scaler";
// The vertex stage is fullscreen_rectangle_texcoord.
inline constexpr std::string_view vertex_entry_point = "VS";
inline constexpr std::string_view pixel_entry_point = "PS";

inline constexpr std::string_view hlsl = R"text(Texture2D InputTexture : register(t0);
SamplerState InputSampler : register(s0);

float4 PS(float4 position : SV_Position, float2 texcoord : TexCoord) : SV_Target0
{
    return InputTexture.SampleLevel(InputSampler, texcoord, 0);
}
)text";

inline constexpr std::string_view vulkan_glsl = R"text(layout(set = 0, binding = 0) uniform sampler2D InputTexture;
layout(location = 0) in vec2 texcoord;
layout(location = 0) out vec4 output_color;

void main()
{
    output_color = textureLod(InputTexture, texcoord, 0.0);
}
)text";

} // namespace texture_scaler_shaders

// The texts of one program for one platform, with the entry points to compile them by.
struct program_texts {
    std::string vertex;
    std::string pixel;
    std::string vertex_entry_point;
    std::string pixel_entry_point;
    // The names compiler messages give the two shaders.
    std::string vertex_name;
    std::string pixel_name;
};

// Vulkan gets the GLSL texts with the set numbers put in; the Direct3D platforms (1, 2, 3
// and 5) the HLSL texts. Throws graphics_error "No shader texts for platform 4 (plain
// GLSL)": no back-end of that platform exists.
program_texts render_program_texts(platform target);
program_texts depth_program_texts(platform target);
program_texts texture_scaler_program_texts(platform target);

// Compiles both stages and makes the program from them; compiler and device errors
// propagate.
std::shared_ptr<shading_program> make_built_in_program(device& owner, const program_texts& texts,
                                                       const shader_input_source_collection& inputs,
                                                       const input_layout_desc& layout,
                                                       bool colour_target, bool depth_buffer,
                                                       bool alpha_blend);

} // namespace vyre::graphics::rendering
