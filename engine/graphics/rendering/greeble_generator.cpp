/*
 * Builds the mesh of one greeble over a four-cornered face. The face is split and turned, each
 * part gets a tapered base block, and random boxes and L shapes are set on the blocks until the
 * vertex budget is nearly used up. Shapes put their corners in the shared m_points and are then
 * emitted face by face, four vertices and six indices at a time, so the vertex count alone tells
 * how much of both buffers is in use. All randomness comes from the caller's engine, so the number
 * and order of draws decide the mesh.
 */
#include "engine/graphics/rendering/greeble_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/random_index.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/rendering/vertex_packing.h"

namespace vyre::graphics::rendering {
namespace {

// Room for the largest overshoot: 127 vertices and one more shape of up to 60.
constexpr std::size_t vertex_capacity_floats = 8192;
// Matches the vertex buffer: 8192 floats are 1024 vertices of 8, and 1024 vertices in faces of
// four need 1536 indices.
constexpr std::size_t index_capacity = 1536;
// A shape that overshoots the budget ends the loop only when more than this many vertices
// are left after taking it back.
constexpr int stop_threshold = 111;

// A random cut lies between 0.3 and about 0.7 of an edge, so neither side becomes a sliver.
constexpr float split_span = 0.39999998f;
constexpr float split_start = 0.3f;

// Base corners 0-3 and top corners 4-7: four sides and the top, no bottom.
constexpr std::array<std::array<int, 4>, 5> block_faces{{
    {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}}};

// Outline 0-6 and its raised copy 7-13: seven sides, then the top in two quads.
constexpr std::array<std::array<int, 4>, 9> l_block_faces{{{0, 1, 8, 7},
                                                           {1, 2, 9, 8},
                                                           {2, 3, 10, 9},
                                                           {3, 4, 11, 10},
                                                           {4, 5, 12, 11},
                                                           {5, 6, 13, 12},
                                                           {6, 0, 7, 13},
                                                           {7, 8, 12, 13},
                                                           {9, 10, 11, 12}}};

vector3 midpoint(const vector3& a, const vector3& b) { return (a + b) / 2.0f; }

// t of a, the rest of b.
vector3 blend(float t, const vector3& a, const vector3& b) { return t * a + (1.0f - t) * b; }

float larger_extent(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

} // namespace

greeble_generator::greeble_generator(std::mt19937& engine, const std::array<vector3, 4>& corners,
                                     const greeble_settings& settings)
    : m_engine(&engine),
      m_corners(corners),
      m_settings(settings),
      m_vertices(vertex_capacity_floats),
      m_indices(index_capacity) {}

std::span<const float> greeble_generator::vertices() const {
    return {m_vertices.data(), static_cast<std::size_t>(m_vertex_count) * generator_vertex_floats};
}

// Holds because vertices come in whole faces: the 20 vertices of a block have 30 indices.
std::span<const std::uint16_t> greeble_generator::indices() const {
    return {m_indices.data(), static_cast<std::size_t>(m_vertex_count) * 3 / 2};
}

// One engine draw scaled to 0 through 1. The upper end is included: draws from 4294967168 upwards
// round to 2^32 as a float and give exactly 1.
float greeble_generator::uniform() { return static_cast<float>((*m_engine)()) * 0x1p-32f; }

// Nothing here resets the vertex count or the kept quads, so one generator makes one mesh.
void greeble_generator::generate() {
    const std::array<vector3, 4>& c = m_corners;
    // Corners 1 and 3 are the neighbours of corner 0, so taking the larger extent works whichever
    // of the two edges runs along x. Both extents must be nonzero, because the ratio is divided by
    // one and turn divides by the ratio.
    const float xs = larger_extent(c[3][0] - c[0][0], c[1][0] - c[0][0]);
    const float zs = larger_extent(c[3][2] - c[0][2], c[1][2] - c[0][2]);
    m_extent = std::max(xs, zs);
    m_ratio = xs / zs;
    const int split_case = math::random_index(*m_engine, 4);
    const int orientation = math::random_index(*m_engine, 4);
    std::vector<std::array<vector3, 4>> quads = split_face(split_case);
    for (auto& quad : quads) {
        turn(quad, orientation);
    }
    // All base blocks come before any detail, since a detail turn picks among the kept quads by
    // index. Four parts already use 80 vertices.
    for (const auto& quad : quads) {
        emit_base_block(quad);
    }
    int turns = 0;
    while (detail_turn(static_cast<int>(quads.size())) == detail_result::go_on) {
        // Bounds the loop for settings whose shapes never bring the count to the point where a
        // turn says stop.
        if (++turns == max_detail_turns) {
            throw graphics_error("Greeble generation did not finish");
        }
    }
    if (m_vertex_count > max_vertices || m_vertex_count < min_vertices) {
        throw graphics_error(
            "Vertice amount for geometry over 254 or under 224, tune greeble parameters. "
            "Count: " +
            std::to_string(m_vertex_count));
    }
}

// Case 0 keeps the face whole, case 1 halves it, case 2 also cuts the second half at a random
// place, and the last case cuts both halves independently. Every part lists its corners in the
// same winding as the face, which keeps the normals of the blocks pointing the same way.
std::vector<std::array<vector3, 4>> greeble_generator::split_face(int split_case) {
    const std::array<vector3, 4>& c = m_corners;
    const vector3 m12 = midpoint(c[1], c[2]);
    const vector3 m03 = midpoint(c[0], c[3]);
    switch (split_case) {
    case 0:
        return {c};
    case 1:
        return {{c[0], c[1], m12, m03}, {m03, m12, c[2], c[3]}};
    case 2: {
        const float t = uniform() * split_span + split_start;
        const vector3 top = blend(t, c[2], c[3]);
        // The same t on the outer edge and on the middle line keeps the cut parallel to the sides
        // of a rectangular face.
        const vector3 middle = blend(t, m12, m03);
        return {{c[0], c[1], m12, m03}, {m12, c[2], top, middle}, {middle, top, c[3], m03}};
    }
    default: {
        const float f = uniform() * split_span + split_start;
        const float t = uniform() * split_span + split_start;
        const vector3 a = blend(f, c[0], c[1]);
        // Midpoint between a and the point opposite it on the edge from corner 3 to corner 2, so
        // it lies on the middle line; mb is found likewise from b.
        const vector3 ma = (a + f * c[3] + (1.0f - f) * c[2]) / 2.0f;
        const vector3 b = blend(t, c[2], c[3]);
        const vector3 mb = (b + t * c[1] + (1.0f - t) * c[0]) / 2.0f;
        return {{c[0], a, ma, m03}, {a, c[1], m12, ma}, {m12, c[2], b, mb}, {mb, b, c[3], m03}};
    }
    }
}

// Quarter turns about the origin, stretched by the ratio so that an oblong face centred there maps
// onto itself. With extents 4 by 2 the ratio is 2, and orientation 1 takes the corner (2, -1) to
// (-2, -1), another corner. Winding is preserved.
void greeble_generator::turn(std::array<vector3, 4>& quad, int orientation) const {
    for (vector3& p : quad) {
        const float x = p[0];
        const float z = p[2];
        switch (orientation) {
        case 1:
            p[0] = m_ratio * z;
            p[2] = -x / m_ratio;
            break;
        case 2:
            p[0] = -x;
            p[2] = -z;
            break;
        case 3:
            p[0] = -m_ratio * z;
            p[2] = x / m_ratio;
            break;
        default:
            break;
        }
    }
}

void greeble_generator::emit_base_block(const std::array<vector3, 4>& quad) {
    const greeble_parameters& p = m_settings.parameters;
    const float height = p.min_height + uniform() * (p.max_height - p.min_height);
    const float shrink = p.min_shrink + uniform() * (p.max_shrink - p.min_shrink);
    const vector3 centre = midpoint(quad[0], quad[2]);
    for (int i = 0; i < 4; ++i) {
        m_points[i] = quad[i];
        // The shrink value is the share of the corner that is kept: 1 gives upright sides, 0.9
        // moves each top corner a tenth of the way to the centre.
        m_points[i + 4] = blend(shrink, quad[i], centre);
        m_points[i + 4][1] += height;
    }
    const vector3* top = &m_points[4];
    base_quad kept;
    kept.centre_x = centre[0];
    // Detail shapes use this height directly as their base y, so the face has to lie at y = 0.
    kept.height = height;
    kept.centre_z = centre[2];
    kept.top_x_extent = larger_extent(top[3][0] - top[0][0], top[1][0] - top[0][0]);
    kept.top_z_extent = larger_extent(top[3][2] - top[0][2], top[1][2] - top[0][2]);
    const float size_span = p.max_top_box_size - p.min_top_box_size;
    // Largest offset of a detail from the block's centre. For an extent of 10 and sizes 0.2 to 0.6
    // it is 10 * 0.4 / 2 = 2.
    kept.range_x = kept.top_x_extent * size_span / 2.0f;
    kept.range_z = kept.top_z_extent * size_span / 2.0f;
    m_quads.push_back(kept);
    emit_prism(block_faces);
}

greeble_generator::detail_result greeble_generator::detail_turn(int quad_count) {
    const greeble_parameters& p = m_settings.parameters;
    const base_quad& quad = m_quads[static_cast<std::size_t>(math::random_index(*m_engine, quad_count))];
    // Each draw is its own statement, which fixes the order in which the engine is read; as
    // operands of one expression their order would be open.
    const float u1 = uniform();
    const float u2 = uniform();
    const float u3 = uniform();
    const float u4 = uniform();
    const float u5 = uniform();
    const int l_shaped = math::random_index(*m_engine, 2);
    const float off_x = u1 * 2.0f * quad.range_x - quad.range_x;
    const float off_z = u2 * 2.0f * quad.range_z - quad.range_z;
    const float m = quad.top_x_extent;
    const float o = quad.top_z_extent;
    // Offset and half size together stay within half the largest size. Continuing with extent 10
    // and sizes 0.2 to 0.6, the limit is 3: at offset 2 the half size is u3 * (3 - 2 - 1) + 1 = 1,
    // at offset 0 it runs from 1 to 3.
    const float half_x = u3 * (p.max_top_box_size * m / 2.0f - std::abs(off_x) -
                               p.min_top_box_size * m / 2.0f) +
                         p.min_top_box_size * m / 2.0f;
    const float half_z = u4 * (p.max_top_box_size * o / 2.0f - std::abs(off_z) -
                               p.min_top_box_size * o / 2.0f) +
                         p.min_top_box_size * o / 2.0f;
    const float height = p.min_top_box_height + u5 * (p.max_top_box_height - p.min_top_box_height);
    const vector3 base{quad.centre_x + off_x, quad.height, quad.centre_z + off_z};
    if (l_shaped == 0) {
        return emit_row(base, half_x, half_z, height);
    }
    const int first = m_vertex_count;
    emit_l_block(half_x, half_z, height, base);
    if (!over_budget()) {
        return detail_result::go_on;
    }
    // An L shape is taken back whole. With 112 or more vertices left the mesh counts as full; with
    // fewer another turn follows, and as the engine is not rewound it draws a different shape.
    remove_from(first);
    return m_vertex_count > stop_threshold ? detail_result::stop : detail_result::go_on;
}

greeble_generator::detail_result greeble_generator::emit_row(vector3 base, float half_x,
                                                             float half_z, float height) {
    const greeble_parameters& p = m_settings.parameters;
    const int count = p.min_sub_box_count +
                      math::random_index(*m_engine, p.max_sub_box_count - p.min_sub_box_count);
    const bool along_z = uniform() >= 0.5f;
    const float extent = along_z ? half_z : half_x;
    const float step = 2.0f * extent / static_cast<float>(count);
    // Centres the row on the base point. Three boxes over a half extent of 3 have step 2 and
    // centres at -2, 0 and 2; their half width of 0.9 leaves gaps of 0.2.
    const float first_offset = (static_cast<float>(count) / 2.0f - 0.5f) * step;
    const float box_half_x = along_z ? half_x : half_x / static_cast<float>(count) * 0.9f;
    const float box_half_z = along_z ? half_z / static_cast<float>(count) * 0.9f : half_z;
    for (int i = 0; i < count; ++i) {
        vector3 at = base;
        at[along_z ? 2 : 0] = base[along_z ? 2 : 0] - first_offset + static_cast<float>(i) * step;
        const int first = m_vertex_count;
        emit_box(box_half_x, box_half_z, height, at, 0);
        if (over_budget()) {
            // Takes back this box with all that was stacked on it, but keeps the earlier boxes of
            // the row. If too few vertices are left to stop, the row goes on with its next
            // position.
            remove_from(first);
            if (m_vertex_count > stop_threshold) {
                return detail_result::stop;
            }
        }
    }
    return detail_result::go_on;
}

int greeble_generator::emit_box(float half_x, float half_z, float height, vector3 base,
                                int depth) {
    const greeble_parameters& p = m_settings.parameters;
    const int first = m_vertex_count;
    const float x[4] = {base[0] - half_x, base[0] + half_x, base[0] + half_x, base[0] - half_x};
    const float z[4] = {base[2] - half_z, base[2] - half_z, base[2] + half_z, base[2] + half_z};
    for (int i = 0; i < 4; ++i) {
        m_points[i] = {x[i], base[1], z[i]};
        m_points[i + 4] = {x[i], base[1] + height, z[i]};
    }
    // Must come before the recursion below, which overwrites m_points with the corners of the
    // stacked box.
    emit_prism(block_faces);
    const float stack = uniform();
    // A box carries another with a chance of about 0.25 at depth 0 and 0.15 at depth 1, and none
    // at depth 2. A stack is thus at most three boxes, or 60 vertices. The draw above happens at
    // depth 2 as well, so it is part of the engine's sequence.
    if (stack < 0.25f - 0.1f * static_cast<float>(depth) && depth <= 1) {
        const float off_x = uniform() * 2.0f * (0.9f * half_x) - 0.9f * half_x;
        const float off_z = uniform() * 2.0f * (0.9f * half_z) - 0.9f * half_z;
        const float child_x = uniform() * (p.max_top_box_size * half_x - std::abs(off_x) -
                                           p.min_top_box_size * half_x) +
                              p.min_top_box_size * half_x;
        const float child_z = uniform() * (p.max_top_box_size * half_z - std::abs(off_z) -
                                           p.min_top_box_size * half_z) +
                              p.min_top_box_size * half_z;
        const float child_height =
            p.min_top_box_height + uniform() * (p.max_top_box_height - p.min_top_box_height);
        emit_box(child_x, child_z, child_height,
                 {base[0] + off_x, base[1] + height, base[2] + off_z}, depth + 1);
    }
    return m_vertex_count - first;
}

void greeble_generator::emit_l_block(float half_x, float half_z, float height, vector3 base) {
    // The inner corner stays within half of each half extent from the centre, so both arms keep at
    // least a quarter of the full width.
    const float l = (uniform() * 2.0f * half_x - half_x) / 2.0f;
    const float m = (uniform() * 2.0f * half_z - half_z) / 2.0f;
    const int notch = math::random_index(*m_engine, 4);
    const float hx = half_x;
    const float hz = half_z;
    // (x, z) offsets of the outline from the base point, by notched corner.
    const float outlines[4][7][2] = {
        {{-hx, -hz}, {l, -hz}, {l, m}, {hx, m}, {hx, hz}, {l, hz}, {-hx, hz}},
        {{hx, -hz}, {hx, m}, {l, m}, {l, hz}, {-hx, hz}, {-hx, m}, {-hx, -hz}},
        {{hx, hz}, {l, hz}, {l, m}, {-hx, m}, {-hx, -hz}, {l, -hz}, {hx, -hz}},
        {{-hx, hz}, {-hx, m}, {l, m}, {l, -hz}, {hx, -hz}, {hx, m}, {hx, hz}}};
    // Each outline starts at a different corner but keeps the same order and winding. Point 5
    // always lies on a straight edge opposite the inner corner, point 2, which lets one face table
    // cut any of the four tops into two quads.
    for (int i = 0; i < 7; ++i) {
        const float* offset = outlines[notch][i];
        m_points[i] = {base[0] + offset[0], base[1], base[2] + offset[1]};
        m_points[i + 7] = {base[0] + offset[0], base[1] + height, base[2] + offset[1]};
    }
    emit_prism(l_block_faces);
}

void greeble_generator::emit_prism(std::span<const std::array<int, 4>> faces) {
    for (const auto& face : faces) {
        emit_face(face[0], face[1], face[2], face[3]);
    }
}

void greeble_generator::emit_face(int i0, int i1, int i2, int i3) {
    const vector3& p0 = m_points[i0];
    const vector3& p1 = m_points[i1];
    const vector3& p2 = m_points[i2];
    // One normal for the whole face, from three of its corners. Neighbouring faces share no
    // vertices, so edges stay hard.
    const vector3 normal = normalize(cross(p0 - p1, p2 - p1));
    const float k = 1.0f / m_extent;
    // A face counts as a side when its diagonal rises by at least a thousandth of the extent.
    // Sides are textured by height and the longer horizontal direction, tops by x and z.
    const bool side = std::abs(p0[1] - p2[1]) * k >= 0.001f;
    const bool along_x = std::abs(p0[0] - p2[0]) > std::abs(p0[2] - p2[2]);
    // Taken before the loop, because emit_vertex advances the count and the indices need the
    // face's first vertex.
    const std::uint16_t base = static_cast<std::uint16_t>(m_vertex_count);
    for (const int i : {i0, i1, i2, i3}) {
        const vector3& p = m_points[i];
        // Maps a face centred on the origin to 0 through 1: with extent 4, x = -1 becomes 0.25.
        const float x = p[0] * k + 0.5f;
        const float y = p[1] * k;
        const float z = p[2] * k + 0.5f;
        const float a = side ? (along_x ? x : z) : x;
        const float b = side ? y : z;
        emit_vertex(p, normal, m_settings.u0 + (m_settings.u2 - m_settings.u0) * a,
                    m_settings.v0 + (m_settings.v2 - m_settings.v0) * b);
    }
    // Four vertices go with six indices, so a face starting at vertex 40 writes its indices from
    // 60. Its two triangles share the diagonal between corners 1 and 3.
    std::uint16_t* out = m_indices.data() + (static_cast<std::size_t>(base) * 3 / 2);
    const std::uint16_t face[6] = {0, 1, 3, 3, 1, 2};
    for (int i = 0; i < 6; ++i) {
        out[i] = static_cast<std::uint16_t>(base + face[i]);
    }
}

void greeble_generator::emit_vertex(const vector3& position, const vector3& normal, float s,
                                    float t) {
    float* out = m_vertices.data() + static_cast<std::size_t>(m_vertex_count) * generator_vertex_floats;
    const float values[generator_vertex_floats] = {position[0], position[1], position[2],
                                                   normal[0],   normal[1],   normal[2],
                                                   s,           t};
    std::copy(values, values + generator_vertex_floats, out);
    ++m_vertex_count;
}

// Lowering the count is enough, since the next shape overwrites the abandoned vertices and
// indices. The value must be a count taken before a shape began, so that it is a multiple of four.
void greeble_generator::remove_from(int first) { m_vertex_count = first; }

} // namespace vyre::graphics::rendering
