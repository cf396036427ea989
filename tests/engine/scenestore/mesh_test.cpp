// Meshes in memory, attribute maps and the MESH and IPCT chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/progress_report.h"
#include "engine/scenestore/attribute_map.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/vector_value_source.h"
#include "engine/scenestore/implicit_geometry.h"
#include "engine/scenestore/material_table.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scenestore_exception.h"
#include "tests/engine/scenestore/scene_bytes.h"

namespace vyre::scenestore::testing {
namespace {

using float2 = math::vector<float, 2>;
using float3 = math::vector<float, 3>;

// The expected encoding of the mesh built by one_quad. It is compared after writing and again
// after reading and rewriting, so a change to one_quad or to the order of the chunks has to be
// matched here.
const char* const golden_mesh =
    "4D 45 53 48 00 00 01 1E 50 4E 54 53 00 00 00 04 00 00 00 04 43 52 4E 53 00 00 00 10 00 00 00 00 "
    "00 00 00 01 00 00 00 02 00 00 00 03 50 4F 4C 53 00 00 00 04 00 00 00 04 50 47 52 50 00 00 00 18 "
    "50 4F 4C 53 00 00 00 04 00 00 00 01 4D 54 52 4C 00 00 00 04 00 00 00 00 50 4E 54 41 00 00 00 52 "
    "70 6F 73 69 74 69 6F 6E 00 00 46 4C 54 33 00 00 00 04 00 00 00 00 00 00 00 01 00 00 00 02 00 00 "
    "00 03 00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 "
    "00 00 3F 80 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 43 52 4E 41 00 00 00 60 75 76 77 3A 20 54 "
    "65 78 74 75 72 65 5F 50 72 6F 6A 65 63 74 69 6F 6E 00 46 4C 54 33 00 00 00 04 00 00 00 00 00 00 "
    "00 01 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 00 00 00 "
    "00 00 3F 80 00 00 3F 80 00 00 00 00 00 00 00 00 00 00 3F 80 00 00 00 00 00 00 53 44 46 52 00 00 "
    "00 04 00 00 00 00";

// Builds the mesh that golden_mesh encodes: four points, one polygon, a map keyed by point and a
// map keyed by corner. The maps use the addresses of mesh elements as keys, so they are only
// meaningful together with this mesh. Each map is sorted once its last value has been appended.
std::shared_ptr<mesh> one_quad() {
    auto m = std::make_shared<mesh>();
    std::vector<point*> points;
    for (int i = 0; i < 4; ++i) points.push_back(&m->add_point());
    polygon& quad = m->add_polygon(points);
    auto position = std::make_shared<attribute_map<point*, float3>>();
    const float3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) position->append(points[i], corners[i]);
    position->sort();
    m->point_attributes()["position"] = position;
    auto uvw = std::make_shared<attribute_map<corner*, float3>>();
    const float3 uv[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) uvw->append(quad.corners[i], uv[i]);
    uvw->sort();
    m->corner_attributes()["uvw: Texture_Projection"] = uvw;
    return m;
}

// The table turns materials into indices. It may be null, as for the golden quad, which has no
// material.
bytes written_geometry(const geometry& g, const material_table* table = nullptr) {
    writing out;
    out.context().materials = table;
    write_geometry(out.root(), g, out.context());
    return out.written();
}

std::shared_ptr<geometry> read_from(const bytes& data, material_table* table = nullptr,
                                    progress_report* progress = nullptr) {
    // Stands in when a test passes no table. It has to stay empty, since the material_index case
    // expects the text "max 0".
    static material_table empty;
    reading in(data);
    in.context().materials = table != nullptr ? table : &empty;
    in.context().progress = progress;
    return read_geometry(in.root(), in.context());
}

// Wraps a bare body in a MESH chunk, so tests can list just its sub-chunks. The cast is unchecked
// and relies on that chunk id yielding a mesh.
std::shared_ptr<mesh> read_mesh_bytes(const bytes& body, material_table* table = nullptr) {
    return std::static_pointer_cast<mesh>(read_from(chunk("MESH", body), table));
}

// Checks both directions on their own against the fixed bytes, then writes the mesh that was read.
// A writer and a reader that share the same mistake would pass a plain round trip, but not this.
TEST(mesh_chunk, golden_quad_is_written_and_read_back) {
    const auto m = one_quad();
    EXPECT_EQ(written_geometry(*m), hex(golden_mesh));
    const auto copy = std::dynamic_pointer_cast<mesh>(read_from(hex(golden_mesh)));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->points().size(), 4u);
    ASSERT_EQ(copy->polygons().size(), 1u);
    const polygon& quad = *copy->polygons()[0];
    ASSERT_EQ(quad.corners.size(), 4u);
    EXPECT_FALSE(quad.material);
    // Casting to a reference throws if the map was read back as another value type, so a wrong
    // type fails here and is not mistaken for a missing value.
    const auto& position = dynamic_cast<const attribute_map<point*, float3>&>(
        *copy->point_attributes().at("position"));
    // The position is reached through corner, point and map, which also proves that the corner
    // refers to the right point of the copy.
    EXPECT_EQ(position.value(quad.corners[2]->point), (float3{1, 0, 1}));
    const auto& uvw = dynamic_cast<const attribute_map<corner*, float3>&>(
        *copy->corner_attributes().at("uvw: Texture_Projection"));
    EXPECT_EQ(uvw.value(quad.corners[3]), (float3{0, 1, 0}));
    EXPECT_EQ(written_geometry(*copy), hex(golden_mesh));
}

