#pragma once
// Shader texts held in the program. fullscreen_rectangle_texcoord draws one triangle that
// covers the viewport from three vertex ids, without a vertex buffer, and passes texture
// coordinates that map the viewport to 0..1. The caller picks the text of its platform's
// shader language.
#include <string_view>

namespace vyre::graphics::fullscreen_rectangle_texcoord {

inline constexpr std::string_view name = "fullscreen_rectangle_texcoord";
inline constexpr std::string_view hlsl_entry_point = "VS";
inline constexpr std::string_view glsl_entry_point = "main";

// Direct3D. Vertex ids 0, 1, 2 give clip positions (-1, 1), (3, 1), (-1, -3).
inline constexpr std::string_view hlsl = R"text(void VS(
    uint vertexIndex : SV_VertexID,
    out float4 outputPosition : SV_Position,
    out float2 texcoord : TexCoord)
{
    outputPosition = float4(
        4.0 * (vertexIndex & 1) - 1.0,
        1.0 - 2.0 * (vertexIndex & 2),
        0.0, 1.0);

    texcoord = float2(2.0 * (vertexIndex & 1), vertexIndex & 2);
}
)text";

// The plain GLSL platform: offsets the position by an input and flips v.
inline constexpr std::string_view glsl = R"text(in vec4 vertexPosition;
out vec2 texcoord;
void main()
{
    gl_Position = vec4(
        4.0 * float(gl_VertexID & 1) - 1.0,
        1.0 - 2.0 * float(gl_VertexID & 2),
        0.0, 1.0) + vertexPosition;
    texcoord = vec2(2.0 * float(gl_VertexID & 1), 1.0 - float(gl_VertexID & 2));
}
)text";

// Vulkan: clip-space y points down, so y is mirrored and v is not flipped.
inline constexpr std::string_view vulkan_glsl = R"text(layout(location = 0) out vec2 texcoord;
void main()
{
    gl_Position = vec4(
        4.0 * float(gl_VertexIndex & 1) - 1.0,
        -1.0 + 2.0 * float(gl_VertexIndex & 2),
        0.0, 1.0);
    texcoord = vec2(2.0 * float(gl_VertexIndex & 1), float(gl_VertexIndex & 2));
}
)text";

} // namespace vyre::graphics::fullscreen_rectangle_texcoord
