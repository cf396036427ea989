#pragma once
// Small GLSL texts the tests draw with. Test-only.

namespace vyre::graphics::vulkan::testing {

// The full-screen triangle of the renderer's final pass, with entry macro "VS".
inline constexpr const char* fullscreen_vertex_text =
    "layout(location = 0) out vec2 texcoord;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vec4(\n"
    "        4.0 * float(gl_VertexIndex & 1) - 1.0,\n"
    "        -1.0 + 2.0 * float(gl_VertexIndex & 2),\n"
    "        0.0, 1.0);\n"
    "    texcoord = vec2(2.0 * float(gl_VertexIndex & 1), float(gl_VertexIndex & 2));\n"
    "}\n";

// One position attribute at location 0.
inline constexpr const char* position_vertex_text =
    "layout(location = 0) in vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";

// Writes the colour named by the macro: RED, GREEN or WHITE.
inline constexpr const char* colour_fragment_text =
    "layout(location = 0) out vec4 colour;\n"
    "void main()\n"
    "{\n"
    "#if defined(RED)\n"
    "    colour = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "#elif defined(GREEN)\n"
    "    colour = vec4(0.0, 1.0, 0.0, 1.0);\n"
    "#else\n"
    "    colour = vec4(1.0);\n"
    "#endif\n"
    "}\n";

} // namespace vyre::graphics::vulkan::testing