// Three corners per polygon make both page limits fall at the same place, since 256 * 3 = 768.
// Polygon 255, counted from zero, is the last on page 0, and polygon 256 opens page 1 in both page
// sets.
TEST(mesh, pages_hold_256_polygons_and_768_corners) {
    mesh m;
    point& p = m.add_point();
    std::vector<polygon*> polygons;
    for (int i = 0; i < 257; ++i) polygons.push_back(&m.add_polygon({&p, &p, &p}));
    EXPECT_EQ(m.polygon_pages().page_of(polygons[255]), 0u);
    EXPECT_EQ(m.polygon_pages().page_of(polygons[256]), 1u);
    EXPECT_EQ(m.corner_pages().page_of(polygons[255]->corners[2]), 0u);  // corner 768
    EXPECT_EQ(m.corner_pages().page_of(polygons[256]->corners[0]), 1u);  // corner 769
}

// Corners, attribute maps and callers hold raw pointers to points, so adding points must not move
// those already there. Ten thousand more are enough to expose storage that relocates as it grows.
TEST(mesh, corners_keep_their_points_while_the_mesh_grows) {
    mesh m;
    std::vector<point*> first;
    for (int i = 0; i < 4; ++i) first.push_back(&m.add_point());
    polygon& quad = m.add_polygon(first);
    for (int i = 0; i < 10000; ++i) m.add_point();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(quad.corners[i]->point, first[i]);
    EXPECT_EQ(first[0], &m.points()[0]);
}

// Every polygon also has a corner on the other point, so the count of three shows that a point
// lists just its own corners.
TEST(mesh, a_shared_point_lists_its_corners_in_polygon_order) {
    mesh m;
    point& shared = m.add_point();
    point& other = m.add_point();
    std::vector<polygon*> polygons;
    for (int i = 0; i < 3; ++i) polygons.push_back(&m.add_polygon({&other, &shared}));
    ASSERT_EQ(shared.corners().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shared.corners()[i]->polygon, polygons[i]);
}

// The polygons use A, B, A, none, none, and the table ends as A = 1, B = 2, null = 3. Repeats must
// be skipped before adding, because adding a known material, null included, raises an error. The
// null entry is collected like a real one.
TEST(mesh, collect_materials_keeps_first_occurrence_and_the_empty_material) {
    mesh m;
    point& p = m.add_point();
    const auto a = std::make_shared<material>("A");
    const auto b = std::make_shared<material>("B");
    m.add_polygon({&p}).material = a;
    m.add_polygon({&p}).material = b;
    m.add_polygon({&p}).material = a;
    m.add_polygon({&p});
    m.add_polygon({&p});
    material_table table;
    m.collect_materials(table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at(1), a);
    EXPECT_EQ(table.at(2), b);
    EXPECT_EQ(table.at(3), nullptr);
}

