#pragma once
// Builds one greeble on one quad face: base blocks over a split of the face, then boxes,
// rows of boxes and L-blocks on top of them until the vertex budget (112 to 127 vertices)
// is met. The face is given in its own frame, y along the face normal. Every random draw
// comes from the caller's engine in a fixed order, so one seed gives one greeble.
#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/graphics/rendering/vector_operations.h"

namespace vyre::graphics::rendering {

// The ten values of a "vyre_greeble" node.
struct greeble_parameters {
    float min_height = 0.0f;
    float max_height = 0.0f;
    float min_shrink = 0.0f;
    float max_shrink = 0.0f;
    float min_top_box_size = 0.0f;
    float max_top_box_size = 0.0f;
    float min_top_box_height = 0.0f;
    float max_top_box_height = 0.0f;
    int min_sub_box_count = 0;
    int max_sub_box_count = 0;
};

// The parameters and the texture coordinates (u, v) of face corners 0 and 2, between which
// the greeble's texture coordinates are spread.
struct greeble_settings {
    greeble_parameters parameters;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

class greeble_generator {
public:
    static constexpr int max_vertices = 127;
    static constexpr int min_vertices = 112;
    // Detail turns before generation gives up; valid parameters finish in far fewer.
    static constexpr int max_detail_turns = 10000;

    greeble_generator(std::mt19937& engine, const std::array<vector3, 4>& corners,
                      const greeble_settings& settings);

    // Fills the buffers. Throws graphics_error when the vertex count ends outside 112..127
    // or the detail loop does not finish.
    void generate();

    int vertex_count() const { return m_vertex_count; }
    // Position, normal and texture coordinate per vertex: 8 floats.
    std::span<const float> vertices() const;
    std::span<const std::uint16_t> indices() const;

private:
    struct base_quad {
        float centre_x = 0.0f;
        float height = 0.0f;
        float centre_z = 0.0f;
        float top_x_extent = 0.0f;
        float top_z_extent = 0.0f;
        float range_x = 0.0f;
        float range_z = 0.0f;
    };
    enum class detail_result { go_on, stop };

    float uniform();
    std::vector<std::array<vector3, 4>> split_face(int split_case);
    void turn(std::array<vector3, 4>& quad, int orientation) const;
    void emit_base_block(const std::array<vector3, 4>& quad);
    detail_result detail_turn(int quad_count);
    detail_result emit_row(vector3 base, float half_x, float half_z, float height);
    int emit_box(float half_x, float half_z, float height, vector3 base, int depth);
    void emit_l_block(float half_x, float half_z, float height, vector3 base);
    void emit_prism(std::span<const std::array<int, 4>> faces);
    void emit_face(int i0, int i1, int i2, int i3);
    void emit_vertex(const vector3& position, const vector3& normal, float s, float t);
    // Takes back everything emitted from vertex `first` on.
    void remove_from(int first);
    bool over_budget() const { return m_vertex_count > max_vertices; }

    std::mt19937* m_engine;
    std::array<vector3, 4> m_corners;
    greeble_settings m_settings;
    float m_extent = 0.0f;
    float m_ratio = 0.0f;
    std::vector<base_quad> m_quads;
    std::vector<float> m_vertices;
    std::vector<std::uint16_t> m_indices;
    int m_vertex_count = 0;
    std::array<vector3, 14> m_points{};
};

} // namespace vyre::graphics::rendering
