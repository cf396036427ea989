/*
 * Chooses the shader texts of the three built-in programs for a platform and compiles such a set
 * into a shading program. Each *_program_texts function fills a program_texts, which the caller
 * hands to make_built_in_program together with the inputs, layout and target flags.
 */
#include "engine/graphics/rendering/built_in_programs.h"

#include "engine/graphics/built_in_shaders.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/shader_pair.h"

namespace vyre::graphics::rendering {
namespace {

// Which text family a platform uses; plain GLSL has none.
bool uses_vulkan_glsl(platform target) {
    if (target == platform::plain_glsl) {
        throw graphics_error("No shader texts for platform 4 (plain GLSL)");
    }
    // Any value other than the two tested here gives false and so gets the HLSL texts.
    return target == platform::vulkan;
}

std::string set_number(int set) { return std::to_string(set); }

} // namespace

program_texts render_program_texts(platform target) {
    namespace s = render_shaders;
    program_texts texts;
    texts.vertex_entry_point = s::vertex_entry_point;
    texts.pixel_entry_point = s::pixel_entry_point;
    if (uses_vulkan_glsl(target)) {
        // With sets 1 and 2 the joins read "set = 1, binding = 0) uniform GeometryConstants" and
        // "set = 2, binding = 0) uniform sampler2D Texture". The pieces must keep this order, as
        // each cut falls in the middle of a declaration.
        texts.vertex = std::string(s::vulkan_glsl_before_geometry_set) +
                       set_number(geometry_constants_set) +
                       std::string(s::vulkan_glsl_before_texture_set) +
                       set_number(draw_texture_set) + std::string(s::vulkan_glsl_rest);
    } else {
        texts.vertex = s::hlsl;
    }
    // Both stages compile the same text, and the entry-point name selects the half to use. The
    // copy must come after the branch that fills vertex.
    texts.pixel = texts.vertex;
    texts.vertex_name = texts.pixel_name = s::name;
    return texts;
}

program_texts depth_program_texts(platform target) {
    namespace s = depth_shaders;
    program_texts texts;
    texts.vertex_entry_point = s::vertex_entry_point;
    texts.pixel_entry_point = s::pixel_entry_point;
    if (uses_vulkan_glsl(target)) {
        texts.vertex = std::string(s::vulkan_glsl_before_geometry_set) +
                       set_number(geometry_constants_set) + std::string(s::vulkan_glsl_rest);
        // The GLSL vertex text has an unconditional main, so the pixel stage needs a text of its
        // own; it writes no colour.
        texts.pixel = s::glsl_pixel;
    } else {
        texts.vertex = s::hlsl;
        texts.pixel = s::hlsl_pixel;
    }
    texts.vertex_name = texts.pixel_name = s::name;
    return texts;
}

program_texts texture_scaler_program_texts(platform target) {
    namespace s = texture_scaler_shaders;
    program_texts texts;
    texts.vertex_entry_point = s::vertex_entry_point;
    texts.pixel_entry_point = s::pixel_entry_point;
    if (uses_vulkan_glsl(target)) {
        // The vertex text is shared from another namespace, while its entry-point name comes from
        // this one, so the two must agree.
        texts.vertex = fullscreen_rectangle_texcoord::vulkan_glsl;
        texts.pixel = s::vulkan_glsl;
    } else {
        texts.vertex = fullscreen_rectangle_texcoord::hlsl;
        texts.pixel = s::hlsl;
    }
    texts.vertex_name = fullscreen_rectangle_texcoord::name;
    texts.pixel_name = s::name;
    return texts;
}

std::shared_ptr<shading_program> make_built_in_program(device& owner, const program_texts& texts,
                                                       const shader_input_source_collection& inputs,
                                                       const input_layout_desc& layout,
                                                       bool colour_target, bool depth_buffer,
                                                       bool alpha_blend) {
    shader_pair pair;
    pair.owner = &owner;
    // The vertex stage is compiled first; if it throws, the pixel stage is not attempted and no
    // program is made.
    pair.vertex = make_vertex_shader(owner, texts.vertex, texts.vertex_entry_point,
                                     texts.vertex_name, compilation_warning_mode::log_warnings);
    pair.pixel = make_pixel_shader(owner, texts.pixel, texts.pixel_entry_point, texts.pixel_name,
                                   compilation_warning_mode::log_warnings);
    return pair.make_program(inputs, layout, colour_target, depth_buffer, alpha_blend);
}

} // namespace vyre::graphics::rendering