TEST(mesh, clear_keeps_only_the_parameters) {
    const auto m = one_quad();
    // one_quad sets neither parameters nor name pairs, so both are added first; otherwise the
    // checks on them after clear would show nothing.
    m->parameters().insert(std::make_shared<parameter_node>("p"));
    m->name_pairs().emplace_back("a", "b");
    m->clear();
    EXPECT_TRUE(m->points().empty());
    EXPECT_TRUE(m->polygons().empty());
    EXPECT_TRUE(m->point_attributes().empty());
    EXPECT_TRUE(m->corner_attributes().empty());
    EXPECT_TRUE(m->name_pairs().empty());
    EXPECT_EQ(m->parameters().size(), 1u);
}

// Together with crns, pols and pgrp this builds a mesh body by hand, including bodies that the
// writer would not produce. PNTS carries just a count; the positions travel in an attribute map.
bytes pnts(std::uint32_t n) { return chunk("PNTS", u32(n)); }
// Each entry is the index of a point, and its place in the list is the number of the corner.
bytes crns(std::vector<std::uint32_t> points) {
    bytes body;
    for (auto p : points) body = body + u32(p);
    return chunk("CRNS", body);
}
// Each entry is the corner count of one polygon. The polygons take their corners from CRNS one
// after another, so pols({3, 2}) would use entries 0 to 2 and then 3 to 4.
bytes pols(std::vector<std::uint32_t> counts) {
    bytes body;
    for (auto c : counts) body = body + u32(c);
    return chunk("POLS", body);
}
// Inside PGRP the POLS chunk means something else: a single number saying how many polygons the
// group covers. The flag swaps the two parts to test that their order is free.
bytes pgrp(std::uint32_t count, std::uint32_t material_index, bool pols_first = true) {
    const bytes p = chunk("POLS", u32(count));
    const bytes m = chunk("MTRL", u32(material_index));
    return chunk("PGRP", pols_first ? p + m : m + p);
}

// The name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores. The error is a fragment of the expected message, not the whole.
struct bad_mesh {
    std::string name;
    bytes body;
    std::string error;
};

class bad_mesh_chunk : public ::testing::TestWithParam<bad_mesh> {};

// Searches for the fragment because the full message may carry more text around it. The second
// call runs only when the check fails, to print the message that was really raised.
TEST_P(bad_mesh_chunk, raises_the_named_error) {
    EXPECT_NE(scene_error<exceptions::contextual_exception>([&] { read_mesh_bytes(GetParam().body); })
                  .find(GetParam().error),
              std::string::npos)
        << scene_error<exceptions::contextual_exception>([&] { read_mesh_bytes(GetParam().body); });
}

