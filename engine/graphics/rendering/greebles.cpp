/*
 * Turns quad faces of scene meshes into greeble geometry, after reading and checking the values
 * that shape it. Checked parameters go into add_greebles, which takes a face from item space to
 * world space and then into a frame of its own, where the generator builds the blocks. The same
 * frame goes along with the finished vertices to place them back in the world, so vertices and
 * matrices must come from one frame. The random engine in the context is shared between calls,
 * which makes the order of faces part of the result.
 */
#include "engine/graphics/rendering/greebles.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/random_index.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/shader_parameter.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_collection.h"

namespace vyre::graphics::rendering {
namespace {

using point_positions = scenestore::attribute_map<scenestore::point*, vector3>;
using corner_coordinates = scenestore::attribute_map<scenestore::corner*, vector3>;

// Wraps the node's source in a typed parameter; a source of another type leaves the wrapper empty,
// and that is how a type mismatch is noticed.
template <typename T>
T read_value(const parameter_node& node, symbol_table& symbols, const char* key,
             const std::string& item_path) {
    parameter<T> value(node.get(symbols.intern(key)));
    if (!value.has_source()) {
        throw graphics_error(format_message(
            "Greeble parameter \"%1%\" of \"%2%\" has no value of the expected type", key,
            item_path));
    }
    // The parameter has to be evaluated before it is read. The argument is the time, so an
    // animated value contributes what it holds at time 0.
    value.update(0.0);
    return value.value();
}

// Stops NaN and infinity before they can spread through the generator's arithmetic into vertex
// positions. The two box counts are integers and need no such test.
void check_finite(const greeble_parameters& p, const std::string& item_path) {
    const std::pair<const char*, float> values[] = {
        {"min_height", p.min_height},
        {"max_height", p.max_height},
        {"min_shrink", p.min_shrink},
        {"max_shrink", p.max_shrink},
        {"min_top_box_size", p.min_top_box_size},
        {"max_top_box_size", p.max_top_box_size},
        {"min_top_box_height", p.min_top_box_height},
        {"max_top_box_height", p.max_top_box_height}};
    for (const auto& [key, value] : values) {
        if (!std::isfinite(value)) {
            throw graphics_error(format_message("Greeble parameter \"%1%\" of \"%2%\" is not "
                                                "finite: %3%",
                                                key, item_path, value));
        }
    }
}

// Zero stands in both for a missing map and for an element without a value, so a mesh without
// texture coordinates still gets greebles, with all coordinates at (0, 0).
template <typename Map, typename Element>
vector3 attribute_or_zero(const Map* map, Element element) {
    if (map == nullptr) {
        return {0.0f, 0.0f, 0.0f};
    }
    return map->value(element).value_or(vector3{0.0f, 0.0f, 0.0f});
}

// A map stored under the right name but with another element or value type fails the cast and
// counts as absent. The table keeps ownership of the result.
template <typename Map, typename Table>
const Map* find_map(const Table& table, const char* name) {
    const auto found = table.find(name);
    return found == table.end() ? nullptr : dynamic_cast<const Map*>(found->second.get());
}

// The fourth component 1 lets the translation take effect. There is no divide by the resulting w,
// so the matrix must be affine.
vector3 transform_point(const math::matrix4& m, const vector3& p) {
    const math::vector<float, 4> r = m * math::vector<float, 4>{p[0], p[1], p[2], 1.0f};
    return {r[0], r[1], r[2]};
}

// Columns: the in-face axis across, the face normal, the first edge, then the centre.
math::matrix4 face_frame(const std::array<vector3, 4>& p, const vector3& centre) {
    // Both edges leave corner 1, and corner 3 has no say in the normal. With p[1] at the origin,
    // p[0] = (0, 0, 1) and p[2] = (1, 0, 0), y is (0, 1, 0), z is (0, 0, 1) and x is (1, 0, 0).
    // Reversing the corner order flips y, and the greeble then grows out of the other side.
    const vector3 e1 = p[0] - p[1];
    const vector3 e2 = p[2] - p[1];
    const vector3 y = normalize(cross(e1, e2));
    const vector3 z = normalize(e1);
    const vector3 x = normalize(cross(y, z));
    math::matrix4 frame = math::matrix4::identity();
    for (int row = 0; row < 3; ++row) {
        frame(row, 0) = x[row];
        frame(row, 1) = y[row];
        frame(row, 2) = z[row];
        frame(row, 3) = centre[row];
    }
    return frame;
}

// light.cpp keeps a list of the same platforms for its own matrices; a platform added to one
// belongs in the other too.
bool transposes_matrices(graphics::platform p) {
    return p == graphics::platform::vulkan || p == graphics::platform::plain_glsl ||
           p == graphics::platform::hud_only;
}

} // namespace

greeble_parameters read_greeble_parameters(const parameter_node& greeble_node,
                                           symbol_table& symbols, const std::string& item_path) {
    greeble_parameters p;
    p.min_height = read_value<float>(greeble_node, symbols, "min_height", item_path);
    p.max_height = read_value<float>(greeble_node, symbols, "max_height", item_path);
    p.min_shrink = read_value<float>(greeble_node, symbols, "min_shrink", item_path);
    p.max_shrink = read_value<float>(greeble_node, symbols, "max_shrink", item_path);
    p.min_top_box_size = read_value<float>(greeble_node, symbols, "min_top_box_size", item_path);
    p.max_top_box_size = read_value<float>(greeble_node, symbols, "max_top_box_size", item_path);
    p.min_top_box_height =
        read_value<float>(greeble_node, symbols, "min_top_box_height", item_path);
    p.max_top_box_height =
        read_value<float>(greeble_node, symbols, "max_top_box_height", item_path);
    p.min_sub_box_count = read_value<int>(greeble_node, symbols, "min_sub_box_count", item_path);
    p.max_sub_box_count = read_value<int>(greeble_node, symbols, "max_sub_box_count", item_path);
    check_finite(p, item_path);
    // The upper count must be strictly larger: 1 and 2 pass, 2 and 2 are refused.
    if (p.min_sub_box_count < 1 || p.min_sub_box_count >= p.max_sub_box_count) {
        throw graphics_error(format_message(
            "Greeble box counts of \"%1%\" must satisfy 1 <= min_sub_box_count < "
            "max_sub_box_count, not min_sub_box_count %2% and max_sub_box_count %3%",
            item_path, p.min_sub_box_count, p.max_sub_box_count));
    }
    return p;
}

// Adds up polygons over the whole subtree by recursion. A child with 6 polygons and a grandchild
// with 4, both carrying the node, give 10. Polygons are counted whatever their number of corners,
// although add_greebles accepts quads alone.
std::int64_t count_greeble_faces(const scenestore::item& head) {
    std::int64_t faces = 0;
    for (const auto& child : head.children()) {
        const auto* surface = dynamic_cast<const scenestore::mesh*>(child->geometry().get());
        const scenestore::parameter_collection& parameters = child->parameters();
        if (surface != nullptr &&
            scenestore::find_by_name(parameters.begin(), parameters.end(), "vyre_greeble") !=
                parameters.end()) {
            faces += static_cast<std::int64_t>(surface->polygons().size());
        }
        // Descends even when the child itself does not qualify, since its own children still may.
        faces += count_greeble_faces(*child);
    }
    return faces;
}

std::shared_ptr<geometry> add_greebles(const scenestore::item& owner,
                                       const scenestore::mesh& surface,
                                       const scenestore::polygon& face,
                                       const greeble_parameters& parameters,
                                       const greeble_context& context) {
    // Must come before the fixed indices 0 to 3 used on the corners below.
    if (face.corners.size() != 4) {
        throw graphics_error("All greeble faces must be quads, this polygon has " +
                             std::to_string(face.corners.size()) + " vertices.");
    }
    const auto* positions = find_map<point_positions>(surface.point_attributes(), "position");
    const auto* coordinates =
        find_map<corner_coordinates>(surface.corner_attributes(), "uvw: Texture_Projection");
    // Positions are stored per point in item space. Going to world space first means the greeble's
    // heights and sizes are measured in world units, unaffected by the item's scale.
    const math::matrix4 item_to_world = owner.local_to_world(0.0f);
    std::array<vector3, 4> world;
    for (std::size_t i = 0; i < 4; ++i) {
        world[i] = transform_point(item_to_world,
                                   attribute_or_zero(positions, face.corners[i]->point));
    }
    greeble_settings settings{parameters};
    // Corners 0 and 2 lie diagonally opposite, so they span the texture rectangle. The third
    // component of the coordinate is dropped.
    const vector3 uv0 = attribute_or_zero(coordinates, face.corners[0]);
    const vector3 uv2 = attribute_or_zero(coordinates, face.corners[2]);
    settings.u0 = uv0[0];
    settings.v0 = uv0[1];
    settings.u2 = uv2[0];
    settings.v2 = uv2[1];

    const vector3 centre = (world[0] + world[1] + world[2] + world[3]) / 4.0f;
    math::matrix4 frame = face_frame(world, centre);
    math::matrix4 world_to_local;
    // Turns the math library's exception into the graphics_error that callers of this function are
    // told to expect.
    try {
        world_to_local = math::invert(frame, "World to local transformation matrix was not invertible");
    } catch (const math::matrix_not_invertible& error) {
        throw graphics_error(error.what());
    }
    // The inverse of the frame, transposed: normals keep their angle to the face.
    math::matrix4 normal_matrix = math::transpose(world_to_local);
    // In this frame the centre is the origin and corners 0, 1 and 2 share one y. Corner 3 of a
    // bent quad gets a different y.
    std::array<vector3, 4> local;
    for (std::size_t i = 0; i < 4; ++i) {
        local[i] = transform_point(world_to_local, world[i]);
    }
    // The engine, target and random_colours pointers of the context start as null and are
    // dereferenced from here on, so the caller must have set them.
    greeble_generator generator(*context.engine, local, settings);
    generator.generate();
    // Transposing waits until the local corners have been computed, because the inverse above
    // needs the frame in its untransposed form.
    if (transposes_matrices(context.platform)) {
        frame = math::transpose(frame);
        normal_matrix = math::transpose(normal_matrix);
    }
    const int vertex_count = generator.vertex_count();
    const int slot = math::random_index(*context.engine, static_cast<int>(random_colour_count));
    // Each four-vertex face takes two triangles, thus six indices: 120 vertices give 180.
    // Multiplying before dividing matters, as 3 / 2 alone is 1 in integers.
    return std::make_shared<geometry>(*context.target, generator.vertices(), vertex_count,
                                      generator.indices(), vertex_count * 3 / 2, centre,
                                      (*context.random_colours)[static_cast<std::size_t>(slot)],
                                      context.asset, frame, normal_matrix);
}

} // namespace vyre::graphics::rendering
