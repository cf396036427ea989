/*
 * Checks the step from a scene-store face to a greeble geometry: reading the parameters from a
 * mirrored node, refusing bad faces, and growing the mesh. The parameter tests build a node by
 * hand and read it back. The fixture builds a one-face mesh and passes it to add_greebles with a
 * context that shares one random engine, so the state of that engine after a call shows which
 * draws were made. The last test uses the meshes of a generated scene.
 */
#include "engine/graphics/rendering/greebles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/random_index.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/parameter_not_found.h"
#include "engine/graphics/rendering/geometry.h"
#include "engine/graphics/rendering/parameter_bridge.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/texture.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scene_generator.h"
#include "tests/engine/graphics/rendering/test_scene.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::rendering {
namespace {

using source_ptr = std::shared_ptr<scenestore::animatable_value_source_base>;

// The type of the argument fixes the type of the stored source, so heights must be passed as float
// and counts as int.
template <typename T>
std::shared_ptr<scenestore::parameter_node> value_node(const std::string& name, T value) {
    return std::make_shared<scenestore::parameter_node>(
        name, std::make_shared<scenestore::constant_value_source<T>>(value));
}

// The item's "vyre_greeble" node mirrored as the builder mirrors it.
std::shared_ptr<parameter_node> greeble_node(symbol_table& symbols, float min_height, int min_count,
                                             int max_count) {
    // Only the values that the tests vary are parameters; the other seven come from the defaults.
    scenestore::parameter_node source("vyre_greeble");
    const greeble_parameters p = testing::default_greeble_parameters();
    source.children().insert(value_node("min_height", min_height));
    source.children().insert(value_node("max_height", p.max_height));
    source.children().insert(value_node("min_shrink", p.min_shrink));
    source.children().insert(value_node("max_shrink", p.max_shrink));
    source.children().insert(value_node("min_top_box_size", p.min_top_box_size));
    source.children().insert(value_node("max_top_box_size", p.max_top_box_size));
    source.children().insert(value_node("min_top_box_height", p.min_top_box_height));
    source.children().insert(value_node("max_top_box_height", p.max_top_box_height));
    source.children().insert(value_node("min_sub_box_count", min_count));
    source.children().insert(value_node("max_sub_box_count", max_count));
    // The symbols interned here are the keys for the later lookup, so the reader must get the same
    // table.
    auto mirrored = std::make_shared<parameter_node>();
    mirror_parameter_node(*mirrored, source, symbols);
    return mirrored;
}

TEST(read_greeble_parameters, reads_the_ten_values) {
    symbol_table symbols;
    const greeble_parameters p =
        read_greeble_parameters(*greeble_node(symbols, 0.05f, 1, 4), symbols, "scene.carrier");
    // The first value is the argument passed in and the second a default, so both ways into the
    // node are covered.
    EXPECT_EQ(p.min_height, 0.05f);
    EXPECT_EQ(p.max_top_box_height, 0.1f);
    EXPECT_EQ(p.min_sub_box_count, 1);
    EXPECT_EQ(p.max_sub_box_count, 4);
}

TEST(read_greeble_parameters, rejects_box_counts_that_draw_no_row) {
    struct counts {
        int min, max;
    };
    // The rows break the rule in different ways: a minimum of zero, an empty range, a reversed
    // range, and a range in the right order but below one.
    for (const counts c : {counts{0, 1}, counts{2, 2}, counts{3, 1}, counts{-2, -1}}) {
        symbol_table symbols;
        try {
            read_greeble_parameters(*greeble_node(symbols, 0.05f, c.min, c.max), symbols,
                                    "scene.carrier");
            // Goes on with the next pair after a failure, and names the pair that was let through.
            ADD_FAILURE() << c.min << " " << c.max << " accepted";
        } catch (const graphics_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Greeble box counts of \"scene.carrier\" must satisfy 1 <= "
                      "min_sub_box_count < max_sub_box_count, not min_sub_box_count " +
                          std::to_string(c.min) + " and max_sub_box_count " +
                          std::to_string(c.max));
        }
    }
}

TEST(read_greeble_parameters, rejects_values_that_are_not_finite) {
    symbol_table symbols;
    // The counts are valid, so the NaN height alone must cause the error.
    const auto node = greeble_node(symbols, std::numeric_limits<float>::quiet_NaN(), 1, 4);
    EXPECT_THROW(read_greeble_parameters(*node, symbols, "scene.carrier"), graphics_error);
}

TEST(read_greeble_parameters, a_missing_key_is_not_found) {
    symbol_table symbols;
    parameter_node empty;
    // A missing value has its own error type, apart from the one for values out of range.
    EXPECT_THROW(read_greeble_parameters(empty, symbols, "scene.carrier"), parameter_not_found);
}

