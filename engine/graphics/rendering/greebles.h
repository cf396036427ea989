#pragma once
// Greebles of a scene item: the parameters of its "vyre_greeble" node, the face count the
// builder's capacity test uses, and the step that turns one quad face into one geometry.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/graphics/platform.h"
#include "engine/graphics/rendering/greeble_generator.h"
#include "engine/graphics/rendering/random_colour_textures.h"

namespace vyre {
class symbol_table;
}

namespace vyre::scenestore {
class item;
class mesh;
struct polygon;
} // namespace vyre::scenestore

namespace vyre::graphics {
class parameter_node;
class texture;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

class geometry;
class scene;

// The ten values of the item's mirrored "vyre_greeble" node at time 0. Throws
// parameter_not_found for a missing key, and graphics_error naming `item_path` for a value
// of the wrong type, a float that is not finite, or box counts outside
// 1 <= min_sub_box_count < max_sub_box_count (no row could be drawn otherwise).
greeble_parameters read_greeble_parameters(const parameter_node& greeble_node,
                                           symbol_table& symbols, const std::string& item_path);

// The polygons of every descendant of `head` (not `head` itself) that has a mesh and a
// "vyre_greeble" node among its scene-store parameters.
std::int64_t count_greeble_faces(const scenestore::item& head);

// What one greeble is made with besides its face.
struct greeble_context {
    std::mt19937* engine = nullptr;
    scene* target = nullptr;
    graphics::platform platform = graphics::platform::directx11;
    const random_colour_textures* random_colours = nullptr;
    std::shared_ptr<texture> asset;
};

// One greeble on one face of the item's mesh, in world space at time 0. Draws the texture
// slot from the engine after the whole greeble. Throws graphics_error for a face that is
// not a quad, a face whose frame cannot be inverted, and the generator's errors.
std::shared_ptr<geometry> add_greebles(const scenestore::item& owner,
                                       const scenestore::mesh& surface,
                                       const scenestore::polygon& face,
                                       const greeble_parameters& parameters,
                                       const greeble_context& context);

} // namespace vyre::graphics::rendering
