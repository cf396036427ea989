#pragma once
// What the drawing tests build through the engine's device interface alone: a small
// texture, colour targets, programs with their collections, and the recording of one pass.
// Each back-end supplies the shader texts, and says whether its collections carry
// Vulkan's descriptor-set kind words. Test-only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/globals.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace vyre::graphics::testing {

// The four programs' texts, entries "VS" and "PS": a full-screen triangle from vertex ids;
// a pixel stage sampling texture 0 at level 0; a unit quad placed by constant buffer 0's
// rectangle, whose pixel stage samples texture 0 and multiplies by the buffer's tint.
struct draw_scene_texts {
    const char* fullscreen_vs;
    const char* sampling_ps;
    const char* geometry_vs;
    const char* geometry_ps;
};

// 2 × 2 texels: red, green / blue, white.
std::vector<std::uint8_t> four_colour_texels();
// Their reading through a B8G8R8A8 target, each channel but alpha times `tint`
// (exactly representable tints only).
std::vector<std::uint8_t> four_colour_pixels(std::uint8_t scale = 255);

struct geometry_constants {
    float rect[4];
    float tint[4];
};

class draw_scene {
public:
    // `binding_kinds`: the collections name Vulkan's descriptor sets.
    draw_scene(device& owner, const draw_scene_texts& texts, bool binding_kinds);
    ~draw_scene();

    // A render target that can also be sampled, in the back-buffer format.
    native_texture make_target(std::uint32_t width, std::uint32_t height);
    // `set` is the descriptor set the kind word names, where the back-end reads them.
    std::unique_ptr<shader_input_source_collection> texture_inputs(native_shader_resource_view view,
                                                                   std::uint32_t set) const;
    std::unique_ptr<shader_input_source_collection> geometry_inputs(const constant_buffer& constants,
                                                                    native_shader_resource_view view) const;

    // Begins the immediate list, clears `target` black, begins its render pass and sets a
    // viewport of its size.
    void begin_pass(device_context& context, native_texture target, native_render_target_view rtv,
                    std::uint32_t width, std::uint32_t height, bool secondary_contents = false);
    // Ends the pass, executes the list and waits for the device.
    void end_pass(device_context& context);

    device& owner;
    globals registry;
    constant_buffer_ring_size ring_size{3};
    native_texture texture;
    native_shader_resource_view texture_view;
    std::shared_ptr<sampler> clamp_sampler;
    native_vertex_shader fullscreen_vertex;
    native_pixel_shader sampling_pixel;
    native_vertex_shader geometry_vertex;
    native_pixel_shader geometry_pixel;
    input_layout_desc quad_layout;
    native_buffer quad_vertices;
    native_buffer quad_indices;
    std::vector<native_texture> targets;
    std::vector<native_view> views;
    std::vector<native_viewport> viewports;

    native_render_target_view target_view(native_texture target);
    native_shader_resource_view sampled_view(native_texture target);

private:
    bool m_binding_kinds;
};

} // namespace vyre::graphics::vulkan::testing