// Each body breaks one rule. With four points the valid indices are 0 to 3, so 4 is refused; one
// polygon with a group of two fails at index 1. In the last case fourteen POLS chunks each reuse
// the same four corner entries and ask for 56 corners in total, so each chunk is valid alone and
// just the sum is refused.
INSTANTIATE_TEST_SUITE_P(
    cases, bad_mesh_chunk,
    ::testing::Values(
        bad_mesh{"pols_before_crns", pnts(4) + pols({4}), "Too few corners (need at least 4, 0 available)"},
        bad_mesh{"group_past_polygons", pnts(4) + crns({0, 1, 2, 3}) + pols({4}) + pgrp(2, 0),
                 "Invalid polygon index 1 (1 polygons available)"},
        bad_mesh{"point_index", pnts(4) + crns({0, 1, 2, 4}) + pols({4}),
                 "Invalid point index 4 (4 points available)"},
        bad_mesh{"huge_point_count", pnts(0xFFFFFFFF),
                 "Too many points for IFF chunk \"MESH\" (4294967295)"},
        bad_mesh{"material_index", pnts(1) + crns({0}) + pols({1}) + pgrp(1, 1),
                 "Invalid material index 1 (max 0)"},
        bad_mesh{"attribute_type", chunk("PNTA", hex("61 00") + hex("46 4C 54 35") + u32(0)),
                 "Unsupported attribute map type \"FLT5\""},
        bad_mesh{"attribute_index", pnts(2) + chunk("PNTA", hex("61 00") + hex("46 4C 54 31") + u32(1) + u32(2) + f32(1)),
                 "Invalid index 2 (2 available)"},
        bad_mesh{"attribute_count", chunk("PNTA", hex("61 00") + hex("46 4C 54 31") + u32(0xFFFFFFFF) + u32(0)),
                 "Attempted to read past end of IFF chunk \"PNTA\""},
        bad_mesh{"pols_repeated_past_the_body", pnts(1) + crns({0, 0, 0, 0}) + pols({4}) + pols({4}) + pols({4}) +
                                                     pols({4}) + pols({4}) + pols({4}) + pols({4}) + pols({4}) +
                                                     pols({4}) + pols({4}) + pols({4}) + pols({4}) + pols({4}) +
                                                     pols({4}),
                 "Too many corners for IFF chunk \"MESH\""}),
    [](const auto& info) { return info.param.name; });

// A polygon without corners takes nothing from CRNS, so a body with neither points nor corner
// entries is still valid.
TEST(mesh_chunk, zero_corner_polygons_need_no_corners) {
    EXPECT_EQ(read_mesh_bytes(pols({0, 0}))->polygons().size(), 2u);
}

// Corner entries are not used up across POLS chunks. The entries are 2, 1, 0; the first polygon
// takes all three and the second starts again at entry 0, so it refers to points 2 and 1.
TEST(mesh_chunk, a_second_pols_restarts_at_the_first_corner) {
    const auto m = read_mesh_bytes(pnts(3) + crns({2, 1, 0}) + pols({3}) + pols({2}));
    ASSERT_EQ(m->polygons().size(), 2u);
    EXPECT_EQ(m->polygons()[1]->corners[0]->point, &m->points()[2]);
    EXPECT_EQ(m->polygons()[1]->corners[1]->point, &m->points()[1]);
}

// The body has ten bytes: two entries of four bytes and two left over. The remainder is dropped
// without an error, so two corners are available, and a polygon that needs three is refused with
// that same number.
TEST(mesh_chunk, crns_ignores_a_partial_entry) {
    const auto m = read_mesh_bytes(pnts(1) + chunk("CRNS", u32(0) + u32(0) + hex("00 00")) + pols({2}));
    EXPECT_EQ(m->corner_count(), 2u);
    EXPECT_NE(scene_error<exceptions::any_error>([&] {
                  read_mesh_bytes(pnts(1) + chunk("CRNS", u32(0) + u32(0) + hex("00 00")) + pols({3}));
              }).find("need at least 3, 2 available"),
              std::string::npos);
}

// POLS creates two polygons but the group covers one, so the first gets material 1 and the second
// stays without. The second polygon has no corners, which lets one CRNS entry serve both.
TEST(mesh_chunk, group_body_order_does_not_matter) {
    material_table table;
    const auto a = std::make_shared<material>("A");
    table.add(a);
    for (bool pols_first : {true, false}) {
        const auto m = read_mesh_bytes(pnts(1) + crns({0}) + pols({1, 0}) + pgrp(1, 1, pols_first), &table);
        EXPECT_EQ(m->polygons()[0]->material, a);
        EXPECT_FALSE(m->polygons()[1]->material);
    }
}

// The maps differ only in their value, 1 and 2, so the value found tells which one was kept.
TEST(mesh_chunk, the_first_of_two_maps_of_one_name_stays) {
    const bytes map1 = chunk("PNTA", hex("61 00") + hex("46 4C 54 31") + u32(1) + u32(0) + f32(1));
    const bytes map2 = chunk("PNTA", hex("61 00") + hex("46 4C 54 31") + u32(1) + u32(0) + f32(2));
    const auto m = read_mesh_bytes(pnts(1) + map1 + map2);
    const auto& map = dynamic_cast<const attribute_map<point*, float>&>(*m->point_attributes().at("a"));
    EXPECT_EQ(map.value(&m->points()[0]), 1.0f);
}