// Members are constructed in the order of their declaration. The context stores addresses of the
// engine, the scene and the colours and a copy of the asset pointer, so it has to come after all
// of them.
class greeble_step : public ::testing::Test {
protected:
    greeble_step()
        : services(device, platform::directx11, 1, 2),
          drawn(device, services.registry, 256),
          colours(create_random_colour_textures(device)),
          asset(colours[0]),
          context{&engine, &drawn, platform::directx11, &colours, asset} {}

    // One face of `corners` points at the given positions.
    std::shared_ptr<geometry> greeble_on(const std::vector<vector3>& corners) {
        // The mesh lives only for this call, and the tests use the returned geometry after it is
        // gone.
        scenestore::mesh mesh;
        std::vector<scenestore::point*> points;
        auto positions = std::make_shared<scenestore::attribute_map<scenestore::point*, vector3>>();
        for (const vector3& corner : corners) {
            points.push_back(&mesh.add_point());
            // Positions are keyed by the address of the point, so a point has to be in the mesh
            // before its position can be stored.
            positions->append(points.back(), corner);
        }
        mesh.point_attributes()["position"] = positions;
        const scenestore::polygon& face = mesh.add_polygon(points);
        return add_greebles(item, mesh, face, testing::default_greeble_parameters(), context);
    }

    // Catches only graphics_error. Another exception type leaves the helper and fails the test.
    std::string error_of(const std::vector<vector3>& corners) {
        try {
            greeble_on(corners);
        } catch (const graphics_error& error) {
            return error.what();
        }
        return "no error";
    }

    graphics::testing::recording_device device;
    testing::render_services services;
    scene drawn;
    random_colour_textures colours;
    std::shared_ptr<texture> asset;
    std::mt19937 engine{5489};
    greeble_context context;
    scenestore::item item{"carrier"};
};

TEST_F(greeble_step, needs_quads) {
    // Three and five corners test both sides of the required four.
    EXPECT_EQ(error_of({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}),
              "All greeble faces must be quads, this polygon has 3 vertices.");
    EXPECT_EQ(error_of({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0.5f, 0, 1.5f}, {0, 0, 1}}),
              "All greeble faces must be quads, this polygon has 5 vertices.");
}

TEST_F(greeble_step, rejects_a_face_without_area) {
    // Four equal corners span no area, so the face frame has no inverse.
    EXPECT_EQ(error_of({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}}),
              "World to local transformation matrix was not invertible");
}

TEST_F(greeble_step, picks_the_texture_after_the_whole_greeble) {
    const std::shared_ptr<geometry> made = greeble_on({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    // Replays the draws on a second engine with the same seed: first the whole greeble, then one
    // texture index. Equal engine states at the end prove the same number of draws, and a texture
    // picked earlier would have shifted the draws for the shape.
    std::mt19937 replay(5489);
    // This is the square from 0 to 1 seen from its own centre, so its corners lie at plus and
    // minus 0.5.
    greeble_generator generator(replay,
                                {vector3{-0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f},
                                 {0.5f, 0, 0.5f}},
                                {testing::default_greeble_parameters()});
    generator.generate();
    math::random_index(replay, 1000);
    EXPECT_EQ(made->vertex_count(), generator.vertex_count());
    EXPECT_EQ(engine, replay);
    // The centre is in the item's space: the middle of the four corners.
    EXPECT_EQ(made->centre(), (vector3{0.5f, 0.0f, 0.5f}));
}

TEST_F(greeble_step, grows_on_every_quad_of_the_generated_scene) {
    scenestore::greeble_scene_config config;
    config.groups = 2;
    config.quads_per_group = 12;
    const scenestore::generated_scene generated = scenestore::generate_greeble_scene(config);
    for (const auto& head : generated.content->root->children()) {
        // Skips the root's children that carry nothing, such as the camera and the light.
        if (head->children().empty()) continue;
        EXPECT_EQ(count_greeble_faces(*head), 12);
        const auto& carrier = *head->children().front();
        const auto& mesh = static_cast<const scenestore::mesh&>(*carrier.geometry());
        for (const scenestore::polygon* face : mesh.polygons()) {
            // The engine runs on from face to face, so the greebles differ and their sizes are
            // checked as a range instead of one number.
            const auto made = add_greebles(carrier, mesh, *face,
                                           testing::default_greeble_parameters(), context);
            const int count = made->vertex_count();
            EXPECT_TRUE(count >= 112 && count <= 124 && count % 4 == 0) << count;
            EXPECT_EQ(made->index_count(), count * 3 / 2);
        }
    }
    // Counting from the root takes in both heads, 2 * 12.
    EXPECT_EQ(count_greeble_faces(*generated.content->root), 24);
}

} // namespace
} // namespace vyre::graphics::rendering
