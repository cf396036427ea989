/*
 * Draws textured rectangles with constants that are bound once and rewritten by each draw. The
 * constructor makes the constant buffers, then the program, then the binding table. After that a
 * caller stores a texture and binds an entry, which fixes the texture, and sets matrix and alpha,
 * which the next draw copies into the entry's constants. Logical entry e covers m_windows
 * consecutive physical entries from e * m_windows, and this one numbering indexes the constants,
 * the table and the kept inputs. Both draw overloads end in draw_vertices.
 */
#include "engine/graphics/tools/textured_rectangle_renderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/format.h"
#include "engine/core/globals.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/device.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/registered_service.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/shader_pair.h"
#include "engine/graphics/standard_states.h"
#include "engine/graphics/tools/static_textured_2d_rectangle_collection.h"
#include "engine/graphics/tools/textured_rectangle_shader.h"
#include "engine/graphics/tools/textured_vertex.h"
#include "engine/graphics/vertex_buffer.h"

namespace vyre::graphics::tools {

namespace {

// The distance between windows, more than the 80 bytes used, because Direct3D 12 wants constant
// buffer views to start at multiples of 256 bytes.
constexpr std::uint32_t window_size = 256;
// Presets by their index within the kind: cull none, depth off without writes, source
// alpha over inverse source alpha.
constexpr std::size_t cull_none = 3;
constexpr std::size_t depth_off = 2;
constexpr std::size_t straight_alpha = 1;
// Set 0, binding 1; the constants take set 0, binding 0 by having no kind.
constexpr std::uint64_t texture_kind = make_binding_kind(0, 1);

// The window of the shared constant buffer that one physical entry binds.
class constant_window final : public constant_buffer {
public:
    // Keeps only the handle, so the shared buffer has to outlive the window; m_shared_constants is
    // declared before m_constants and is therefore destroyed after it.
    constant_window(native_buffer buffer, std::uint32_t offset)
        : m_buffer(buffer), m_offset(offset) {}

