/*
 * Runs the greeble generator on flat quads and checks the vertex and index data it makes. The
 * random engine is passed in, so a seed and a face fix the whole result, and each test relies on
 * this to repeat a greeble. One helper holds the rules for a valid mesh, and single tests look at
 * a chosen split case, at settings that can't finish and at the exact output.
 */
#include "engine/graphics/rendering/greeble_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "engine/core/random_index.h"
#include "engine/graphics/graphics_error.h"
#include "tests/engine/graphics/rendering/test_scene.h"

namespace vyre::graphics::rendering {
namespace {

using testing::default_greeble_parameters;

// A unit quad in its face frame (y along the normal), corners as the greeble step gives
// them.
std::array<vector3, 4> unit_face() {
    return {vector3{-0.5f, 0.0f, 0.5f}, vector3{-0.5f, 0.0f, -0.5f}, vector3{0.5f, 0.0f, -0.5f},
            vector3{0.5f, 0.0f, 0.5f}};
}

// Makes the texture range end at 1 in both directions and leaves the remaining settings at their
// defaults.
greeble_settings settings_of(const greeble_parameters& parameters) {
    greeble_settings settings{parameters};
    settings.u2 = 1.0f;
    settings.v2 = 1.0f;
    return settings;
}

// A convex quad: the unit face with each corner moved inwards or outwards a little, scaled.
std::array<vector3, 4> random_convex_face(std::mt19937& random) {
    // With a half side of 0.5, a coordinate stays between 0.35 and 0.65 in size. A corner's |x| +
    // |z| is then at least 0.7, while the line between its neighbours reaches 0.3 at the most, so
    // the quad stays convex.
    std::uniform_real_distribution<float> jitter(-0.15f, 0.15f);
    std::uniform_real_distribution<float> scale(0.3f, 3.0f);
    const float s = scale(random);
    std::array<vector3, 4> face = unit_face();
    for (vector3& corner : face) {
        // Only x and z change, so the face stays in the plane y = 0.
        corner[0] = s * (corner[0] + jitter(random));
        corner[2] = s * (corner[2] + jitter(random));
    }
    return face;
}

// Four vertices make a quad of six indices, so 112 vertices need 168. The assertions leave only
// this helper and the calling test goes on.
void expect_well_formed(const greeble_generator& generator) {
    const int count = generator.vertex_count();
    EXPECT_TRUE(count == 112 || count == 116 || count == 120 || count == 124) << count;
    ASSERT_EQ(generator.indices().size(), std::size_t(count) * 3 / 2);
    for (const std::uint16_t index : generator.indices()) {
        ASSERT_LT(index, count);
    }
    const auto vertices = generator.vertices();
    for (int v = 0; v < count; ++v) {
        // A vertex takes eight floats, with y at offset 1 and the normal at 3 to 5.
        const float* n = vertices.data() + v * 8 + 3;
        ASSERT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-5f) << v;
    }
}

TEST(greeble_generator, every_greeble_is_well_formed) {
    // One engine shapes the faces over the whole loop and another, seeded anew each time, drives
    // the greeble. A failing seed therefore needs the faces drawn before it as well.
    std::mt19937 faces(7);
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        std::mt19937 engine(seed);
        greeble_generator generator(engine, random_convex_face(faces),
                                    settings_of(default_greeble_parameters()));
        generator.generate();
        SCOPED_TRACE(seed);
        expect_well_formed(generator);
    }
}

TEST(greeble_generator, split_case_three_builds_four_base_blocks) {
    // A seed whose first draw picks split case 3.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        std::mt19937 probe(seed);
        // Repeats the generator's first draw on a separate engine. The real one is then seeded
        // afresh, so that this draw is still to come.
        if (math::random_index(probe, 4) == 3) break;
    }
    std::mt19937 engine(seed);
    greeble_generator generator(engine, unit_face(), settings_of(default_greeble_parameters()));
    generator.generate();
    expect_well_formed(generator);
    // The first 80 vertices are the four base blocks: 20 each, every block's bottom corners
    // on the face (y = 0) and its top raised.
    const auto vertices = generator.vertices();
    std::set<int> bottoms;
    for (int v = 0; v < 80; ++v) {
        // Dividing by 20 gives the block: vertices 60 to 79 belong to block 3. The comparison with
        // zero is exact because the bottom corners aren't moved off the face.
        if (vertices[v * 8 + 1] == 0.0f) bottoms.insert(v / 20);
    }
    EXPECT_EQ(bottoms, (std::set<int>{0, 1, 2, 3}));
    EXPECT_GT(vertices[80 * 8 + 1], 0.0f) << "the detail loop starts on top of the blocks";
}

TEST(greeble_generator, rows_without_boxes_end_instead_of_looping) {
    greeble_parameters empty_rows = default_greeble_parameters();
    // read_greeble_parameters refuses these counts, so they are set directly here to reach the
    // generator's own stop.
    empty_rows.min_sub_box_count = 0;
    empty_rows.max_sub_box_count = 1;
    int unfinished = 0;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        std::mt19937 engine(seed);
        greeble_generator generator(engine, unit_face(), settings_of(empty_rows));
        try {
            generator.generate();
        } catch (const graphics_error& error) {
            EXPECT_STREQ(error.what(), "Greeble generation did not finish");
            ++unfinished;
        }
    }
    // Some seeds may still finish, so one that gives up is enough.
    EXPECT_GT(unfinished, 0);
}

// Takes the running hash as an argument, so two buffers can be chained into one value. The
// unsigned product wraps around by design.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    return hash;
}

// Pinned when the generator was first reviewed: a change of any draw or its order shows.
TEST(greeble_generator, golden_greeble) {
    std::mt19937 engine(5489);
    greeble_generator generator(engine, unit_face(), settings_of(default_greeble_parameters()));
    generator.generate();
    const auto vertices = generator.vertices();
    const auto indices = generator.indices();
    // Hashes the raw bytes of the floats, so even a change in the last bit of a coordinate shows.
    // The counts are checked on their own to tell a different shape from moved vertices.
    std::uint64_t hash = fnv1a(vertices.data(), vertices.size_bytes(), 0xcbf29ce484222325ULL);
    hash = fnv1a(indices.data(), indices.size_bytes(), hash);
    EXPECT_EQ(generator.vertex_count(), 112);
    EXPECT_EQ(indices.size(), 168u);
    EXPECT_EQ(hash, 0x3c63ad5bef4c44adULL);
}

} // namespace
} // namespace vyre::graphics::rendering
