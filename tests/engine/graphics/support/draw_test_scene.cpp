/*
 * Sets up a small, fixed set of GPU objects through the device interface and records a single pass
 * with them. The constructor makes the shared texture, sampler, shaders and quad; make_target,
 * target_view, sampled_view and begin_pass make more objects on demand and append their handles to
 * the scene's lists. The destructor destroys what those lists and the constructor's handles name,
 * so callers borrow handles and the device must outlive the scene. Drawing goes between begin_pass
 * and end_pass, and end_pass returns only after submit_and_wait.
 */
#include "tests/engine/graphics/support/draw_test_scene.h"

#include "engine/graphics/feature_level.h"
#include "engine/graphics/resource_factory.h"

namespace vyre::graphics::testing {

std::vector<std::uint8_t> four_colour_texels() {
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

// The texels are written red first, but these bytes are read back blue first, so the first and
// third channels swap. With a scale of 128 the red texel 255, 0, 0, 255 becomes 0, 0, 128, 255.
// Alpha stays 255 whatever the scale.
std::vector<std::uint8_t> four_colour_pixels(std::uint8_t scale) {
    const std::uint8_t s = scale;
    return {0, 0, s, 255, 0, s, 0, 255, s, 0, 0, 255, s, s, s, 255};
}

namespace {

// Describes a plain 2D image: one mip level, one array slice, one sample. Fields not set here keep
// the defaults of texture_desc.
texture_desc texture_desc_of(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                             std::uint32_t bind) {
    texture_desc desc;
    desc.width = width;
    desc.height = height;
    desc.depth = 1;
    desc.mip_levels = 1;
    desc.array_size = 1;
    desc.format = format;
    desc.sample_count = 1;
    desc.bind_flags = bind;
    return desc;
}

} // namespace

draw_scene::draw_scene(device& device_owner, const draw_scene_texts& texts, bool binding_kinds)
    : owner(device_owner), m_binding_kinds(binding_kinds) {
    registry.set(&ring_size);
    const std::vector<std::uint8_t> texels = four_colour_texels();
    // A row is 2 texels of 4 bytes, so 8 bytes, and both rows together take 16.
    const subresource_data data{texels.data(), 8, 16};
    texture = owner.create_texture(texture_desc_of(2, 2, 28, bind_flags::shader_resource), &data);
    texture_view = owner.create_shader_resource_view(texture, nullptr);
    clamp_sampler = owner.resource_factory()->default_sampler();
    fullscreen_vertex = owner.create_vertex_shader(texts.fullscreen_vs, "VS", "", {});
    sampling_pixel = owner.create_pixel_shader(texts.sampling_ps, "PS", "", {});
    geometry_vertex = owner.create_vertex_shader(texts.geometry_vs, "VS", "", {});
    geometry_pixel = owner.create_pixel_shader(texts.geometry_ps, "PS", "", {});

    input_element_desc position;
    position.semantic_name = "POSITION";
    position.format = 16;
    // Copying position keeps its format, so only the name and offset differ. The position fills
    // bytes 0 to 7, the uv bytes 8 to 15, which gives the stride of 16.
    input_element_desc uv = position;
    uv.semantic_name = "TEXCOORD";
    uv.aligned_byte_offset = 8;
    quad_layout.elements = {position, uv};
    quad_layout.stream_count = 1;
    quad_layout.strides[0] = 16;
    // Each vertex is x, y, u, v, with the uv equal to the position, so the texture covers the unit
    // quad exactly once.
    const float vertices[] = {0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1};
    // Two triangles share the diagonal from corner 0 to corner 2.
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const subresource_data vertex_data{vertices, 0, 0};
    const subresource_data index_data{indices, 0, 0};
    // An immutable buffer cannot be written later, so its contents must be passed at creation.
    quad_vertices = owner.create_buffer(
        {sizeof vertices, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0}, &vertex_data);
    quad_indices = owner.create_buffer(
        {sizeof indices, resource_usage::immutable, bind_flags::index_buffer, 0, 0}, &index_data);
}

// Views go before the textures they look at. The list of views holds both render target and shader
// resource views; texture_view is not in it and is destroyed by itself below.
draw_scene::~draw_scene() {
    for (const native_viewport viewport : viewports) owner.destroy_viewport(viewport);
    for (const native_view view : views) owner.destroy_view(view);
    for (const native_texture target : targets) owner.destroy_texture(target);
    owner.destroy_buffer(quad_vertices);
    owner.destroy_buffer(quad_indices);
    for (const native_shader shader : {native_shader(fullscreen_vertex), native_shader(sampling_pixel),
                                       native_shader(geometry_vertex), native_shader(geometry_pixel)}) {
        owner.destroy_shader(shader);
    }
    clamp_sampler.reset();
    owner.destroy_view(texture_view);
    owner.destroy_texture(texture);
}

// Both bind flags are set so that one pass can draw into the texture and a later one can sample
// it. The scene keeps ownership of the returned handle.
native_texture draw_scene::make_target(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t format = owner.feature_level()->back_buffer_format();
    targets.push_back(owner.create_texture(
        texture_desc_of(width, height, format, bind_flags::render_target | bind_flags::shader_resource),
        nullptr));
    return targets.back();
}

native_render_target_view draw_scene::target_view(native_texture target) {
    const native_render_target_view view = owner.create_render_target_view(target, nullptr);
    views.push_back(view);
    return view;
}

native_shader_resource_view draw_scene::sampled_view(native_texture target) {
    const native_shader_resource_view view = owner.create_shader_resource_view(target, nullptr);
    views.push_back(view);
    return view;
}

std::unique_ptr<shader_input_source_collection> draw_scene::texture_inputs(
    native_shader_resource_view view, std::uint32_t set) const {
    shader_input_source_collection_builder builder;
    builder.add_texture(0, view, clamp_sampler.get());
    // Set 0 adds no kind word, even when the scene uses binding kinds.
    if (m_binding_kinds && set != 0) builder.add_texture_kind(0, make_binding_kind(set, 0));
    return builder.build();
}

std::unique_ptr<shader_input_source_collection> draw_scene::geometry_inputs(
    const constant_buffer& constants, native_shader_resource_view view) const {
    shader_input_source_collection_builder builder;
    builder.add_constant_buffer(0, &constants);
    builder.add_texture(0, view, clamp_sampler.get());
    // Here the sets are fixed: the constant buffer is in set 1 and the texture in set 2, both at
    // slot 0.
    if (m_binding_kinds) {
        builder.add_constant_buffer_kind(0, make_binding_kind(1, 0));
        builder.add_texture_kind(0, make_binding_kind(2, 0));
    }
    return builder.build();
}

void draw_scene::begin_pass(device_context& context, native_texture target,
                            native_render_target_view rtv, std::uint32_t width,
                            std::uint32_t height, bool secondary_contents) {
    viewport area;
    area.width = static_cast<float>(width);
    area.height = static_cast<float>(height);
    area.max_depth = 1.0f;
    // Each pass gets its own viewport, kept until the destructor so that the handle outlives the
    // recorded commands.
    viewports.push_back(owner.create_viewport(area));
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    owner.get_framebuffer(rtv, {});
    context.begin_command_list();
    // The target must be in the render target state before the clear and the pass use it.
    context.transition_for_binding(target, bind_flags::render_target);
    context.clear_render_target_view(rtv, black);
    context.state.use_one_render_target();
    context.state.render_targets[0] = rtv;
    context.state.depth_stencil_view = {};
    context.begin_render_pass(secondary_contents);
    // A Vulkan pass filled from secondary command buffers accepts no viewport command in the
    // primary one, so the secondary lists have to set it themselves.
    if (!secondary_contents) context.set_viewport(viewports.back());
}

// The pass must be closed before its list is finished, and the list finished before it is
// executed.
void draw_scene::end_pass(device_context& context) {
    context.end_render_pass();
    context.finish_command_list();
    context.execute_command_list();
    owner.submit_and_wait();
}

} // namespace vyre::graphics::vulkan::testing
