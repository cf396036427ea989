/*
 * Holds complete HLSL programs as compile-time strings, each compiled by naming an entry point.
 * The render and depth texts carry a vertex and a pixel stage that share their declarations, while
 * the scaler has a pixel stage alone and takes its position and texture coordinate from some other
 * vertex shader. Changing a constant block here changes the offsets that reflection reports.
 */
#pragma once
// HLSL texts shaped like the renderer's built-in programs ("render", "depth" and the texture
// scaler's pixel stage): their constant blocks, registers and inputs, so that the Direct3D
// 11 path can be tested before the renderer's own texts exist. Test-only.
#include <string_view>

namespace vyre::graphics::dx::testing {

// LightProperties packs to 176 bytes: LightIntensitys cannot fit behind the first float3 and
// starts at 16, DepthBias fills 28, ShadowColor and ShadowOpacity share 32 to 47, and the matrices
// start at 48 and 112. LightDepth carries two depths: x is the light's clip-space z for the shadow
// comparison, y the distance from the camera for fog. With fog from 10 to 20, a distance of 15
// gives 0.5. LIGHT_COUNT must be at least 1, because the fog reads element 0.
inline constexpr std::string_view render_hlsl = R"text(#define LIGHT_COUNT 1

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

struct VertexOutput
{
    float4 Position : SV_Position;
    float3 WorldPos : WorldPos;
    float2 LightDepth[LIGHT_COUNT] : LightDepth;
    float3 Normal : Normal;
    float2 TexCoord : TexCoord;
};

VertexOutput RenderVS(float3 position : SV_Position, float3 normal : Normal, float2 texcoord : TexCoord)
{
    VertexOutput output;
    float3 worldPos = mul(LocalToWorldMatrix, float4(position, 1.0)).xyz;
    float4 viewPos = mul(WorldToViewMatrix, float4(worldPos, 1.0));
    output.Position = mul(WorldToViewClipMatrix, float4(worldPos, 1.0));
    output.WorldPos = worldPos;
    for (int i = 0; i < LIGHT_COUNT; ++i)
    {
        float4 lightPos = mul(lightProperties[i].WorldToLightViewClipMatrix, float4(worldPos, 1.0));
        output.LightDepth[i] = float2(lightPos.z, length(-viewPos.xyz / viewPos.w));
    }
    output.Normal = normal;
    output.TexCoord = texcoord;
    return output;
}

float4 RenderPS(VertexOutput input) : SV_Target0
{
    float4 a = Texture.Sample(BilinearSampler, saturate(input.TexCoord));
    float4 b = Texture2.Sample(BilinearSampler, saturate(input.TexCoord));
    float3 worldNormal = normalize(mul(NormalLocalToWorldMatrix, input.Normal));
    float3 light = float3(0.0, 0.0, 0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i)
    {
        float factor = dot(worldNormal, normalize(lightProperties[i].LightDirections));
        float3 shadowColor = lightProperties[i].ShadowColor * lightProperties[i].ShadowOpacity;
        if (factor > 0.0)
        {
            float2 coordinate = mul(lightProperties[i].WorldToLightTextureMatrix, float4(input.WorldPos, 1.0)).xy;
            float shadow = ShadowDepthTextures.SampleCmpLevelZero(BilinearComparisonSampler,
                float3(coordinate, i), input.LightDepth[i].x - lightProperties[i].DepthBias - 0.0005);
            light += lerp(shadowColor, lightProperties[i].LightIntensitys, saturate(factor) * shadow);
        }
        else
        {
            light += shadowColor;
        }
    }
    float fog = clamp((input.LightDepth[0].y - FogBeginDistance) / (FogEndDistance - FogBeginDistance), 0.0, 1.0);
    return float4(lerp(a.rgb * light + b.rgb, FogColor, fog), 1.0);
}
)text";

// This GeometryConstants is the 64-byte matrix alone, shorter than the block of the same name and
// register in render_hlsl. The point goes to world space first and then to the light's clip space.
// DepthPS returns nothing, as the depth comes from SV_Position.
inline constexpr std::string_view depth_hlsl = R"text(cbuffer GeometryConstants : register(b0)
{
    float4x4 LocalToWorldMatrix;
};

cbuffer DepthConstants : register(b1)
{
    float4x4 WorldToLightViewClipMatrix;
};

float4 DepthVS(float3 position : SV_Position) : SV_Position
{
    return mul(WorldToLightViewClipMatrix, mul(LocalToWorldMatrix, float4(position, 1.0)));
}

void DepthPS()
{
}
)text";

// SampleLevel with level 0 reads the top mip whatever the scale.
inline constexpr std::string_view texture_scaler_hlsl = R"text(Texture2D InputTexture : register(t0);
SamplerState InputSampler : register(s0);

float4 PS(float4 position : SV_Position, float2 texcoord : TexCoord) : SV_Target0
{
    return InputTexture.SampleLevel(InputSampler, texcoord, 0);
}
)text";

} // namespace vyre::graphics::dx::testing
