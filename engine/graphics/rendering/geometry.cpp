/*
 * Takes one greeble from CPU arrays to recorded draws. The constructor packs the vertices and
 * fixes the constant image; upload then places the data in the scene's shared arrays and constant
 * ring and ties it together in two input collections, one per pass. Drawing and the offset getters
 * dereference what upload made, so upload has to come first. The constant image outlives the
 * upload, because the constants are written again from it later.
 */
#include "engine/graphics/rendering/geometry.h"

#include <cstring>

#include "engine/graphics/constant_stream_section.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/rendering/vertex_packing.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/vertex_buffer_array.h"

namespace vyre::graphics::rendering {
namespace {

// Vulkan (set, binding) of the inputs; the Direct3D back-ends read only the slots.
constexpr std::uint64_t geometry_constants_kind = make_binding_kind(1, 0);
constexpr std::uint64_t random_colour_kind = make_binding_kind(2, 0);
constexpr std::uint64_t asset_texture_kind = make_binding_kind(0, 3);

// Slots and Vulkan bindings are separate numberings: the asset texture has slot 2 here but binding
// 3 of set 0 above.
constexpr std::int32_t random_colour_slot = 0;
constexpr std::int32_t asset_texture_slot = 2;

} // namespace

// Both textures must be non-null, as their views are read during initialisation. Each texture
// member is declared before its view, so the pointer has been moved in by the time the view is
// taken from it. The index span must hold at least index_count entries.
geometry::geometry(scene& owner, std::span<const float> vertices, int vertex_count,
                   std::span<const std::uint16_t> indices, int index_count,
                   const vector3& centre, std::shared_ptr<texture> random_colour,
                   std::shared_ptr<texture> asset, const math::matrix4& local_to_world,
                   const math::matrix4& normal_matrix)
    : m_scene(&owner),
      m_render_vertices(pack_vertices(vertices, static_cast<std::size_t>(vertex_count)).render),
      m_indices(indices.begin(), indices.begin() + index_count),
      m_vertex_count(vertex_count),
      m_index_count(index_count),
      m_random_colour(std::move(random_colour)),
      m_random_colour_view(m_random_colour->shader_resource_view()),
      m_asset(std::move(asset)),
      m_asset_view(m_asset->shader_resource_view()),
      m_centre(centre) {
    // The matrices lie back to back in the order the shaders read them, and together have to fit
    // the 128-byte image.
    std::memcpy(m_constant_image.data(), &local_to_world, sizeof local_to_world);
    std::memcpy(m_constant_image.data() + sizeof local_to_world, &normal_matrix,
                sizeof normal_matrix);
}

// Defined here, where the types that the header only forward-declares are complete, as the
// unique_ptr members need for deletion.
geometry::~geometry() = default;

void geometry::upload(device& owner, device_context& context) {
    m_vertex_segment = std::make_unique<vertex_buffer_segment>(
        m_scene->vertex_array(), static_cast<int>(m_render_vertices.size()),
        m_render_vertices.data());
    m_index_segment = std::make_unique<vertex_buffer_segment>(
        m_scene->index_array(), static_cast<int>(m_indices.size() * sizeof(std::uint16_t)),
        m_indices.data());
    m_constants = std::make_unique<constant_stream_section>(owner, m_scene->constant_ring(),
                                                            geometry_constants_bytes);
    // The collections take raw pointers to the two segments and the constant section, so all three
    // must exist by now. Being declared after them, the collections are also destroyed before
    // them.
    build_inputs(owner);
    write_constants(context);
    // Nothing reads the CPU copies once the arrays hold them; at full capacity they are
    // hundreds of megabytes.
    m_render_vertices = {};
    m_indices = {};
}

void geometry::build_inputs(device& owner) {
    const sampler* bilinear = owner.resource_factory()->default_sampler().get();
    shader_input_source_collection_builder render;
    render.add_constant_buffer(0, m_constants.get());
    render.add_constant_buffer_kind(0, geometry_constants_kind);
    render.add_texture(random_colour_slot, m_random_colour_view, bilinear);
    render.add_texture_kind(random_colour_slot, random_colour_kind);
    render.add_texture(asset_texture_slot, m_asset_view, bilinear);
    render.add_texture_kind(asset_texture_slot, asset_texture_kind);
    render.add_sampler(0, bilinear);
    render.add_vertex_buffer(0, m_vertex_segment.get());
    render.add_index_buffer(0, m_index_segment.get());
    m_render_inputs = render.build();

    // No textures: the depth program samples none, and each would cost a descriptor set.
    shader_input_source_collection_builder depth;
    depth.add_constant_buffer(0, m_constants.get());
    depth.add_constant_buffer_kind(0, geometry_constants_kind);
    depth.add_vertex_buffer(0, m_vertex_segment.get());
    depth.add_index_buffer(0, m_index_segment.get());
    m_depth_inputs = depth.build();
}

// Copies the whole image on every call, so it can run once in upload and again from the update
// tasks. The target is taken afresh from map each time and not kept.
void geometry::write_constants(device_context& context) {
    void* target = m_constants->map(context);
    std::memcpy(target, m_constant_image.data(), m_constant_image.size());
    m_constants->unmap(context);
    m_constants->clear_mapped_pointer();
}

std::uint32_t geometry::first_vertex() const {
    return m_vertex_segment->offset() / render_vertex_bytes;
}

// Turns the segment's byte offset into a count of 16-bit indices: byte 384 is index 192.
std::uint32_t geometry::first_index() const {
    return m_index_segment->offset() / sizeof(std::uint16_t);
}

void geometry::apply_buffers(device_context& context) const {
    context.state.set_vertex_buffer(m_vertex_segment->native(), render_vertex_bytes,
                                    m_vertex_segment->offset());
    context.state.index_buffer = m_index_segment->native();
    context.apply_buffers();
}

void geometry::draw(device_context& context) const {
    ++context.draw_count;
    // Uses the stored count because the index vector is already empty after upload.
    context.draw_indexed(static_cast<std::uint32_t>(m_index_count), first_index(),
                         static_cast<int>(first_vertex()));
}

} // namespace vyre::graphics::rendering