// Adds up the step sizes, so one step of 2 counts like two steps of 1.
class counting_progress : public null_progress_report {
public:
    void step(int count) override { steps += count; }
    int steps = 0;
};

TEST(mesh_chunk, progress_steps_once_per_sub_chunk) {
    counting_progress progress;
    read_from(hex(golden_mesh), nullptr, &progress);
    // The number belongs to golden_mesh and changes if a sub-chunk is added there.
    EXPECT_EQ(progress.steps, 7);
}

// Writing may reorder polygons: A, B, A comes back as A, A, B, because each group covers a
// consecutive run. Points keep their order, so the second polygon read refers to point 2 and the
// third to point 1. Code must not rely on a polygon keeping its index through a save.
TEST(mesh_chunk, polygons_come_back_grouped_by_material_index) {
    mesh m;
    std::vector<point*> points;
    for (int i = 0; i < 3; ++i) points.push_back(&m.add_point());
    const auto a = std::make_shared<material>("A");
    const auto b = std::make_shared<material>("B");
    m.add_polygon({points[0]}).material = a;
    m.add_polygon({points[1]}).material = b;
    m.add_polygon({points[2]}).material = a;
    material_table table;
    table.add(a);
    table.add(b);
    const auto copy = std::static_pointer_cast<mesh>(read_from(written_geometry(m, &table), &table));
    ASSERT_EQ(copy->polygons().size(), 3u);
    EXPECT_EQ(copy->polygons()[0]->material, a);
    EXPECT_EQ(copy->polygons()[1]->material, a);
    EXPECT_EQ(copy->polygons()[2]->material, b);
    EXPECT_EQ(copy->polygons()[1]->corners[0]->point, &copy->points()[2]);
    EXPECT_EQ(copy->polygons()[2]->corners[0]->point, &copy->points()[1]);
}

// Two numberings meet here. The shared table gives A index 1 for the file, while the geometry's
// own list numbers its slots 1 and 2. Null is written as index 0 and read back as an entry of that
// list.
TEST(implicit_geometry, round_trip_and_duplicate_empty_material) {
    material_table table;
    const auto a = std::make_shared<material>("A");
    table.add(a);
    implicit_geometry g;
    g.set_type("sphere");
    g.materials().add(a);
    g.materials().add(nullptr);
    g.parameters().insert(std::make_shared<parameter_node>("radius"));
    const auto copy = std::static_pointer_cast<implicit_geometry>(read_from(written_geometry(g, &table), &table));
    EXPECT_EQ(copy->type(), "sphere");
    ASSERT_EQ(copy->materials().size(), 2u);
    EXPECT_EQ(copy->materials().at(1), a);
    EXPECT_EQ(copy->materials().at(2), nullptr);
    EXPECT_EQ((*copy->parameters().begin())->name(), "radius");
    // Two MTRL chunks with index 0 add null twice, and the list refuses the second as a duplicate.
    const bytes twice = chunk("IPCT", chunk("MTRL", u32(0)) + chunk("MTRL", u32(0)));
    EXPECT_NE(scene_error<exceptions::any_error>([&] { read_from(twice, &table); })
                  .find("Material \"\" already has index 1"),
              std::string::npos);
}

// ---- attribute maps ---------------------------------------------------------------------

