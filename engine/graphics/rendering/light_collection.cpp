/*
 * Holds one shadow map slice, one depth constant section and one constant record per light, with
 * the depth program that draws the scene into the slices. The constructor builds all of that;
 * prerecord then attaches a scene and fills a binding ring with an entry for each pair of light
 * and item. From there the depth pass is either recorded here on one context, or split into tasks
 * that borrow the same views, program and ring. Light values reach the shaders only when
 * write_light_constants copies them, so changes made by fit_to_view need a write after them.
 */
#include "engine/graphics/rendering/light_collection.h"

#include <cstring>

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/graphics/constant_buffer_ring.h"
#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_binding_ring.h"
#include "engine/graphics/rendering/built_in_programs.h"
#include "engine/graphics/rendering/scene_draws.h"
#include "engine/graphics/rendering/shadow_map_rendering_task.h"
#include "engine/graphics/rendering/vertex_packing.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/shading_program.h"
#include "engine/graphics/standard_states.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/view_descs.h"

namespace vyre::graphics::rendering {
namespace {

// Typeless, because the same memory is viewed under two formats: as D16_UNORM when it is drawn to
// and as R16_UNORM when a shader reads it.
constexpr std::uint32_t depth_format = 53;       // R16_TYPELESS
constexpr std::uint32_t depth_view_format = 55;  // D16_UNORM
constexpr std::uint32_t depth_read_format = 56;  // R16_UNORM
constexpr std::uint32_t depth_binding_kind = 3;
constexpr std::size_t comparison_sampler = 9;
// The light constants and a light's depth matrix both use this slot. They don't clash because they
// sit in separate source collections, one for the colour pass and one per light for the depth
// pass.
constexpr std::int32_t light_slot = 1;
constexpr std::uint64_t shadow_map_kind = make_binding_kind(0, 2);

bool has_binding_hooks(graphics::platform target) {
    return target == graphics::platform::vulkan || target == graphics::platform::directx12;
}

// Replaces the start of the section with `size` bytes. The size isn't checked against the section,
// so callers pass the size it was created with. The mapped pointer is dropped last, so no later
// write can go through memory that is already unmapped.
void copy_into(constant_stream_section& section, device_context& context, const void* data,
               std::size_t size) {
    std::memcpy(section.map(context), data, size);
    section.unmap(context);
    section.clear_mapped_pointer();
}

} // namespace

light_collection::light_collection(device& owner, const globals& registry,
                                   constant_buffer_ring& ring, symbol_table& symbols,
                                   std::vector<std::shared_ptr<light>> lights, int map_size,
                                   const shader_input_source_collection& sample_depth_inputs)
    : m_registry(&registry),
      m_device(&owner),
      m_factory(owner.resource_factory()),
      m_lights(std::move(lights)),
      m_platform(registered_platform(registry)),
      m_map_size(map_size) {
    // Must come before the creation steps: the texture takes its slice count from the lights, and
    // create_depth_program calls front() on a vector with one element per light, which is
    // undefined when empty.
    if (m_lights.empty()) {
        throw graphics_error("At least one light is required");
    }
    // The order matters: create_constants puts the shadow view into the light sources, and
    // create_depth_program reads the first light's depth sources.
    create_shadow_map(map_size);
    create_constants(ring);
    create_depth_program(symbols, sample_depth_inputs);
}

// Defined here because the header only forward-declares several types held by unique_ptr, which
// must be complete where they are destroyed. The device must still exist at this point, as the
// owned views are destroyed through it.
light_collection::~light_collection() = default;

// All lights share one texture array, so they share one resolution. Three lights with a map size
// of 1024 give a 1024 x 1024 array of three slices, where light 2 draws into slice 2.
void light_collection::create_shadow_map(int map_size) {
    const auto size = static_cast<std::uint32_t>(map_size);
    texture_desc desc;
    desc.width = desc.height = size;
    desc.mip_levels = 1;
    desc.array_size = static_cast<std::uint32_t>(m_lights.size());
    desc.format = depth_format;
    desc.sample_count = 1;
    desc.bind_flags = bind_flags::depth_stencil | bind_flags::shader_resource;
    m_shadow_texture = std::make_shared<texture>(*m_device, desc, nullptr);
    // Spans the whole array, so one binding serves every light, while each depth view below covers
    // a single slice and lets one light be cleared and drawn without touching the others.
    const shader_resource_view_desc read{depth_read_format, view_dimension::texture_2d_array, 0,
                                         view_all, 0, view_all, 0, 0, 0};
    m_shadow_view = {*m_device,
                     m_device->create_shader_resource_view(m_shadow_texture->native(), &read)};
    for (std::uint32_t j = 0; j < desc.array_size; ++j) {
        const depth_stencil_view_desc slice{depth_view_format, view_dimension::texture_2d_array,
                                            0, 0, j, 1};
        m_slice_views.emplace_back(
            *m_device, m_device->create_depth_stencil_view(m_shadow_texture->native(), &slice));
        // The result is dropped; the call makes the device prepare the depth-only framebuffer now,
        // ahead of any recording.
        m_device->get_framebuffer({}, m_slice_views.back().get());
    }
    // Kept in two forms: record_depth_pass sets the native object, while make_task hands the plain
    // description to its task.
    m_shadow_viewport_desc = {0.0f, 0.0f, float(map_size), float(map_size), 0.0f, 1.0f};
    m_shadow_viewport = std::make_unique<viewport_object>(*m_device, m_shadow_viewport_desc);
}

void light_collection::create_constants(constant_buffer_ring& ring) {
    const sampler* comparison =
        m_factory->standard_state_set().sampler(comparison_sampler).get();
    // One section holds the records of all lights back to back, whereas each depth section below
    // holds a single matrix, since a depth draw needs only its own light's.
    m_light_section = std::make_unique<constant_stream_section>(
        *m_device, ring, static_cast<std::uint32_t>(m_lights.size() * sizeof(light_constants)));
    shader_input_source_collection_builder sources;
    sources.add_constant_buffer(light_slot, m_light_section.get());
    sources.add_texture(light_slot, m_shadow_view.get(), comparison);
    sources.add_texture_kind(light_slot, shadow_map_kind);
    sources.add_sampler(light_slot, comparison);
    m_light_sources = sources.build();
    // Sized once, so write_light_constants can assign by index without allocating.
    m_light_records.resize(m_lights.size());
    for (std::size_t j = 0; j < m_lights.size(); ++j) {
        // The section is pushed before its sources are built, because back() must name this
        // light's section. Holding it by unique_ptr keeps its address valid when the vector grows.
        m_depth_sections.push_back(
            std::make_unique<constant_stream_section>(*m_device, ring, sizeof(math::matrix4)));
        shader_input_source_collection_builder depth;
        depth.add_constant_buffer(light_slot, m_depth_sections.back().get());
        m_depth_sources.push_back(depth.build());
    }
}

void light_collection::create_depth_program(
    symbol_table& symbols, const shader_input_source_collection& sample_depth_inputs) {
    m_depth_layout_desc = scene_vertex_layout(symbols);
    // Light 0 can stand for all lights: their depth collections have the same shape, one constant
    // buffer in the same slot, and differ only in the buffer.
    const shader_input_source_collection* sample[] = {m_depth_sources.front().get(),
                                                      &sample_depth_inputs};
    m_depth_program_inputs = merge_shader_inputs(sample);
    m_depth_program = make_built_in_program(*m_device, depth_program_texts(m_platform),
                                            *m_depth_program_inputs, m_depth_layout_desc, false,
                                            true, false);
    // Comes after the program, since the layout is created against its vertex shader.
    m_depth_layout =
        m_factory->create_input_layout(m_depth_layout_desc, m_depth_program->vertex()->native());
}

// A bad index throws std::out_of_range; a negative one does too, as the cast turns it into a huge
// unsigned value.
native_depth_stencil_view light_collection::slice_view(int light_index) const {
    return m_slice_views.at(static_cast<std::size_t>(light_index)).get();
}

const shader_input_source_collection& light_collection::depth_sources(int light_index) const {
    return *m_depth_sources.at(static_cast<std::size_t>(light_index));
}

// Replaces the ring, so tasks made earlier would hold a pointer to a destroyed one; make tasks
// afterwards. The scene is kept by pointer and must outlive its use here. Five items and two
// lights need 10 entries per table.
void light_collection::prerecord(scene& target) {
    m_scene = &target;
    const auto entries = static_cast<std::uint32_t>(target.item_count() * light_count());
    m_depth_bindings = std::make_unique<parameter_binding_ring>(
        *m_registry, *m_device, entries, depth_binding_kind, m_depth_program->native());
    bind_every_ring_slot(*m_device, *m_depth_bindings, target,
                         [this](native_parameter_binding_table table) {
                             bind_depth_entries(table);
                         });
}

// Entries are grouped by light, then by item across all groups, at items * j + i. With five items,
// the third item (i = 2) for light 1 lands at 5 * 1 + 2 = 7. record_depth_pass relies on the same
// formula.
void light_collection::bind_depth_entries(native_parameter_binding_table table) {
    const int items = m_scene->item_count();
    for (int j = 0; j < light_count(); ++j) {
        int i = 0;
        for (const auto& group : m_scene->groups()) {
            for (const auto& item : group->items()) {
                const shader_input_source_collection* inputs[] = {
                    m_depth_sources[static_cast<std::size_t>(j)].get(), &item->depth_inputs()};
                m_device->bind_parameters(table, inputs, m_depth_program->native(),
                                          items * j + i);
                ++i;
            }
        }
    }
}

// Needs an earlier prerecord, as both the scene and the ring are null until then.
void light_collection::record_depth_pass(device_context& context) {
    context.draw_count = 0;
    context.clear_state();
    set_scene_pipeline(context, *m_factory, m_depth_program->native(), m_depth_layout);
    const native_parameter_binding_table table = m_depth_bindings->current_table();
    const int items = m_scene->item_count();
    for (int j = 0; j < light_count(); ++j) {
        const native_depth_stencil_view slice = slice_view(j);
        context.clear_depth_stencil_view(slice, 1, 1.0f, 0);
        context.state.depth_stencil_view = slice;
        context.apply_pipeline_state();
        context.set_viewport(m_shadow_viewport->native());
        context.begin_render_pass(false);
        // `binding` is the item's position within one light's block, so items * j moves it to the
        // current light's entries.
        for_each_drawn_item_of_all(*m_scene, [&](const geometry& item, int binding) {
            item.apply_buffers(context);
            context.bind_program_parameters(table, items * j + binding);
            item.draw(context);
        });
        context.end_render_pass();
    }
    // Advances once, after the last light, so that all slices are drawn from the same table.
    m_depth_bindings->advance();
    if (has_binding_hooks(m_platform)) {
        context.flush_parameter_bindings(m_depth_bindings->current_table());
        // The previous buffer is dereferenced, so it is asked for only when the ring has buffers.
        if (m_scene->constant_ring().has_buffers()) {
            context.finish_buffer_use(m_scene->constant_ring().previous_buffer()->native());
        }
    }
    // The pass leaves the map ready for reading, because the colour pass samples it through
    // light_sources.
    context.transition_for_binding(m_shadow_texture->native(), bind_flags::shader_resource);
}

// Gathers all records first so that the shared section is mapped once, then writes each light's
// matrix to its own depth section.
void light_collection::write_light_constants(device_context& context) {
    for (std::size_t j = 0; j < m_lights.size(); ++j) {
        m_light_records[j] = m_lights[j]->constants();
    }
    copy_into(*m_light_section, context, m_light_records.data(),
              m_light_records.size() * sizeof(light_constants));
    for (std::size_t j = 0; j < m_lights.size(); ++j) {
        copy_into(*m_depth_sections[j], context, &m_lights[j]->world_to_light_view_clip(),
                  sizeof(math::matrix4));
    }
}

void light_collection::fit_to_view(const math::matrix4& clip_to_world) {
    for (const auto& light : m_lights) {
        light->fit_to_view(clip_to_world, m_map_size);
    }
}

// Needs prerecord first, since the scene is dereferenced. The task receives the ring as a raw
// pointer and the slice view as a bare handle, so this collection must outlive the task's use of
// them.
std::shared_ptr<shadow_map_rendering_task> light_collection::make_task(int light_index,
                                                                       int thread_index,
                                                                       int thread_count) {
    shadow_task_setup setup;
    setup.light_index = light_index;
    setup.thread_index = thread_index;
    setup.thread_count = thread_count;
    setup.slice_view = slice_view(light_index);
    setup.viewport_desc = m_shadow_viewport_desc;
    setup.layout = m_depth_layout;
    setup.program = m_depth_program;
    setup.bindings = m_depth_bindings.get();
    return std::make_shared<shadow_map_rendering_task>(*m_device, *m_scene,
                                                       m_lights.at(std::size_t(light_index)),
                                                       setup);
}

// record_depth_pass clears its slices itself, so this is for clearing apart from that pass. Depth
// 1 is the far end of the shadow viewport's range.
void light_collection::clear_slices() {
    device_context& immediate = *m_device->immediate_context();
    for (const auto& slice : m_slice_views) {
        immediate.clear_depth_stencil_view(slice.get(), 1, 1.0f, 0);
    }
}

} // namespace vyre::graphics::rendering
