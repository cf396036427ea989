#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/rendering/cached_coordinate_frame.h"
#include "engine/graphics/rendering/coordinate_frame_from_transformation.h"
#include "tests/engine/graphics/rendering/counting_transformation.h"

namespace vyre::graphics::rendering {
namespace {

using testing::counting_transformation;
using testing::translation;

class frame_changes : public observer<coordinate_frame_changed> {
public:
    void on_notify(const coordinate_frame_changed&) override { ++count; }
    int count = 0;
};

struct framed {
    std::shared_ptr<counting_transformation> head = std::make_shared<counting_transformation>();
    std::shared_ptr<chained_transformation> chain = std::make_shared<chained_transformation>(head);
    math::matrix4 base = translation(9, 9, 9);
    coordinate_frame_from_transformation frame{"scene.camera", chain, base};
};

enum class kind { static_pose, animated, user_driven };

struct evaluation_case {
    const char* name;
    kind head;
    std::vector<float> updates;
    int evaluations;
};

TEST(coordinate_frame, evaluates_the_chain_as_often_as_its_kind_needs) {
    const std::vector<evaluation_case> cases = {
        {"static", kind::static_pose, {1, 2}, 1},
        {"animated", kind::animated, {1, 2, 2}, 2},
        {"user-driven", kind::user_driven, {1, 1}, 2},
        // Once a "no cache" time, now a time like any other.
        {"first update at -1", kind::static_pose, {-1}, 1},
    };
    for (const evaluation_case& c : cases) {
        SCOPED_TRACE(c.name);
        framed f;
        f.head->matrix = translation(1, 2, 3);
        f.head->animated = c.head == kind::animated;
        f.head->user_driven = c.head == kind::user_driven;
        frame_changes changes;
        f.frame.changed_observable().add(changes);
        for (const float t : c.updates) {
            f.frame.update(t);
        }
        EXPECT_EQ(f.head->evaluations, c.evaluations);
        EXPECT_EQ(changes.count, c.evaluations);
        EXPECT_EQ(f.frame.local_to_world(), translation(1, 2, 3));
        f.frame.changed_observable().remove(changes);
    }
}

TEST(coordinate_frame, an_all_identity_chain_gives_the_base_matrix) {
    framed f;
    f.head->identity = true;
    f.frame.update(1);
    EXPECT_EQ(f.frame.local_to_world(), f.base);
}

TEST(coordinate_frame, a_change_of_the_chain_at_the_cached_time_gives_the_new_matrix) {
    framed f;
    f.head->matrix = translation(1, 0, 0);
    f.frame.update(2);
    f.head->matrix = translation(5, 0, 0);
    f.head->state.notify(transformation_state_changed{});
    f.frame.update(2);
    EXPECT_EQ(f.head->evaluations, 2);
    EXPECT_EQ(f.frame.local_to_world(), translation(5, 0, 0));
}

TEST(coordinate_frame, a_chain_change_reads_the_chain_flags_again) {
    framed f;
    f.frame.update(1);
    f.head->animated = true;
    f.head->state.notify(transformation_state_changed{true});
    f.frame.update(2);
    f.frame.update(3);
    EXPECT_EQ(f.head->evaluations, 3);
}

TEST(coordinate_frame, the_parent_comes_after_the_child_in_the_product) {
    framed child;
    child.head->matrix = translation(1, 0, 0);
    math::matrix4 quarter_turn{};
    quarter_turn(0, 1) = -1;
    quarter_turn(1, 0) = 1;
    quarter_turn(2, 2) = 1;
    quarter_turn(3, 3) = 1;
    framed parent;
    parent.head->matrix = quarter_turn;
    child.frame.set_parent(parent.frame);
    child.frame.update(0);
    const math::matrix4 expected{{{0, -1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(child.frame.local_to_world(), expected);
}

TEST(coordinate_frame, the_frame_follows_changes_of_every_link_of_its_parents) {
    framed root;
    framed middle;
    framed child;
    middle.frame.set_parent(root.frame);
    child.frame.set_parent(middle.frame);
    child.frame.update(1);
    ASSERT_EQ(root.head->evaluations, 1);
    root.head->matrix = translation(0, 7, 0);
    root.head->state.notify(transformation_state_changed{});
    child.frame.update(1);
    EXPECT_EQ(root.head->evaluations, 2);
    EXPECT_EQ(child.frame.local_to_world(), translation(0, 7, 0));
}

TEST(coordinate_frame, a_singular_pose_names_the_frame_and_a_later_pose_inverts_again) {
    framed f;
    f.head->matrix = math::matrix4{};
    f.head->animated = true;
    f.frame.update(1);
    try {
        f.frame.world_to_local();
        FAIL() << "no error";
    } catch (const graphics_error& error) {
        EXPECT_STREQ(error.what(),
                     "Local to world transformation matrix was not invertible at: scene.camera");
    }
    f.head->matrix = translation(1, 2, 3);
    f.frame.update(2);
    EXPECT_EQ(f.frame.world_to_local(), translation(-1, -2, -3));
}

TEST(cached_coordinate_frame, copies_its_source_only_once_read) {
    framed f;
    f.head->matrix = translation(1, 2, 3);
    f.frame.update(0);
    cached_coordinate_frame cached;
    frame_changes changes;
    cached.changed_observable().add(changes);
    cached.update(f.frame);
    EXPECT_EQ(changes.count, 0);
    EXPECT_FALSE(cached.used());
    EXPECT_EQ(cached.local_to_world(), math::matrix4::identity());
    cached.update(f.frame);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(cached.local_to_world(), translation(1, 2, 3));
    EXPECT_EQ(cached.world_to_local(), translation(-1, -2, -3));
    cached.changed_observable().remove(changes);
}

} // namespace
} // namespace vyre::graphics::rendering
