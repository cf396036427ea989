#pragma once
// The GPU form of one greeble: packed vertices and indices in the scene's shared arrays,
// its per-draw GeometryConstants in a section of the scene's constant ring, and the shader
// inputs of its two draws (colour and depth). Made by the greeble step, uploaded once by the
// scene, then only read while frames are recorded.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math_matrix.h"
#include "engine/graphics/native_handles.h"
#include "engine/graphics/rendering/vector_operations.h"

namespace vyre::graphics {
class constant_stream_section;
class device;
class device_context;
class shader_input_source_collection;
class texture;
class vertex_buffer_segment;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class scene;

// LocalToWorldMatrix, then NormalLocalToWorldMatrix as four rows of four floats.
inline constexpr std::uint32_t geometry_constants_bytes = 128;

class geometry {
public:
    // `vertices` holds `vertex_count` generator vertices of 8 floats; the matrices are the
    // shaders' (already transposed where the platform wants it).
    geometry(scene& owner, std::span<const float> vertices, int vertex_count,
             std::span<const std::uint16_t> indices, int index_count, const vector3& centre,
             std::shared_ptr<texture> random_colour, std::shared_ptr<texture> asset,
             const math::matrix4& local_to_world, const math::matrix4& normal_matrix);
    ~geometry();
    geometry(const geometry&) = delete;
    geometry& operator=(const geometry&) = delete;

    // Places vertices and indices in the scene's arrays, takes a constant section of its
    // ring, builds both input collections and writes the constants; the CPU copies go.
    void upload(device& owner, device_context& context);
    // Maps the section, copies the 128-byte image and unmaps (a no-op for ring sections).
    void write_constants(device_context& context);

    int vertex_count() const { return m_vertex_count; }
    int index_count() const { return m_index_count; }
    const vector3& centre() const { return m_centre; }
    // The render vertices until upload; empty afterwards.
    std::span<const std::uint8_t> render_vertices() const { return m_render_vertices; }
    std::span<const std::uint16_t> indices() const { return m_indices; }
    const std::array<std::uint8_t, geometry_constants_bytes>& constant_image() const {
        return m_constant_image;
    }

    // From here on only after upload.
    const vertex_buffer_segment& vertex_segment() const { return *m_vertex_segment; }
    const vertex_buffer_segment& index_segment() const { return *m_index_segment; }
    constant_stream_section& constants() const { return *m_constants; }
    std::uint32_t first_vertex() const;
    std::uint32_t first_index() const;
    // Constants, both textures and the geometry's buffers, for the colour pass.
    const shader_input_source_collection& render_inputs() const { return *m_render_inputs; }
    // Constants and buffers alone, for the depth pass.
    const shader_input_source_collection& depth_inputs() const { return *m_depth_inputs; }

    // The geometry's vertex and index buffer into the context's state, then apply_buffers.
    void apply_buffers(device_context& context) const;
    // One more on the context's draw counter, then draw_indexed with the segments' offsets.
    void draw(device_context& context) const;

private:
    void build_inputs(device& owner);

    scene* m_scene;
    std::vector<std::uint8_t> m_render_vertices;
    std::vector<std::uint16_t> m_indices;
    int m_vertex_count;
    int m_index_count;
    std::unique_ptr<vertex_buffer_segment> m_vertex_segment;
    std::unique_ptr<vertex_buffer_segment> m_index_segment;
    std::unique_ptr<constant_stream_section> m_constants;
    std::shared_ptr<texture> m_random_colour;
    native_shader_resource_view m_random_colour_view;
    std::shared_ptr<texture> m_asset;
    native_shader_resource_view m_asset_view;
    std::array<std::uint8_t, geometry_constants_bytes> m_constant_image{};
    std::unique_ptr<shader_input_source_collection> m_render_inputs;
    std::unique_ptr<shader_input_source_collection> m_depth_inputs;
    vector3 m_centre;
};

} // namespace vyre::graphics::rendering