    native_buffer native() const override { return m_buffer; }
    // The 80 bytes the shader reads, not the 256 from one window to the next.
    std::uint32_t size() const override { return textured_rectangle_shader::constants_size; }
    std::uint32_t offset() const override { return m_offset; }

private:
    native_buffer m_buffer;
    std::uint32_t m_offset;
};

// True where a discarding map gives the buffer fresh memory, so that one constant buffer per entry
// is enough. Elsewhere the draws have to rotate through windows.
bool renames_discarded_buffers(platform target) {
    return target == platform::directx11 || target == platform::directx11_1;
}

} // namespace

// The initialisers rely on the order of the member declarations: m_windows reads m_platform, and
// m_sampler and m_states read m_device.
textured_rectangle_renderer::textured_rectangle_renderer(const globals& registry, int entries)
    : m_device(&registered_service<device>(registry, "graphics device")),
      m_platform(registered_platform(registry)),
      m_entries(entries),
      m_windows(renames_discarded_buffers(m_platform) ? 1 : registered_ring_size(registry)),
      m_sampler(m_device->resource_factory()->default_sampler()),
      m_states(&m_device->resource_factory()->standard_state_set()) {
    if (entries < 1) {
        throw VYRE_GRAPHICS_ERROR("entries >= 1",
                                  format_message("%1% rectangle renderer entries", entries));
    }
    // The constants come first, since make_program asks for the inputs of physical entry 0 and
    // at() throws on an empty list.
    make_constants();
    make_program(registry);
    const int physical = m_entries * m_windows;
    m_table = m_device->create_parameter_binding_table(static_cast<std::uint32_t>(physical), 2,
                                                       m_program->native());
    m_bound.resize(static_cast<std::size_t>(physical));
    m_next_window.assign(static_cast<std::size_t>(m_entries), 0);
}

// The body runs before the members are destroyed, so the program and the constant buffers still
// exist while the table is released.
textured_rectangle_renderer::~textured_rectangle_renderer() {
    m_device->destroy_parameter_binding_table(m_table);
}

void textured_rectangle_renderer::make_constants() {
    if (renames_discarded_buffers(m_platform)) {
        for (int entry = 0; entry < m_entries; ++entry) {
            m_constants.push_back(std::make_unique<basic_constant_buffer>(*m_device));
        }
        return;
    }
    const auto physical = static_cast<std::uint32_t>(m_entries * m_windows);
    m_shared_constants.emplace(*m_device,
                               buffer_desc{physical * window_size, resource_usage::dynamic,
                                           bind_flags::constant_buffer, 0, 16},
                               nullptr);
    for (std::uint32_t p = 0; p < physical; ++p) {
        // With 3 entries of 2 windows the shared buffer has 6 * 256 = 1536 bytes, and physical
        // entry 4 starts at byte 1024.
        m_constants.push_back(
            std::make_unique<constant_window>(m_shared_constants->native(), p * window_size));
    }
}

void textured_rectangle_renderer::make_program(const globals& registry) {
    // The choice below is Vulkan GLSL or else HLSL, so plain GLSL has to be turned away first.
    if (m_platform == platform::plain_glsl) {
        throw VYRE_GRAPHICS_ERROR("platform != plain_glsl",
                                  "No shader texts for platform 4 (plain GLSL)");
    }
    namespace texts = textured_rectangle_shader;
    const std::string source(m_platform == platform::vulkan ? texts::vulkan_glsl : texts::hlsl);
    const shader_pair stages{
        m_device,
        make_pixel_shader(*m_device, source, std::string(texts::pixel_entry_point), "",
                          compilation_warning_mode::log_warnings),
        make_vertex_shader(*m_device, source, std::string(texts::vertex_entry_point), "",
                           compilation_warning_mode::log_warnings)};
    const input_layout_desc layout =
        textured_vertex_layout(registered_service<symbol_table>(registry, "symbol table"));
    // Entry 0 can stand for all, as the entries' inputs differ only in the constant buffer. No
    // texture can have been stored during construction, so the view is still the empty one. The
    // collection is a temporary that lives only for this statement.
    m_program = stages.make_program(*inputs_of(0), layout, true, false, true);
    m_input_layout =
        m_device->resource_factory()->create_input_layout(layout, stages.vertex->native());
}

// Joins one physical entry's own constants with the texture and sampler that all windows of a
// binding share. Constants and sampler go in as raw pointers; m_constants and m_sampler keep the
// ownership.
std::unique_ptr<shader_input_source_collection> textured_rectangle_renderer::inputs_of(
    int physical) const {
    shader_input_source_collection_builder builder;
    builder.add_constant_buffer(0, m_constants.at(static_cast<std::size_t>(physical)).get());
    builder.add_texture(0, m_texture, m_sampler.get());
    builder.add_texture_kind(0, texture_kind);
    builder.add_sampler(0, m_sampler.get());
    return builder.build();
}

void textured_rectangle_renderer::set_alpha(float alpha) { m_alpha = alpha; }

void textured_rectangle_renderer::set_reference_to_view_clip(const float matrix[16]) {
    // Copied, so the caller's matrix may be a local that is gone before the draw.
    std::copy_n(matrix, 16, m_matrix);
}

void textured_rectangle_renderer::set_constant_section(native_shader_resource_view texture) {
    m_texture = texture;
}

// Runs before the callers index their vectors with [], which checks nothing itself.
void textured_rectangle_renderer::check_entry(int entry) const {
    if (entry < 0 || entry >= m_entries) {
        throw VYRE_GRAPHICS_ERROR("entry >= 0 && entry < entry_count()",
                                  format_message("rectangle renderer entry %1% of %2%", entry,
                                                 m_entries));
    }
}

void textured_rectangle_renderer::bind_parameters(const static_textured_2d_rectangle_collection&,
                                                  int entry) {
    bind_parameters(entry);
}

void textured_rectangle_renderer::bind_parameters(int entry) {
    check_entry(entry);
    m_device->begin_parameter_binding(m_table);
    // Every window gets the same texture, because successive draws of the entry move through all
    // of them.
    for (int window = 0; window < m_windows; ++window) {
        // With 3 windows, entry 2 owns the physical entries 6, 7 and 8.
        const int physical = entry * m_windows + window;
        auto inputs = inputs_of(physical);
        const shader_input_source_collection* list[] = {inputs.get()};
        m_device->bind_parameters(m_table, list, m_program->native(), physical);
        // Kept while bound: a back-end may read the collection again when it records.
        m_bound[static_cast<std::size_t>(physical)] = std::move(inputs);
    }
    m_device->end_parameter_binding(m_table);
}

void textured_rectangle_renderer::write_constants(device_context& context, int physical) {
    const constant_buffer& target = *m_constants[static_cast<std::size_t>(physical)];
    // A discard applies to the whole buffer and would give up the other windows' contents too, so
    // the shared buffer is mapped with a plain write and relies on the rotation of windows.
    const map_type type = m_shared_constants ? map_type::write : map_type::write_discard;
    const mapped_subresource mapped =
        context.map(target.native(), 0, type, 0, static_cast<int>(window_size),
                    static_cast<int>(target.offset()));
    // Alpha is filled up to a float4: 64 bytes of matrix and 16 of alpha make the 80 of
    // RectangleConstants.
    const float alpha[4] = {m_alpha, 0.0f, 0.0f, 0.0f};
    auto* bytes = static_cast<unsigned char*>(mapped.data);
    std::memcpy(bytes, m_matrix, sizeof m_matrix);
    std::memcpy(bytes + sizeof m_matrix, alpha, sizeof alpha);
    context.unmap(target.native(), 0);
}

// Sets the program, the fixed states and the vertex input anew for each draw, since another
// renderer in the same pass may have left its own values in the context.
void textured_rectangle_renderer::set_state(device_context& context, native_buffer vertices) {
    device_context_state& state = context.state;
    state.program = m_program->native();
    state.rasterizer_state = m_states->rasterizer(cull_none);
    state.depth_stencil_state = m_states->depth_stencil(depth_off);
    state.blend_state = m_states->blend(straight_alpha);
    state.primitive_topology = primitive_topology::triangle_list;
    state.input_layout = m_input_layout;
    // The draw is not indexed, so an index buffer left by an earlier draw is dropped.
    state.index_buffer = {};
    state.set_vertex_buffer(vertices, textured_vertex_stride, 0);
}

void textured_rectangle_renderer::draw_vertices(device_context& context, native_buffer vertices,
                                                std::uint32_t first_vertex,
                                                std::uint32_t vertex_count, int entry) {
    check_entry(entry);
    // Leaves before the window advances, so an empty draw uses up no window; a bad entry has
    // already thrown.
    if (vertex_count == 0) return;
    int& next = m_next_window[static_cast<std::size_t>(entry)];
    const int physical = entry * m_windows + next;
    // With 3 windows, successive draws of an entry write windows 0, 1, 2 and then 0 again.
    next = (next + 1) % m_windows;
    write_constants(context, physical);
    set_state(context, vertices);
    context.apply_pipeline_state();
    context.bind_program_parameters(m_table, physical);
    context.apply_buffers();
    context.draw(vertex_count, first_vertex);
}

void textured_rectangle_renderer::draw(device_context& context,
                                       const static_textured_2d_rectangle_collection& collection,
                                       int entry, std::uint32_t first_rectangle,
                                       std::uint32_t count) {
    const std::uint32_t built = collection.rectangle_count();
    // Limiting the start first keeps built - first from wrapping below zero. With 10 built, a
    // start of 8 and the default count draw 2 rectangles; a start of 12 becomes 10 and draws none.
    const std::uint32_t first = std::min(first_rectangle, built);
    const std::uint32_t drawn = std::min(count, built - first);
    // No buffer means a built count of 0, so the empty handle goes along with zero vertices and
    // draw_vertices returns before using it.
    const native_buffer vertices = collection.vertices() ? collection.vertices()->native()
                                                         : native_buffer{};
    draw_vertices(context, vertices, first * vertices_per_rectangle,
                  drawn * vertices_per_rectangle, entry);
}

void textured_rectangle_renderer::draw(device_context& context, const vertex_buffer& vertices,
                                       std::uint32_t first_vertex, std::uint32_t vertex_count,
                                       int entry) {
    draw_vertices(context, vertices.native(), first_vertex, vertex_count, entry);
}

} // namespace vyre::graphics::tools
