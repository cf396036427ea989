/*
 * Holds the GLSL for two draws, a full-screen pass and a tinted quad, and hands the four texts to
 * the shared draw scene. They are passed by position, each vertex text before its pixel text, so
 * the order in make_draw_scene matters.
 */
#include "tests/engine/graphics/vulkan/support/vulkan_draw_scene.h"

namespace vyre::graphics::vulkan::testing {

// Ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole viewport;
// texcoord runs to 2 at the far corners, so it spans 0 to 1 on screen.
const char* const fullscreen_vs =
    "layout(location = 0) out vec2 texcoord;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vec4(4.0 * float(gl_VertexIndex & 1) - 1.0,\n"
    "                       -1.0 + 2.0 * float(gl_VertexIndex & 2), 0.0, 1.0);\n"
    "    texcoord = vec2(2.0 * float(gl_VertexIndex & 1), float(gl_VertexIndex & 2));\n"
    "}\n";

const char* const sampling_ps =
    "layout(location = 0) in vec2 texcoord;\n"
    "layout(location = 0) out vec4 colour;\n"
    "layout(set = 0, binding = 0) uniform sampler2D InputTexture;\n"
    "void main() { colour = textureLod(InputTexture, texcoord, 0.0); }\n";

const char* const geometry_vs =
    "layout(location = 0) in vec2 position;\n"
    "layout(location = 1) in vec2 uv;\n"
    "layout(location = 0) out vec2 texcoord;\n"
    "layout(set = 1, binding = 0) uniform GeometryConstants { vec4 rect; vec4 tint; } geometry;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vec4(geometry.rect.xy + position * geometry.rect.zw, 0.0, 1.0);\n"
    "    texcoord = uv;\n"
    "}\n";

// The block repeats rect, though unused here, so that tint keeps the same offset in both stages.
const char* const geometry_ps =
    "layout(location = 0) in vec2 texcoord;\n"
    "layout(location = 0) out vec4 colour;\n"
    "layout(set = 1, binding = 0) uniform GeometryConstants { vec4 rect; vec4 tint; } geometry;\n"
    "layout(set = 2, binding = 0) uniform sampler2D Texture;\n"
    "void main() { colour = textureLod(Texture, texcoord, 0.0) * geometry.tint; }\n";

std::unique_ptr<draw_scene> make_draw_scene(device& owner) {
    return std::make_unique<draw_scene>(
        owner, graphics::testing::draw_scene_texts{fullscreen_vs, sampling_ps, geometry_vs, geometry_ps},
        true);
}

} // namespace vyre::graphics::vulkan::testing
