// Whole scenes written and read back: byte-identical regeneration and structural
// equality, item collections, and external models.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/native_file_input_stream.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/implicit_geometry.h"
#include "engine/scenestore/item_collection_value_source.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/transformation_kinds.h"
#include "engine/scenestore/value_source_io.h"
#include "engine/scenestore/vector_value_source.h"
#include "tests/engine/scenestore/scene_bytes.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace vyre::scenestore::testing {
namespace {

using source_ptr = std::shared_ptr<animatable_value_source_base>;

// Each id here is passed through chunk_id_for to the source factory by kitchen_sink, which stores
// the result as a child parameter named after the id. A source type added to the factory joins the
// round trip only once its id is listed here.
const char* const value_ids[] = {"COB1", "COI1", "COI2", "COI3", "COI4", "COU1", "COF1", "COF2",
                                 "COF3", "COF4", "COST", "NSB1", "NSI1", "NSU1", "NSF1", "LSF1",
                                 "CBF1", "UCWF", "VEB2", "VEB3", "VEB4", "VEI2", "VEI3", "VEI4",
                                 "VEU2", "VEU3", "VEU4", "VEF2", "VEF3", "VEF4"};

// A null parent makes a free-standing item. The returned pointer is then its only owner, so the
// caller has to keep it or store it somewhere that owns it. The tests for expired entries rely on
// exactly that.
std::shared_ptr<item> add(const std::shared_ptr<item>& parent, const std::string& name) {
    auto it = std::make_shared<item>(name);
    if (parent) parent->add_child(it);
    return it;
}

source_ptr c3(float x, float y, float z) {
    return std::make_shared<constant_value_source<float3>>(float3{x, y, z});
}

// Gives the scene something that changes with time, so comparing transforms at several times means
// more than comparing constants. The x component runs linearly from 0 at time 0 to 4 at time 2,
// which makes it 1 at time 0.5. Component y is a constant 7, and z is left as the vector source
// creates it.
source_ptr moving_x() {
    auto v = std::make_shared<vector_value_source<float, 3>>();
    auto line = std::make_shared<non_uniform_linear_sample_sequence_value_source<float>>();
    line->set_samples({{0.0f, 0.0f}, {2.0f, 4.0f}});
    v->components()[0].set_source(source_ptr(line));
    v->components()[1].set_source(source_ptr(std::make_shared<constant_value_source<float>>(7.0f)));
    return v;
}

// Works for any transformation kind whose amount() accepts a source. The source is shared with the
// caller, not copied here.
template <typename Kind>
std::shared_ptr<Kind> with_amount(const source_ptr& amount) {
    auto t = std::make_shared<Kind>();
    t->amount().set_source(amount);
    return t;
}

// Builds one sequence holding the different transformation kinds, so a single item's
// local_to_world depends on all of them. Matrix products depend on order, so elements read back in
// another order would normally show up as a different matrix.
std::shared_ptr<transformation> every_kind() {
    auto sequence = std::make_shared<transformation_sequence>();
    auto mscl = std::make_shared<matrix_scaling>();
    for (int i = 0; i < 9; ++i) {
        // The nine values form a 3x3 matrix, and i % 4 == 0 picks indices 0, 4 and 8, its
        // diagonal. Those get 1 and the rest 0.1, so the matrix is neither identity nor purely
        // diagonal.
        mscl->values()[i].set_source(source_ptr(std::make_shared<constant_value_source<float>>(i % 4 == 0 ? 1.0f : 0.1f)));
    }
    auto oscl = std::make_shared<oriented_scaling>();
    // An oriented scaling carries a rotation of its own besides the amount, and both have to
    // survive the trip.
    oscl->set_rotation(with_amount<rotation>(c3(0.1f, 0.2f, 0.3f)));
    oscl->amount().set_source(c3(1, 2, 3));
    math::matrix4 m = math::matrix4::identity();
    // One element away from identity, so losing the constant matrix changes the result.
    m(0, 3) = 2;
    sequence->elements() = {
        with_amount<translation>(moving_x()),
        with_amount<rotation>(c3(0.5f, 0, 1)),
        with_amount<rotation_quaternion>(std::make_shared<constant_value_source<float4>>(float4{0, 0.6f, 0, 0.8f})),
        with_amount<scaling>(c3(2, 2, 2)),
        mscl,
        oscl,
        std::make_shared<constant_matrix_transformation>(m),
    };
    return sequence;
}

struct built_scene {
    scene s;
    std::shared_ptr<item> camera;
};

// Builds six points in two rows of three (0 1 2, then 3 4 5) with four polygons. Their materials
// run a, b, a, none, so polygons sharing a material are not adjacent and the writer has something
// to regroup. The last polygon covers the case of no material at all.
std::shared_ptr<mesh> grid(const std::shared_ptr<material>& a, const std::shared_ptr<material>& b) {
    auto m = std::make_shared<mesh>();
    std::vector<point*> p;
    // These addresses are used as polygon corners and attribute keys after further points have
    // been added, so the mesh has to keep existing points in place as it grows. The polygon
    // references below need the same guarantee.
    for (int i = 0; i < 6; ++i) p.push_back(&m->add_point());
    polygon& q1 = m->add_polygon({p[0], p[1], p[4], p[3]});
    q1.material = a;
    polygon& q2 = m->add_polygon({p[1], p[2], p[5], p[4]});
    q2.material = b;
    polygon& q3 = m->add_polygon({p[3], p[4], p[5]});
    q3.material = a;
    m->add_polygon({p[0], p[2], p[5]});
    auto position = std::make_shared<attribute_map<point*, float3>>();
    // Integer division gives the row and the remainder gives the column: point 4 lands at (1, 0,
    // 1).
    for (int i = 0; i < 6; ++i) position->append(p[i], float3{float(i % 3), 0, float(i / 3)});
    position->sort();
    m->point_attributes()["position"] = position;
    auto uv = std::make_shared<attribute_map<corner*, math::vector<float, 2>>>();
    // Only the corners of q2 get a value, and weight below covers only q3. Both maps are partial
    // on purpose of the data: elements without an entry must be handled too.
    for (corner* c : q2.corners) uv->append(c, {0.5f, 0.25f});
    uv->sort();
    m->corner_attributes()["uv"] = uv;
    auto weight = std::make_shared<attribute_map<polygon*, float>>();
    weight->append(&q3, 3.0f);
    m->polygon_attributes()["weight"] = weight;
    m->name_pairs().emplace_back("from", "to");
    m->parameters().insert(std::make_shared<parameter_node>("mesh_param", c3(1, 2, 3)));
    return m;
}

// Builds one scene that uses as many features at once as the other tests need. Several tests
// depend on its names, the order in which children are added and the order in which materials are
// first met, so a change here has to be checked against their expected paths, counts and indices.
built_scene kitchen_sink() {
    built_scene b;
    scene& s = b.s;
    s.root = add(nullptr, "scene");
    const auto a = std::make_shared<material>("A");
    a->parameters().insert(std::make_shared<parameter_node>("shine", std::make_shared<constant_value_source<float>>(0.5f)));
    const auto bm = std::make_shared<material>("B");
    const auto c = std::make_shared<material>("C");  // only on the implicit geometry
    // Only B is registered up front. A and C are reachable just through geometry, so the writer
    // has to find them itself; the material order test expects B, A, C.
    s.materials.add(bm);

    b.camera = add(s.root, "camera");
    b.camera->set_local_transformation(every_kind());
    b.camera->set_base_transformation(with_amount<translation>(c3(0, 1, 0)));
    auto properties = std::make_shared<parameter_node>("all_sources");
    for (const char* id : value_ids) {
        properties->children().insert(
            std::make_shared<parameter_node>(id, create_animatable_value_source(chunk_id_for(id))));
    }
    b.camera->parameters().insert(properties);

    const auto head = add(s.root, "head");
    auto visible = std::make_shared<non_uniform_sample_sequence_value_source<bool>>();
    // Pairs are time, then value. The boolean comparison samples at 0 and at 1.5, the two sample
    // times, so both values are seen.
    visible->set_samples({{0.0f, false}, {1.5f, true}});
    auto props = std::make_shared<parameter_node>("vyre_item_properties");
    props->children().insert(std::make_shared<parameter_node>("is_visible", visible));
    head->parameters().insert(props);

    const auto shared_mesh = grid(a, bm);
    const auto carrier1 = add(head, "carrier");
    // The same mesh object goes on both carriers, so the file has to express sharing rather than
    // hold two equal meshes.
    carrier1->set_geometry(shared_mesh);
    carrier1->set_local_transformation(with_amount<translation>(c3(1, 0, 0)));
    const auto carrier2 = add(head, "carrier2");
    carrier2->set_geometry(shared_mesh);
    const auto shape = add(s.root, "shape");
    auto implicit = std::make_shared<implicit_geometry>();
    implicit->set_type("sphere");
    implicit->materials().add(c);
    // C is added before A here, yet A is expected to get the lower index, because the mesh on the
    // earlier carriers has already used it.
    implicit->materials().add(a);
    shape->set_geometry(implicit);

    auto cons = std::make_shared<constraint>();
    // The empty entry sits between two live ones, so dropping it would shift the camera into the
    // wrong slot and change the size.
    cons->targets()->entries() = {carrier1, std::weak_ptr<item>(), b.camera};
    shape->set_constraint(cons);
    shape->deformers().push_back({carrier2, {}});
    // A single nonzero element away from the start reveals a matrix that is lost or stored in a
    // different element order.
    shape->deformers().back().matrix[3] = 9.0f;

    // Outside the root's tree, reached only through the group.
    const auto loose = add(nullptr, "loose");
    add(loose, "loose_child");

    auto collection = std::make_shared<item_collection_value_source>();
    collection->collection()->entries() = {carrier2, std::weak_ptr<item>(), s.root};
    shape->parameters().insert(std::make_shared<parameter_node>("picked", collection));

    s.groups["g1"] = {carrier1, shape};
    // After this function returns, the group is what keeps the loose item and its child alive.
    s.groups["g0"] = {loose};
    s.parameters.insert(std::make_shared<parameter_node>("scene_level", std::make_shared<constant_value_source<std::string>>("text")));
    return b;
}

// Lists a parent before its children and keeps children in their stored order, so two equal trees
// give lists that match index by index. The top item must not be null.
std::vector<std::shared_ptr<item>> pre_order(const std::shared_ptr<item>& top) {
    std::vector<std::shared_ptr<item>> result{top};
    for (const auto& child : top->children()) {
        const auto below = pre_order(child);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

std::string item_path(const std::weak_ptr<item>& entry) {
    const auto it = entry.lock();
    return it ? it->path() : "<none>";
}

// Compares two parameter trees in step, so the order of parameters counts as well as their
// content. A failed ASSERT leaves only the current call; the caller carries on with its next
// check.
void expect_same_parameters(const parameter_collection& a, const parameter_collection& b) {
    ASSERT_EQ(a.size(), b.size());
    // Only x is tested against the end, which is enough because the sizes were found equal above.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        EXPECT_EQ((*x)->name(), (*y)->name());
        ASSERT_EQ(bool((*x)->source()), bool((*y)->source()));
        if ((*x)->source()) {
            EXPECT_EQ(animatable_value_source_type_id((*x)->source()),
                      animatable_value_source_type_id((*y)->source()));
            // The cast gives nothing usable for sources of another value type. Float and bool
            // sources are compared by value; for other types this function checks the type id
            // alone, and their values are covered by the byte comparison in
            // kitchen_sink_reads_back_equal.
            const auto fx = try_source_cast<float>((*x)->source());
            const auto fy = try_source_cast<float>((*y)->source());
            if (fx && fy) {
                // Time 3 lies beyond the last sample of the moving source, so behaviour past the
                // end is compared too.
                for (float t : {0.0f, 0.5f, 3.0f}) EXPECT_EQ(fx->value_at(t), fy->value_at(t));
            }
            const auto bx = try_source_cast<bool>((*x)->source());
            const auto by = try_source_cast<bool>((*y)->source());
            if (bx && by) {
                for (float t : {0.0f, 1.5f, 3.0f}) EXPECT_EQ(bx->value_at(t), by->value_at(t));
            }
        }
        expect_same_parameters((*x)->children(), (*y)->children());
    }
}

// Compares polygons, positions, name pairs and parameters. The uv and weight maps are not compared
// here. Points are identified through number, since addresses mean nothing across two meshes.
void expect_same_mesh(const mesh& a, const mesh& b, const std::function<std::uint32_t(const mesh&, const point*)>& number) {
    ASSERT_EQ(a.polygons().size(), b.polygons().size());
    // Polygons are regrouped by material on writing; compare as multisets of (points, material).
    auto describe = [&](const mesh& m) {
        // For the grid, q1 becomes ({0, 1, 4, 3}, "A") and the last polygon ({0, 2, 5}, ""). The
        // multiset ignores polygon order but keeps duplicates, while the vector keeps corner
        // order, so a reversed or rotated polygon counts as different.
        std::multiset<std::pair<std::vector<std::uint32_t>, std::string>> result;
        for (const polygon* p : m.polygons()) {
            std::vector<std::uint32_t> points;
            for (const corner* c : p->corners) points.push_back(number(m, c->point));
            result.emplace(points, p->material ? p->material->name() : "");
        }
        return result;
    };
    EXPECT_EQ(describe(a), describe(b));
    // The reference cast throws if the attribute came back with another type, and at() throws if
    // it is absent, so either one fails the test.
    const auto& pa = dynamic_cast<const attribute_map<point*, float3>&>(*a.point_attributes().at("position"));
    const auto& pb = dynamic_cast<const attribute_map<point*, float3>&>(*b.point_attributes().at("position"));
    for (std::size_t i = 0; i < a.points().size(); ++i) {
        // Points are paired by index, so writing must keep their order. The map's keys are
        // non-const pointers, hence the cast; nothing is modified through it.
        EXPECT_EQ(pa.value(const_cast<point*>(&a.points()[i])), pb.value(const_cast<point*>(&b.points()[i])));
    }
    EXPECT_EQ(a.name_pairs(), b.name_pairs());
    expect_same_parameters(a.parameters(), b.parameters());
}

// Finds a point by address with a linear scan, which is fine for small test meshes. A point
// belonging to another mesh gives 0xFFFFFFFF.
std::uint32_t point_number(const mesh& m, const point* p) {
    for (std::size_t i = 0; i < m.points().size(); ++i) {
        if (&m.points()[i] == p) return static_cast<std::uint32_t>(i);
    }
    return 0xFFFFFFFF;
}

// Walks both item trees in the same pre-order and compares what hangs on each pair, then the
// groups and the scene's own parameters. References between items are compared by path.
void expect_same_scene(const scene& a, const scene& b) {
    const auto items_a = pre_order(a.root);
    const auto items_b = pre_order(b.root);
    ASSERT_EQ(items_a.size(), items_b.size());
    for (std::size_t i = 0; i < items_a.size(); ++i) {
        const item& x = *items_a[i];
        const item& y = *items_b[i];
        EXPECT_EQ(x.path(), y.path());
        // Matrices are compared exactly, without a tolerance, because reading back should
        // reproduce the stored numbers bit for bit. local_to_world also takes in the parents'
        // transforms.
        for (float t : {0.0f, 0.5f, 3.0f}) EXPECT_EQ(x.local_to_world(t), y.local_to_world(t)) << x.path();
        expect_same_parameters(x.parameters(), y.parameters());
        ASSERT_EQ(x.deformers().size(), y.deformers().size());
        for (std::size_t d = 0; d < x.deformers().size(); ++d) {
            EXPECT_EQ(item_path(x.deformers()[d].target), item_path(y.deformers()[d].target));
            EXPECT_EQ(x.deformers()[d].matrix, y.deformers()[d].matrix);
        }
        ASSERT_EQ(bool(x.constraint()), bool(y.constraint()));
        if (x.constraint()) {
            const auto& tx = x.constraint()->targets()->entries();
            const auto& ty = y.constraint()->targets()->entries();
            ASSERT_EQ(tx.size(), ty.size());
            for (std::size_t k = 0; k < tx.size(); ++k) EXPECT_EQ(item_path(tx[k]), item_path(ty[k]));
            // The back link from a constraint must lead to the item in the copy, so it is checked
            // by identity and not by path.
            EXPECT_EQ(y.constraint()->owner().lock().get(), &y);
        }
        ASSERT_EQ(bool(x.geometry()), bool(y.geometry()));
        // The cast gives null for implicit geometry and for no geometry, so for those only
        // presence is compared here.
        if (const auto* mx = dynamic_cast<const mesh*>(x.geometry().get())) {
            const auto* my = dynamic_cast<const mesh*>(y.geometry().get());
            ASSERT_TRUE(my);
            expect_same_mesh(*mx, *my, point_number);
        }
    }
    ASSERT_EQ(a.groups.size(), b.groups.size());
    // Both containers are walked in step, so the groups must iterate in the same order in both
    // scenes.
    for (auto ga = a.groups.begin(), gb = b.groups.begin(); ga != a.groups.end(); ++ga, ++gb) {
        EXPECT_EQ(ga->first, gb->first);
        ASSERT_EQ(ga->second.size(), gb->second.size());
        for (std::size_t k = 0; k < ga->second.size(); ++k) {
            EXPECT_EQ(ga->second[k]->path(), gb->second[k]->path());
        }
    }
    expect_same_parameters(a.parameters, b.parameters);
}

// The two checks cover different losses. Something the writer leaves out would be missing from
// both byte strings and is caught only by the structural comparison; something the structural
// comparison skips, such as the uv map, is caught if the reader loses it, because the second write
// then differs.
TEST(scene_round_trip, kitchen_sink_reads_back_equal) {
    const built_scene built = kitchen_sink();
    const bytes first = write_bytes(built.s);
    const auto copy = read_bytes(first);
    expect_same_scene(built.s, *copy);
    EXPECT_EQ(write_bytes(*copy), first) << "written again, the bytes are the same";
}

TEST(scene_round_trip, shared_geometry_is_written_once_and_shared_again) {
    const auto copy = read_bytes(write_bytes(kitchen_sink().s));
    const auto head = copy->root->find("scene.head");
    ASSERT_TRUE(head);
    // Compares pointers, not content: two equal but separate meshes would fail.
    EXPECT_EQ(head->children()[0]->geometry(), head->children()[1]->geometry());
}

TEST(scene_round_trip, materials_come_first_the_scene_table_then_first_use) {
    const auto copy = read_bytes(write_bytes(kitchen_sink().s));
    // Material indices start at 1, as the lookups below show.
    ASSERT_EQ(copy->materials.size(), 3u);
    EXPECT_EQ(copy->materials.at(1)->name(), "B");
    EXPECT_EQ(copy->materials.at(2)->name(), "A");
    EXPECT_EQ(copy->materials.at(3)->name(), "C");
    // A was never put in the scene's table, so this shows that a material found through geometry
    // brings its parameters along.
    EXPECT_EQ((*copy->materials.at(2)->parameters().begin())->name(), "shine");
}

TEST(scene_round_trip, item_collection_entries_resolve_and_an_expired_entry_reads_empty) {
    const auto copy = read_bytes(write_bytes(kitchen_sink().s));
    const auto shape = copy->root->find("scene.shape");
    const auto source = std::dynamic_pointer_cast<item_collection_value_source>(
        (*shape->parameters().find("picked"))->source());
    ASSERT_TRUE(source);
    const auto& entries = source->value_at(0)->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(item_path(entries[0]), "scene.head.carrier2");
    EXPECT_EQ(item_path(entries[1]), "<none>");
    EXPECT_EQ(item_path(entries[2]), "scene");
    // The same collection object is returned at both times, so the value does not depend on time.
    EXPECT_EQ(source->value_at(0), source->value_at(7));
}

TEST(scene_round_trip, loose_group_members_are_numbered_with_their_subtree) {
    const auto copy = read_bytes(write_bytes(kitchen_sink().s));
    const auto& g0 = copy->groups.at("g0");
    ASSERT_EQ(g0.size(), 1u);
    EXPECT_EQ(g0[0]->path(), "loose");
    ASSERT_EQ(g0[0]->children().size(), 1u);
    // The child is named by no group itself; it comes along because the writer numbers everything
    // below a loose member.
    EXPECT_EQ(g0[0]->children()[0]->path(), "loose.loose_child");
}

TEST(scene_round_trip, an_item_collection_naming_an_unnumbered_item_fails) {
    scene s;
    s.root = add(nullptr, "root");
    // This item is alive but reachable from neither the root nor a group. That makes it an error,
    // unlike an expired entry, which is written as none.
    const auto stranger = add(nullptr, "stranger");
    auto collection = std::make_shared<item_collection_value_source>();
    collection->collection()->entries() = {stranger};
    s.root->parameters().insert(std::make_shared<parameter_node>("picked", collection));
    EXPECT_NE(scene_error<exceptions::any_error>([&] { write_bytes(s); })
                  .find("Item \"stranger\" has no index!"),
              std::string::npos);
}

TEST(scene_round_trip, a_scene_without_root_cannot_be_written) {
    EXPECT_EQ(scene_error<scenestore_exception>([] { write_bytes(scene()); }), "Scene has no root item");
}

TEST(scene_round_trip, simplified_sources_without_type_id_fail_to_write) {
    scene s;
    s.root = add(nullptr, "root");
    auto node = std::make_shared<parameter_node>("v", std::make_shared<vector_value_source<bool, 2>>());
    // Simplifying comes before the write, so the writer meets whatever source the node holds
    // afterwards. It must then throw instead of silently dropping the parameter.
    node->simplify();
    s.root->parameters().insert(node);
    EXPECT_NE(scene_error<exceptions::any_error>([&] { write_bytes(s); }).find("No type id defined for"),
              std::string::npos);
}

// Reading replaces a placeholder by the item its text names, so the first bytes, which still hold
// the placeholder in the group, are not the ones to compare with. The bytes written after one read
// are the stable form, and reading and writing those must reproduce them.
TEST(scene_round_trip, placeholders_settle_after_one_read) {
    built_scene built = kitchen_sink();
    const auto ph = add(built.s.root, "ph");
    ph->parameters().insert(std::make_shared<parameter_node>(
        "placeholder_item", std::make_shared<constant_value_source<std::string>>("scene.head.carrier")));
    built.s.groups["g2"] = {ph};
    const bytes b2 = write_bytes(*read_bytes(write_bytes(built.s)));
    const auto settled = read_bytes(b2);
    EXPECT_EQ(settled->groups.at("g2")[0]->path(), "scene.head.carrier");
    EXPECT_EQ(write_bytes(*settled), b2);
}

TEST(item_collection, an_expired_entry_is_written_as_none) {
    scene s;
    s.root = add(nullptr, "root");
    auto collection = std::make_shared<item_collection_value_source>();
    {
        // This local is the item's only owner, so the entry expires at the closing brace, before
        // the scene is written.
        const auto gone = add(nullptr, "gone");
        collection->collection()->entries() = {gone, s.root};
    }
    s.root->parameters().insert(std::make_shared<parameter_node>("picked", collection));
    const auto copy = read_bytes(write_bytes(s));
    const auto read_back = std::static_pointer_cast<item_collection_value_source>(
        (*copy->root->parameters().begin())->source());
    // The expired entry keeps its slot, so the positions of later entries do not move.
    ASSERT_EQ(read_back->collection()->entries().size(), 2u);
    EXPECT_EQ(item_path(read_back->collection()->entries()[0]), "<none>");
    EXPECT_EQ(item_path(read_back->collection()->entries()[1]), "root");
}

TEST(item_collection, two_sources_resolve_independently) {
    // The body is a count followed by that many item numbers. Items are numbered from 1 in file
    // order, so 2 means "c", which appears later in the file: entries can be resolved only once
    // the items are known. In the second collection, number 0 stands for no item.
    const bytes icol1 = chunk("PARN", name_chunk("one") + chunk("VSRC", chunk("ICOL", u32(1) + u32(2))));
    const bytes icol2 = chunk("PARN", name_chunk("two") + chunk("VSRC", chunk("ICOL", u32(2) + u32(1) + u32(0))));
    const bytes data = scene_file(chunk("ITEM", name_chunk("r") + icol1 + icol2) +
                                  chunk("ITEM", name_chunk("c") + chunk("PRNT", u32(1))) + chunk("ROOT", u32(1)));
    const auto s = read_bytes(data);
    const auto one = std::static_pointer_cast<item_collection_value_source>((*s->root->parameters().find("one"))->source());
    const auto two = std::static_pointer_cast<item_collection_value_source>((*s->root->parameters().find("two"))->source());
    ASSERT_EQ(one->collection()->entries().size(), 1u);
    EXPECT_EQ(item_path(one->collection()->entries()[0]), "r.c");
    ASSERT_EQ(two->collection()->entries().size(), 2u);
    EXPECT_EQ(item_path(two->collection()->entries()[0]), "r");
    EXPECT_EQ(item_path(two->collection()->entries()[1]), "<none>");
}

TEST(item_collection, count_zero_and_a_huge_count) {
    const bytes zero = chunk("PARN", name_chunk("z") + chunk("VSRC", chunk("ICOL", u32(0))));
    const auto s = read_bytes(scene_file(chunk("ITEM", name_chunk("r") + zero) + chunk("ROOT", u32(1))));
    const auto source = std::static_pointer_cast<item_collection_value_source>((*s->root->parameters().begin())->source());
    EXPECT_TRUE(source->collection()->entries().empty());
    // The count promises 0xFFFFFFFF entries but only one follows. The read has to stop with an
    // error at the end of the chunk.
    const bytes huge = chunk("PARN", name_chunk("z") + chunk("VSRC", chunk("ICOL", u32(0xFFFFFFFF) + u32(1))));
    EXPECT_NE(scene_error<exceptions::any_error>([&] {
                  read_bytes(scene_file(chunk("ITEM", name_chunk("r") + huge) + chunk("ROOT", u32(1))));
              }).find("Attempted to read past end of IFF chunk \"ICOL\""),
              std::string::npos);
}

// Cloning differs from writing: a written collection keeps an empty slot for an expired entry,
// while a clone drops it. The original still has both slots afterwards.
TEST(item_collection, a_clone_leaves_out_expired_entries) {
    item_collection_value_source source;
    const auto kept = add(nullptr, "kept");
    {
        const auto gone = add(nullptr, "gone");
        source.collection()->entries() = {kept, gone};
    }
    const auto copy = source.clone();
    EXPECT_EQ(static_cast<item_collection_value_source&>(*copy).collection()->entries().size(), 1u);
    EXPECT_EQ(source.collection()->entries().size(), 2u);
}

// ---- external models --------------------------------------------------------------------

class external_models : public ::testing::Test {
protected:
    // Opening an output file does not create missing directories, so the subfolder must exist
    // before save() is called with a path inside it.
    void SetUp() override { std::filesystem::create_directories(folder / "models"); }

    void save(const std::string& name, const bytes& data) {
        // Binary mode matters, since text mode on Windows would expand newline bytes and corrupt
        // the data.
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }

    // Makes a small model file: item 1 is the root with one parameter, item 2 is "part" below it.
    // With refers_to set, a third item "again" below the root names another model, which is how
    // the tests build chains and cycles.
    static bytes model(const std::string& root_name, const std::string& refers_to = "") {
        bytes root_item = name_chunk(root_name) + chunk("PARN", name_chunk("model_param"));
        bytes body = chunk("ITEM", root_item) + chunk("ITEM", name_chunk("part") + chunk("PRNT", u32(1)));
        if (!refers_to.empty()) body = body + holder("again", refers_to, 1);
        return scene_file(body + chunk("ROOT", u32(1)));
    }

    static bytes text_source(const std::string& text) {
        bytes body(text.begin(), text.end());
        body.push_back(0);
        // Pads the body to an even length after the terminating zero. Six characters plus the zero
        // make 7, so one more byte gives 8; five characters plus the zero are already 6. Empty
        // text gives two zero bytes.
        if (text.size() % 2 == 0) body.push_back(0);
        return chunk("VSRC", chunk("COST", body));
    }

    // Makes an item that stands in for an external model: its "external_vyremodel" parameter holds
    // the path as constant text. The parent is an item number, counted from 1.
    static bytes holder(const std::string& name, const std::string& path, std::uint32_t parent) {
        return chunk("ITEM", name_chunk(name) + chunk("PRNT", u32(parent)) +
                                 chunk("PARN", name_chunk("external_vyremodel") + text_source(path)));
    }

    // Passes the scratch folder as the place where model paths are looked up, so nothing outside
    // it is needed.
    std::shared_ptr<scene> read_with_models(const bytes& data) {
        memory_input_stream stream(data);
        null_progress_report progress;
        return read_scene(stream, progress, true, from_utf8(folder.path().string()));
    }

    // Each test gets a fixture object of its own, and with it its own folder member.
    vyre::testing::scratch_dir folder;
};

TEST_F(external_models, a_model_is_read_once_and_adopted_by_each_holder) {
    save("models/x.vscs", model("x"));
    const bytes data = scene_file(chunk("ITEM", name_chunk("root")) + holder("h1", "vyre/models/x.vscs", 1) +
                                  holder("h2", "vyre/models/x.vscs", 1) + chunk("ROOT", u32(1)));
    const auto s = read_with_models(data);
    const auto h1 = s->root->find("root.h1");
    const auto h2 = s->root->find("root.h2");
    ASSERT_TRUE(h1 && h2);
    ASSERT_EQ(h1->children().size(), 1u);
    // The model's root does not appear as an extra level: its child hangs directly under the
    // holder, and its parameter becomes the holder's.
    EXPECT_EQ(h1->children()[0]->path(), "root.h1.part");
    EXPECT_EQ((*h1->parameters().begin())->name(), "model_param");
    // Compares node pointers, so two separate reads of the same file would fail here even with
    // equal content.
    EXPECT_EQ(*h1->parameters().begin(), *h2->parameters().begin()) << "the cached root was adopted";
}

class escaping_path : public external_models, public ::testing::WithParamInterface<std::string> {};

TEST_P(escaping_path, is_logged_and_the_read_completes) {
    // The file does exist in the folder, so "vyre\.\x.vscs" is not refused merely for naming a
    // missing file. The log check below looks for the word "rejected".
    save("x.vscs", model("x"));
    const bytes data = scene_file(chunk("ITEM", name_chunk("root")) + holder("h", GetParam(), 1) + chunk("ROOT", u32(1)));
    // Has to exist before the read, since it captures only what is logged during its lifetime.
    log_scope log;
    const auto s = read_with_models(data);
    EXPECT_TRUE(s->root->find("root.h")->children().empty());
    bool logged = false;
    for (const auto& r : log.capture->records) {
        logged |= r.category == &logging::error && r.text.find("rejected") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// Covers parent steps at the start and in the middle, rooted paths with a slash and with a drive
// letter, the empty path and a "." component. The generator gives the empty path a readable word,
// and case_name turns each text into a test name.
INSTANTIATE_TEST_SUITE_P(cases, escaping_path,
                         ::testing::Values("../x.vscs", "/abs/x.vscs", "C:\\x.vscs", "models/../../x.vscs",
                                           "", "vyre\\.\\x.vscs"),
    [](const auto& info) { return vyre::testing::case_name(info.index, info.param.empty() ? std::string("empty") : info.param); });

// Covers a file that names itself and two files that name each other. The read must finish, keep
// what it could load and log the refused references.
TEST_F(external_models, models_that_refer_to_each_other_end_without_recursion) {
    save("a.vscs", model("a", "vyre/a.vscs"));
    save("b.vscs", model("b", "c.vscs"));
    save("c.vscs", model("c", "b.vscs"));
    const bytes data = scene_file(chunk("ITEM", name_chunk("root")) + holder("ha", "a.vscs", 1) +
                                  holder("hb", "b.vscs", 1) + chunk("ROOT", u32(1)));
    log_scope log;
    const auto s = read_with_models(data);
    // The two children are "part" and "again"; the refused reference leaves its holder item in
    // place.
    EXPECT_EQ(s->root->find("root.ha")->children().size(), 2u);
    EXPECT_EQ(s->root->find("root.hb")->children().size(), 2u);
    // One refusal comes from a naming itself, the other from b being named again while c is read
    // on b's behalf.
    int refusals = 0;
    for (const auto& r : log.capture->records) {
        refusals += r.category == &logging::error && r.text.find("refers to a file that is being read") != std::string::npos;
    }
    EXPECT_EQ(refusals, 2);
}

// Pins down the joining rules: either slash separates components, a "vyre" component is dropped at
// the start or in the middle, a trailing slash on the folder is not doubled, and an empty folder
// leaves a relative path with no leading slash.
TEST(external_model_path, joins_the_components_under_the_folder) {
    EXPECT_EQ(external_model_path(L"/data", "vyre/models/x.vscs"), L"/data/models/x.vscs");
    EXPECT_EQ(external_model_path(L"/data/", "models\\vyre\\x.vscs"), L"/data/models/x.vscs");
    EXPECT_EQ(external_model_path(L"", "x.vscs"), L"x.vscs");
}

} // namespace
} // namespace vyre::scenestore::testing
