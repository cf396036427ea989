/*
 * Draws a colour texture into an output target with a pipeline and one parameter binding that are
 * built once, in the constructor. record then only sets state, binds that entry and issues a
 * single draw. The platform decides whether record also begins the command list, moves the
 * textures to their layouts and flushes the bindings, or clears the output first.
 * set_output_viewport belongs before record, which reads the viewport on each call.
 */
#include "engine/graphics/rendering/texture_scaler.h"

#include "engine/core/globals.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/rendering/built_in_programs.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/standard_states.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/viewport.h"

namespace vyre::graphics::rendering {
namespace {

constexpr std::uint32_t scaler_binding_kind = 2;
constexpr std::size_t clamp_sampler = 3;
constexpr std::size_t depth_test_off = 2;

// Linear minification and magnification, point mip, clamped on every axis.
sampler_desc scaler_sampler_desc() {
    sampler_desc desc;
    desc.filter = 0x14;
    desc.address_u = desc.address_v = desc.address_w = texture_address_mode::clamp;
    desc.mip_lod_bias = 0.0f;
    desc.max_anisotropy = 16;
    desc.comparison = comparison_function::never;
    desc.border_colour = {0.0f, 0.0f, 0.0f, 0.0f};
    // A range this wide leaves the mip level practically unclamped.
    desc.min_lod = -1000.0f;
    desc.max_lod = 1000.0f;
    return desc;
}

// Decides both ends of record: the list start with its transitions, and the flush of the bindings
// after the draw.
bool begins_its_own_list(graphics::platform target) {
    return target == graphics::platform::vulkan || target == graphics::platform::directx12;
}

} // namespace

// The initialisers rely on the declaration order of the members: the device comes before the
// factory, and the factory before the sampler. The texture argument is moved from, so the body has
// to use m_colour_target.
texture_scaler::texture_scaler(const globals& registry, symbol_table&,
                               std::shared_ptr<texture> colour_target)
    : m_device(&registered_service<device>(registry, "device")),
      m_factory(m_device->resource_factory()),
      m_sampler(m_factory->get_sampler(scaler_sampler_desc())),
      m_colour_target(std::move(colour_target)),
      m_platform(registered_platform(registry)) {
    shader_input_source_collection_builder sources;
    // The view is bound this one time, so a new colour target needs a new scaler; the shared
    // pointer keeps the bound texture alive.
    sources.add_texture(0, m_colour_target->shader_resource_view(),
                        m_factory->standard_state_set().sampler(clamp_sampler).get());
    sources.add_sampler(0, m_sampler.get());
    m_sources = sources.build();
    // No vertex input and no blending: the target's background alpha is 0.
    m_program = make_built_in_program(*m_device, texture_scaler_program_texts(m_platform),
                                      *m_sources, input_layout_desc{}, true, false, false);
    // Comes after the program, whose native handle the ring takes. One entry is enough, because
    // the inputs stay the same from frame to frame.
    m_bindings = std::make_unique<parameter_binding_ring>(registry, *m_device, 1,
                                                          scaler_binding_kind,
                                                          m_program->native());
    const native_parameter_binding_table table = m_bindings->current_table();
    const shader_input_source_collection* inputs[] = {m_sources.get()};
    m_device->begin_parameter_binding(table);
    // Fills entry 0, the same index that record binds before its draw.
    m_device->bind_parameters(table, inputs, m_program->native(), 0);
    m_device->end_parameter_binding(table);
}

// Defined here, where the types held by unique_ptr are complete; the header only declares them.
texture_scaler::~texture_scaler() = default;

void texture_scaler::record(device_context& context, texture& output_target) {
    // Asked for on each call, since the caller may pass a different output target every time.
    const native_render_target_view view = output_target.render_target_view();
    const bool own_list = begins_its_own_list(m_platform);
    if (own_list) {
        context.begin_command_list();
        // Both transitions are recorded before the render pass begins: the output becomes writable
        // as a render target, and the colour target readable by the shader.
        context.transition_for_binding(output_target.native(), bind_flags::render_target);
        context.transition_for_binding(m_colour_target->native(), bind_flags::shader_resource);
    }
    if (m_platform == graphics::platform::hud_only) {
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        context.clear_render_target_view(view, clear);
    }
    // Drops whatever state the context still carries from earlier recording, so that only the
    // settings below reach apply_pipeline_state.
    context.clear_state();
    context.state.use_one_render_target();
    context.state.render_targets[0] = view;
    const standard_states& presets = m_factory->standard_state_set();
    context.state.rasterizer_state = presets.rasterizer(0);
    context.state.depth_stencil_state = presets.depth_stencil(depth_test_off);
    context.state.blend_state = presets.blend(0);
    context.state.program = m_program->native();
    context.state.primitive_topology = primitive_topology::triangle_list;
    context.apply_pipeline_state();
    const native_parameter_binding_table table = m_bindings->current_table();
    context.bind_program_parameters(table, 0);
    // Without an output viewport a value-initialised native one is set, so the picture's place is
    // defined only after set_output_viewport.
    context.set_viewport(m_output_viewport ? m_output_viewport->native() : native_viewport{});
    context.begin_render_pass(false);
    context.state.primitive_topology = primitive_topology::triangle_strip;
    // The vertices come from no buffer, as the program was built with an empty input layout. Three
    // of them make exactly one triangle, as a list or as a strip.
    context.draw(3, 0);
    if (own_list) {
        context.flush_parameter_bindings(table);
    }
}

} // namespace vyre::graphics::rendering