TEST(attribute_map, same_value_compares_components_without_ordering_nan) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    point p[4];
    attribute_map<point*, float> scalar;
    scalar.append(&p[0], 1.0f);
    scalar.append(&p[1], nan);
    scalar.append(&p[2], nan);
    scalar.append(&p[3], 5.0f);
    scalar.sort();
    // These points have no entry in the map. A missing value differs from a present one, yet two
    // missing values are the same.
    point absent[2];
    EXPECT_FALSE(scalar.same_value(&p[0], &absent[0]));
    EXPECT_TRUE(scalar.same_value(&absent[0], &absent[1]));
    EXPECT_TRUE(scalar.same_value(&p[1], &p[2]));
    EXPECT_TRUE(scalar.same_value(&p[1], &p[3]));
    EXPECT_FALSE(scalar.same_value(&p[0], &p[3]));
    attribute_map<point*, float2> pairs;
    pairs.append(&p[0], {1, nan});
    pairs.append(&p[1], {1, 7});
    pairs.append(&p[2], {1, 2});
    pairs.append(&p[3], {1, 3});
    pairs.sort();
    EXPECT_TRUE(pairs.same_value(&p[0], &p[1]));
    EXPECT_FALSE(pairs.same_value(&p[2], &p[3]));
}

// A count of zero is a complete body. The map must still be marked as sorted, and a lookup gives
// no value instead of failing.
TEST(attribute_map, empty_body_gives_an_empty_sorted_map) {
    reading in(chunk("BODY", u32(0)));
    iff_chunk_reader body = in.root().open();
    attribute_map<point*, float> map;
    point p[2];
    map.read(body, {&p[0], &p[1]});
    EXPECT_TRUE(map.is_sorted());
    EXPECT_FALSE(map.value(&p[0]));
    EXPECT_TRUE(map.same_value(&p[0], &p[1]));
}

TEST(attribute_map, descending_numbers_are_found_after_reading) {
    // The body is the count, then all the element numbers, then all the values in the same order,
    // here both running from 4 down to 0. The loop condition decrements after comparing, so the
    // unsigned counter stops cleanly at zero.
    bytes body = u32(5);
    for (std::uint32_t n = 5; n-- > 0;) body = body + u32(n);
    for (std::uint32_t n = 5; n-- > 0;) body = body + f32(float(n));
    reading in(chunk("BODY", body));
    iff_chunk_reader chunk_reader = in.root().open();
    mesh m;
    std::vector<point*> points;
    for (int i = 0; i < 5; ++i) points.push_back(&m.add_point());
    attribute_map<point*, float> map;
    map.read(chunk_reader, points);
    // Element numbers may arrive in any order, so reading has to leave the map ready for lookup. A
    // search that trusted the order in the file would miss entries here.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(map.value(points[i]), float(i));
}

// Declared without a body: only the three specialisations below exist, so using another element
// type fails at link time.
template <typename E>
std::vector<E> elements_of(mesh& m);
template <>
std::vector<point*> elements_of(mesh& m) {
    std::vector<point*> result;
    for (point& p : m.points()) result.push_back(&p);
    return result;
}
template <>
std::vector<corner*> elements_of(mesh& m) {
    // Corners are listed polygon by polygon, and this order defines the numbers used for writing
    // and reading in the round trip.
    std::vector<corner*> result;
    for (polygon* p : m.polygons()) result.insert(result.end(), p->corners.begin(), p->corners.end());
    return result;
}
template <>
std::vector<polygon*> elements_of(mesh& m) {
    return m.polygons();
}

