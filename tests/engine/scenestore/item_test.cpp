// The scene model: item paths and lookup, world matrices, clones, external adoption and the
// material table.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/observer.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/implicit_geometry.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/material_table.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/transformation_kinds.h"
#include "tests/engine/scenestore/scene_bytes.h"

namespace vyre::scenestore::testing {
namespace {

using source_ptr = std::shared_ptr<animatable_value_source_base>;
constexpr float half_pi = 1.57079632679f;

// Makes an item and, when a parent is given, appends it to that parent's children, so the order of
// make calls is the order find sees. A null parent leaves the item a root.
std::shared_ptr<item> make(const std::string& name, const std::shared_ptr<item>& parent = nullptr) {
    auto it = std::make_shared<item>(name);
    if (parent) parent->add_child(it);
    return it;
}

template <typename Kind>
std::shared_ptr<Kind> with_amount(float x, float y, float z) {
    auto t = std::make_shared<Kind>();
    // The concrete constant source is converted to the base pointer first, so set_source receives
    // the type used for every kind of animatable source.
    t->amount().set_source(source_ptr(std::make_shared<constant_value_source<float3>>(float3{x, y, z})));
    return t;
}

// Members are initialised in declaration order, and each item needs its parent to exist already,
// so a must stay first, b1 ahead of c and b2 ahead of d. The two children named "b" are
// deliberate: c hangs under the first and d under the second, which makes lookups by path
// ambiguous.
struct tree {
    std::shared_ptr<item> a = make("a");
    std::shared_ptr<item> b1 = make("b", a);
    std::shared_ptr<item> c = make("c", b1);
    std::shared_ptr<item> b2 = make("b", a);
    std::shared_ptr<item> d = make("d", b2);
};

// The path starts with the name of the item that is searched, so "x.b" fails at once on a. For
// "a.b" the first of the two siblings wins. For "a.b.d" the first "b" has no child "d", so the
// search must go on to the second "b" instead of giving up.
TEST(item, find_walks_the_dotted_path_in_list_order) {
    tree t;
    EXPECT_EQ(t.a->find("a"), t.a);
    EXPECT_EQ(t.a->find("a.b"), t.b1);
    EXPECT_EQ(t.a->find("a.b.c"), t.c);
    EXPECT_EQ(t.a->find("a.b.d"), t.d);
    EXPECT_EQ(t.a->find("x.b"), nullptr);
    EXPECT_EQ(t.a->find("a.x"), nullptr);
    // A name may itself contain a dot. The whole name "p.q" has to match as one step, so a lookup
    // that merely split the path at each dot would miss this item.
    const auto dotted = make("p.q");
    EXPECT_EQ(dotted->find("p.q"), dotted);
}

// The path of d is "a.b.d" although "a.b" alone finds b1, so a path does not identify an item
// uniquely when siblings share a name.
TEST(item, path_joins_the_names_from_the_root) {
    tree t;
    EXPECT_EQ(t.a->path(), "a");
    EXPECT_EQ(t.b1->path(), "a.b");
    EXPECT_EQ(t.d->path(), "a.b.d");
}

// The refusal must come before the children list is touched, because the list is expected to be
// empty after the exception.
TEST(item, add_child_of_itself_is_refused) {
    const auto a = make("a");
    EXPECT_EQ(scene_error<scenestore_exception>([&] { a->add_child(a); }),
              "Item \"a\" cannot be its own child");
    EXPECT_TRUE(a->children().empty());
}

TEST(item, local_to_world_is_parent_world_times_local) {
    const auto root = make("root");
    // Without a transformation, and without a parent, the world matrix is the identity.
    EXPECT_EQ(root->local_to_world(0), math::matrix4::identity());
    root->set_local_transformation(with_amount<translation>(1, 0, 0));
    const auto child = make("child", root);
    child->set_local_transformation(with_amount<rotation>(0, 0, half_pi));
    // A translation and a rotation do not commute, so this product fails if the factors are
    // swapped. The comparison is exact, which works as long as local_to_world multiplies the same
    // two matrices in the same order.
    const math::matrix4 expected = root->local_transformation()->matrix_at(0) *
                                   child->local_transformation()->matrix_at(0);
    EXPECT_EQ(child->local_to_world(0), expected);
    // The base transformation takes no part in local_to_world: after it is set to (5, 5, 5) the
    // expected matrix is unchanged.
    child->set_base_transformation(with_amount<translation>(5, 5, 5));
    EXPECT_EQ(child->local_to_world(0), expected);
}

// A clone is deep only for the item hierarchy. Transformation, geometry and parameter nodes are
// the same objects as in the source, so changing one of them through the copy also changes the
// source. Parent and constraint are left behind.
TEST(item, clone_shares_objects_and_has_its_own_children) {
    tree t;
    t.b1->set_local_transformation(with_amount<translation>(1, 2, 3));
    t.b1->set_geometry(std::make_shared<implicit_geometry>());
    t.b1->parameters().insert(std::make_shared<parameter_node>("p"));
    t.b1->set_constraint(std::make_shared<constraint>());
    t.b1->deformers().push_back({t.d, {}});
    const auto copy = t.b1->clone();
    EXPECT_EQ(copy->name(), "b");
    EXPECT_FALSE(copy->parent());
    EXPECT_FALSE(copy->constraint());
    EXPECT_EQ(copy->local_transformation(), t.b1->local_transformation());
    EXPECT_EQ(copy->geometry(), t.b1->geometry());
    EXPECT_EQ(*copy->parameters().begin(), *t.b1->parameters().begin());
    // Cloning leaves deformer targets on the original items; pointing them into the copied tree is
    // a separate step, done by rebind_deformers.
    EXPECT_EQ(copy->deformers().at(0).target.lock(), t.d);
    ASSERT_EQ(copy->children().size(), 1u);
    // The child is a new item, and its parent link leads to the copy and not back to b1.
    EXPECT_NE(copy->children()[0], t.c);
    EXPECT_EQ(copy->children()[0]->parent(), copy);
}

TEST(item, adopting_an_external_model_appends_clones_and_rebinds_deformers) {
    const auto external = make("ext");
    external->set_geometry(std::make_shared<implicit_geometry>());
    external->parameters().insert(std::make_shared<parameter_node>("from_model"));
    const auto arm = make("arm", external);
    const auto hand = make("hand", arm);
    // Two kinds of target are covered: hand refers to another item inside the model, while the
    // external root refers to itself.
    hand->deformers().push_back({arm, {}});
    external->deformers().push_back({external, {}});

    const auto adopter = make("holder");
    const auto own = make("own", adopter);
    // The adopter's own parameter is expected to vanish: after adoption the collection holds just
    // "from_model".
    adopter->parameters().insert(std::make_shared<parameter_node>("external_vyremodel"));
    adopter->adopt_external(external);

    EXPECT_EQ(adopter->geometry(), external->geometry());
    ASSERT_EQ(adopter->parameters().size(), 1u);
    EXPECT_EQ((*adopter->parameters().begin())->name(), "from_model");
    // Children, unlike parameters, are added to: own keeps slot 0 and the clone of arm follows in
    // slot 1.
    ASSERT_EQ(adopter->children().size(), 2u);
    EXPECT_EQ(adopter->children()[0], own);
    const auto adopted_arm = adopter->children()[1];
    EXPECT_NE(adopted_arm, arm);
    const auto adopted_hand = adopted_arm->children().at(0);
    // The target is now the cloned arm, not the original, so the adopted tree does not depend on
    // the external one staying alive.
    EXPECT_EQ(adopted_hand->deformers().at(0).target.lock(), adopted_arm);
    // A deformer on the external root itself moves to the adopter.
    EXPECT_EQ(adopter->deformers().at(0).target.lock(), adopter);
}

// Deformers hold their targets weakly, so the target dies at the end of the inner block. Rebinding
// then logs a message and leaves the dead entry in the list, so code that walks the deformers must
// be ready for a lock that returns null.
TEST(item, an_expired_deformer_target_is_logged_and_kept) {
    const auto root = make("r");
    const auto child = make("c", root);
    {
        auto gone = make("gone");
        child->deformers().push_back({gone, {}});
    }
    log_scope log;
    root->rebind_deformers(root);
    EXPECT_TRUE(log.has(nullptr, "external deformer not found"));
    EXPECT_TRUE(child->deformers()[0].target.expired());
}

TEST(item, placeholder_target_is_the_constant_string) {
    const auto it = make("i");
    EXPECT_FALSE(it->is_placeholder());
    // The parameter name marks the item as a placeholder, and the value of its constant string
    // source is the path returned as the target.
    it->parameters().insert(std::make_shared<parameter_node>(
        "placeholder_item", std::make_shared<constant_value_source<std::string>>("a.b")));
    EXPECT_TRUE(it->is_placeholder());
    EXPECT_EQ(it->placeholder_target(), "a.b");
}

class transformation_observer : public observer<std::shared_ptr<transformation>> {
public:
    // Only the address is kept, for comparison; the observer does not share ownership.
    void on_notify(const std::shared_ptr<transformation>& t) override { seen = t.get(); }
    const transformation* seen = nullptr;
};

TEST(item, observers_use_the_observable_slots) {
    const auto it = make("i");
    transformation_observer o;
    it->add(o);
    const auto t = with_amount<translation>(1, 1, 1);
    it->notify(t);
    EXPECT_EQ(o.seen, t.get());
    // The observer was declared after the item and is destroyed before it, so it is taken off the
    // list while both still exist.
    it->remove(o);
}

// Index 0 stands for no material and is valid in both directions, so real entries start at 1. With
// two entries, 2 is the highest index at() accepts and 3 raises. A repeated add reports the index
// already given instead of returning it.
TEST(material_table, numbers_from_one_and_names_its_errors) {
    material_table table;
    const auto m1 = std::make_shared<material>("m1");
    const auto m2 = std::make_shared<material>("m2");
    EXPECT_EQ(table.add(m1), 1u);
    EXPECT_EQ(table.add(m2), 2u);
    EXPECT_EQ(scene_error<exceptions::any_error>([&] { table.add(m1); }), "Material \"m1\" already has index 1");
    EXPECT_EQ(table.at(0), nullptr);
    EXPECT_EQ(table.at(2), m2);
    EXPECT_EQ(scene_error<exceptions::any_error>([&] { table.at(3); }), "Invalid material index 3 (max 2)");
    EXPECT_EQ(table.index_of(nullptr), 0u);
    EXPECT_EQ(table.index_of(m2), 2u);
    EXPECT_EQ(scene_error<exceptions::any_error>([&] { table.index_of(std::make_shared<material>("m3")); }),
              "Index not found for material \"m3\"");
}

// A null material can be stored as an entry, here at index 1, and a second null counts as a
// duplicate. index_of(nullptr) still answers 0, so the stored entry cannot be found through
// index_of.
TEST(material_table, the_empty_material_twice_names_the_empty_name) {
    material_table table;
    EXPECT_EQ(table.add(nullptr), 1u);
    EXPECT_EQ(scene_error<exceptions::any_error>([&] { table.add(nullptr); }),
              "Material \"\" already has index 1");
    EXPECT_EQ(table.index_of(nullptr), 0u);
}

} // namespace
} // namespace vyre::scenestore::testing
