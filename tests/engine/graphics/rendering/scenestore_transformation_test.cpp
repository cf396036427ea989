/*
 * Checks the adapter that lets a coordinate frame take its matrix from a scene store
 * transformation. A frame reaches the source through a chained transformation and the adapter, and
 * update has to run for a time before local_to_world is read for it. A counting source shows when
 * the adapter evaluates and when it answers from its cache. The last test compares whole chains of
 * frames with the matrices that the scene store computes itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graphics/rendering/coordinate_frame_from_transformation.h"
#include "engine/graphics/rendering/scenestore_transformation.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/transformation_kinds.h"
#include "tests/engine/graphics/rendering/counting_transformation.h"

namespace vyre::graphics::rendering {
namespace {

using testing::counting_scenestore_transformation;
using testing::translation;

// Wraps the source in an adapter, the adapter in a chain and the chain in a frame, with base as
// the frame's starting matrix. The source may be null, which the adapter treats as the identity.
std::shared_ptr<coordinate_frame_from_transformation> frame_over(
    std::shared_ptr<scenestore::transformation> source, const math::matrix4& base) {
    auto link = std::make_shared<scenestore_transformation>(std::move(source));
    return std::make_shared<coordinate_frame_from_transformation>(
        "item", std::make_shared<chained_transformation>(link), base);
}

TEST(scenestore_transformation, a_frame_over_a_translation_reads_the_translation) {
    auto moved = std::make_shared<scenestore::translation>();
    moved->amount().set_source(
        std::make_shared<scenestore::constant_value_source<scenestore::float3>>(
            scenestore::float3{2, 3, 4}));
    const auto frame = frame_over(moved, math::matrix4::identity());
    frame->update(0);
    EXPECT_EQ(frame->local_to_world(), translation(2, 3, 4));
}

TEST(scenestore_transformation, an_animated_source_is_asked_once_per_time) {
    // The counting source adds the time to the x of its matrix, so each result reveals the time it
    // was evaluated for: time 1 turns (0, 1, 0) into (1, 1, 0).
    auto source = std::make_shared<counting_scenestore_transformation>(true, translation(0, 1, 0));
    scenestore_transformation adapter(source);
    EXPECT_TRUE(adapter.is_animated());
    EXPECT_FALSE(adapter.is_identity());
    EXPECT_FALSE(adapter.is_user_driven());
    matrix_accumulator out;
    adapter.matrix_at(1, out);
    // The same accumulator is passed twice on purpose. The matrix is replaced rather than
    // multiplied in; otherwise the second call would leave (2, 2, 0).
    adapter.matrix_at(1, out);
    EXPECT_EQ(source->evaluations, 1);
    EXPECT_FALSE(out.is_identity);
    EXPECT_EQ(out.matrix, translation(1, 1, 0));
    adapter.matrix_at(2, out);
    EXPECT_EQ(source->evaluations, 2);
    EXPECT_EQ(out.matrix, translation(2, 1, 0));
}

TEST(scenestore_transformation, a_static_source_keeps_the_matrix_of_the_first_time_asked) {
    // The source claims to be static yet still depends on time, which makes the moment of its only
    // evaluation visible: both answers carry the 5 of the first call, even the one for time 0.
    auto source = std::make_shared<counting_scenestore_transformation>(false, translation(0, 0, 0));
    scenestore_transformation adapter(source);
    matrix_accumulator at_five;
    matrix_accumulator at_zero;
    adapter.matrix_at(5, at_five);
    adapter.matrix_at(0, at_zero);
    EXPECT_EQ(source->evaluations, 1);
    EXPECT_EQ(at_five.matrix, translation(5, 0, 0));
    EXPECT_EQ(at_zero.matrix, translation(5, 0, 0));
}

TEST(scenestore_transformation, without_a_source_only_the_identity_mark_is_set) {
    scenestore_transformation adapter(nullptr);
    EXPECT_TRUE(adapter.is_identity());
    EXPECT_FALSE(adapter.is_animated());
    matrix_accumulator out;
    for (int i = 0; i < 16; ++i) {
        // Fills the matrix with 100 to 115, one distinct value per element (i = 6 lands in row 1,
        // column 2), so that any write to it would be noticed.
        out.matrix.elements[i / 4][i % 4] = 100.0f + i;
    }
    // Cleared first so that the adapter has to set the mark itself.
    out.is_identity = false;
    const math::matrix4 pattern = out.matrix;
    adapter.matrix_at(3, out);
    EXPECT_TRUE(out.is_identity);
    // The matrix is left alone, so a caller must look at is_identity before it uses the matrix.
    EXPECT_EQ(out.matrix, pattern);
}

TEST(scenestore_transformation, a_clone_shares_the_source_but_not_the_cache) {
    auto source = std::make_shared<counting_scenestore_transformation>(false, translation(0, 0, 0));
    scenestore_transformation adapter(source);
    matrix_accumulator out;
    // Fills the cache of the original with the matrix for time 5. A clone that copied this cache
    // would answer (5, 0, 0) below and leave the count at one.
    adapter.matrix_at(5, out);
    const auto copy = std::dynamic_pointer_cast<scenestore_transformation>(adapter.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->source(), adapter.source());
    copy->matrix_at(7, out);
    EXPECT_EQ(source->evaluations, 2);
    EXPECT_EQ(out.matrix, translation(7, 0, 0));
}

// The camera's frame as the scene builder makes it: an adapter over each item's own
// transformation, chained under the frame of its parent.
std::shared_ptr<coordinate_frame_from_transformation> item_frame(const scenestore::item& item) {
    // Both the local transformation and the world matrix at time 0 are read when the frame is
    // built. A later change of an item's transformation therefore calls for new frames.
    auto frame = frame_over(item.local_transformation(), item.local_to_world(0));
    // Recurses up to the root, whose missing parent ends the chain.
    if (const auto parent = item.parent()) {
        frame->set_parent(*item_frame(*parent));
    }
    return frame;
}

// Compares element by element with an absolute tolerance, because the two sides multiply their
// matrices along different paths and may round differently.
void expect_near(const math::matrix4& actual, const math::matrix4& expected) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual(r, c), expected(r, c), 1e-5) << "row " << r << " column " << c;
        }
    }
}

TEST(scenestore_transformation, the_generated_camera_moves_as_the_scene_store_says) {
    const scenestore::generated_scene generated = scenestore::generate_greeble_scene({});
    const auto camera = generated.content->root->find(generated.camera_path);
    ASSERT_NE(camera, nullptr);
    // Once as generated, once under a turned and moved root.
    auto turn = std::make_shared<scenestore::rotation>();
    turn->amount().set_source(
        std::make_shared<scenestore::constant_value_source<scenestore::float3>>(
            scenestore::float3{0.3f, 0.5f, 0.0f}));
    auto shift = std::make_shared<scenestore::translation>();
    shift->amount().set_source(
        std::make_shared<scenestore::constant_value_source<scenestore::float3>>(
            scenestore::float3{4, 5, 6}));
    auto root_pose = std::make_shared<scenestore::transformation_sequence>();
    root_pose->elements() = {shift, turn};
    // The unmoved pass has to come first, since the second one changes the root of the shared
    // scene and nothing puts it back.
    for (const bool moved_root : {false, true}) {
        SCOPED_TRACE(moved_root ? "moved root" : "as generated");
        if (moved_root) {
            generated.content->root->set_local_transformation(root_pose);
        }
        // Built inside the loop so that the chain picks up the root's new transformation.
        const auto frame = item_frame(*camera);
        // One frame is updated to all three times in turn, so a matrix left over from an earlier
        // time would be caught.
        for (const float t : {0.0f, 30.0f, 60.0f}) {
            SCOPED_TRACE(t);
            frame->update(t);
            expect_near(frame->local_to_world(), camera->local_to_world(t));
        }
        // Makes sure that the camera really moves; with a still camera the comparisons above would
        // prove little.
        EXPECT_NE(camera->local_to_world(0), camera->local_to_world(60));
    }
}

} // namespace
} // namespace vyre::graphics::rendering