// Writes a map of one element and value type, reads it through the factory for the given id and
// compares the value of each element. The same element list supplies the numbers for writing and
// the targets for reading, so both sides agree on which element a number means.
template <typename E, typename T>
void check_map_round_trip(std::shared_ptr<attribute_map_base<E>> (*create)(std::uint32_t), const char* id) {
    mesh m;
    std::vector<point*> points;
    for (int i = 0; i < 3; ++i) points.push_back(&m.add_point());
    m.add_polygon(points);
    // The second polygon makes point 0 shared, so the mesh has three points, four corners and two
    // polygons, and a mix-up between the element kinds changes the count.
    m.add_polygon({points[0]});
    const std::vector<E> elements = elements_of<E>(m);
    attribute_map<E, T> map;
    std::unordered_map<E, std::uint32_t> numbers;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        T value{};
        // Every component gets its own value: for i = 2 and k = 1 it is 21. Swapped elements or
        // swapped components therefore show up as a difference.
        for (std::size_t k = 0; k < attribute_map<E, T>::floats; ++k) detail::component(value, k) = float(i * 10 + k);
        // Values are appended from the last element to the first, so the sort that follows has
        // real work to do.
        map.append(elements[elements.size() - 1 - i], value);
        numbers[elements[i]] = static_cast<std::uint32_t>(i);
    }
    map.sort();
    EXPECT_EQ(chunk_id_to_string(attribute_map_type_id(map)), id);
    writing out;
    iff_chunk_writer body = out.root().begin(chunk_id("BODY"));
    map.write(body, numbers);
    // The chunk must be ended before the bytes are taken.
    body.end_chunk();
    reading in(out.written());
    iff_chunk_reader chunk_reader = in.root().open();
    const auto copy = create(chunk_id_for(id));
    copy->read(chunk_reader, elements);
    // The cast proves that the id led the factory to exactly this element and value type.
    const auto& typed = dynamic_cast<const attribute_map<E, T>&>(*copy);
    for (E element : elements) EXPECT_EQ(typed.value(element), map.value(element));
}

// Three element kinds times four value widths give the twelve combinations.
TEST(attribute_map, all_twelve_classes_round_trip) {
    check_map_round_trip<point*, float>(create_point_attribute_map, "FLT1");
    check_map_round_trip<point*, float2>(create_point_attribute_map, "FLT2");
    check_map_round_trip<point*, float3>(create_point_attribute_map, "FLT3");
    check_map_round_trip<point*, math::vector<float, 4>>(create_point_attribute_map, "FLT4");
    check_map_round_trip<corner*, float>(create_corner_attribute_map, "FLT1");
    check_map_round_trip<corner*, float2>(create_corner_attribute_map, "FLT2");
    check_map_round_trip<corner*, float3>(create_corner_attribute_map, "FLT3");
    check_map_round_trip<corner*, math::vector<float, 4>>(create_corner_attribute_map, "FLT4");
    check_map_round_trip<polygon*, float>(create_polygon_attribute_map, "FLT1");
    check_map_round_trip<polygon*, float2>(create_polygon_attribute_map, "FLT2");
    check_map_round_trip<polygon*, float3>(create_polygon_attribute_map, "FLT3");
    check_map_round_trip<polygon*, math::vector<float, 4>>(create_polygon_attribute_map, "FLT4");
}

// The count claims 4294967295 entries while eight bytes follow it. The expected error is about the
// end of the chunk, so the count has to be checked against the remaining bytes before memory is
// reserved. With a four-float value and a four-byte number per entry, the size needed does not fit
// in 32 bits.
TEST(attribute_map, a_huge_count_in_a_small_body_is_refused_before_allocating) {
    reading in(chunk("BODY", u32(0xFFFFFFFF) + u32(0) + u32(0)));
    iff_chunk_reader body = in.root().open();
    attribute_map<point*, math::vector<float, 4>> map;
    EXPECT_EQ(scene_error<exceptions::any_error>([&] { map.read(body, {}); }),
              "Attempted to read past end of IFF chunk \"BODY\"");
}

} // namespace
} // namespace vyre::scenestore::testing

namespace vyre::scenestore::testing {
namespace {

TEST(mesh, simplify_parameters_simplifies_the_materials_in_use) {
    mesh m;
    point& p = m.add_point();
    const auto used = std::make_shared<material>("used");
    used->parameters().insert(std::make_shared<parameter_node>("v", std::make_shared<vector_value_source<float, 2>>()));
    m.add_polygon({&p}).material = used;
    // This polygon has no material, so simplification must pass over null.
    m.add_polygon({&p});
    m.simplify_parameters();
    // The vector source must have been replaced in the material itself, which is reached here
    // through the pointer the test kept.
    EXPECT_TRUE((std::dynamic_pointer_cast<constant_value_source<math::vector<float, 2>>>(
        (*used->parameters().begin())->source())));
}

} // namespace
} // namespace vyre::scenestore::testing
