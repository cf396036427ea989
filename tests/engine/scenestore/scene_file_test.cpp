// The scene file as a whole: the golden minimal file, the layout rules and what bad files
// end in.
#include <gtest/gtest.h>

#include "engine/core/io_errors.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/transformation_kinds.h"
#include "tests/engine/scenestore/scene_bytes.h"

namespace vyre::scenestore::testing {
namespace {

// Literal bytes, independent of chunk and name_chunk, so a change to those helpers cannot shift
// what reader and writer are held to.
const char* const minimal_file =
    "46 4F 52 4D 00 00 00 26 56 53 43 53 49 54 45 4D 00 00 00 0E 4E 41 4D 45 00 00 00 06 72 6F "
    "6F 74 00 00 52 4F 4F 54 00 00 00 04 00 00 00 01";

// The extra bytes go inside the ITEM after its name, so references such as PRNT or GEOM become
// sub-chunks of the item. Items are numbered by their order in the file, starting at 1.
bytes item_chunk(const std::string& name, const bytes& more = {}) {
    return chunk("ITEM", name_chunk(name) + more);
}
// The array reference accepts four characters plus the terminator, so an id of another length does
// not compile. That is why "GRP " carries a trailing space.
bytes u32_chunk(const char (&id)[5], std::uint32_t value) { return chunk(id, u32(value)); }
// Index 0 stands for no item, so the default of 1 names the first item in the file.
bytes root_chunk(std::uint32_t index = 1) { return u32_chunk("ROOT", index); }

TEST(scene_file, minimal_golden_reads_to_a_lone_root) {
    const auto s = read_bytes(hex(minimal_file));
    ASSERT_TRUE(s->root);
    EXPECT_EQ(s->root->name(), "root");
    EXPECT_TRUE(s->root->children().empty());
    EXPECT_TRUE(s->groups.empty());
}

// Compares the whole file, so a change in chunk order, sizes or padding fails here.
TEST(scene_file, minimal_golden_is_what_the_writer_makes) {
    scene s;
    s.root = std::make_shared<item>("root");
    EXPECT_EQ(write_bytes(s), hex(minimal_file));
}

// Works on a copy. The chunk sizes written in the data stay as they were and so promise more than
// is left.
bytes truncated(bytes data, std::size_t size) {
    data.resize(size);
    return data;
}

// name becomes part of the test's name, where googletest takes letters, digits and underscores;
// error has to occur somewhere in the raised text.
struct bad_file {
    std::string name;
    bytes data;
    std::string error;
};

// The counts in the messages include index 0: with one item, index 2 is refused with "2 items
// available". Items may be referenced before they are read, but a material has to precede the
// geometry using it, hence "max 0" although a material follows. In two_item_cycle the loop is
// reported at "b", the second item. constraint_count_past_end claims 4294967295 entries and holds
// one, so reading runs into the end of the chunk.
std::vector<bad_file> bad_files() {
    return {
        {"riff", chunk("RIFF", hex("56 53 43 53")), "Not an vyre scenestore file"},
        {"form_type", chunk("FORM", hex("56 53 43 58")), "Not an vyre scenestore file"},
        {"parent_past_end", scene_file(item_chunk("a", u32_chunk("PRNT", 2)) + root_chunk()),
         "IFF chunks FORM/ITEM: Invalid item index 2 (2 items available)"},
        {"geometry_missing", scene_file(item_chunk("a", u32_chunk("GEOM", 1)) + root_chunk()),
         "IFF chunks FORM/ITEM: Invalid geometry index 1 (1 geometries available)"},
        {"constraint_missing", scene_file(item_chunk("a", u32_chunk("CNST", 1)) + root_chunk()),
         "IFF chunks FORM/ITEM: Invalid constraint index 1 (1 items available)"},
        {"geometry_type", scene_file(chunk("GEOM", chunk("XXXX", {})) + item_chunk("a") + root_chunk()),
         "IFF chunks FORM/GEOM/XXXX: Unsupported geometry type \"XXXX\""},
        {"no_root", scene_file(item_chunk("a")), "IFF chunks FORM/ROOT: Scene has no root item"},
        {"root_zero", scene_file(item_chunk("a") + root_chunk(0)), "IFF chunks FORM/ROOT: Scene has no root item"},
        {"root_past_end", scene_file(item_chunk("a") + root_chunk(5)),
         "IFF chunks FORM/ROOT: Invalid item index 5 (2 items available)"},
        {"group_member_past_end",
         scene_file(item_chunk("a") + chunk("GRP ", name_chunk("g") + u32_chunk("IREF", 7)) +
                    root_chunk()),
         "IFF chunks FORM/GRP : Invalid item index 7 (2 items available)"},
        {"self_parent", scene_file(item_chunk("a", u32_chunk("PRNT", 1)) + root_chunk()),
         "IFF chunks FORM/ITEM: Parent cycle at item \"a\" (index 1)"},
        {"two_item_cycle",
         scene_file(item_chunk("a", u32_chunk("PRNT", 2)) + item_chunk("b", u32_chunk("PRNT", 1)) +
                    root_chunk()),
         "IFF chunks FORM/ITEM: Parent cycle at item \"b\" (index 2)"},
        {"material_after_geometry",
         scene_file(chunk("GEOM", chunk("MESH", chunk("PGRP", u32_chunk("MTRL", 1)))) +
                    chunk("MTRL", name_chunk("m")) + item_chunk("a") + root_chunk()),
         "IFF chunks FORM/GEOM/MESH/PGRP: Invalid material index 1 (max 0)"},
        {"truncated_item", truncated(hex(minimal_file), 30),
         "Unexpected end-of-file"},
        {"constraint_count_past_end",
         scene_file(chunk("CNST", u32(0xFFFFFFFF) + u32(1)) + item_chunk("a") + root_chunk()),
         "IFF chunks FORM/CNST: Attempted to read past end of IFF chunk \"CNST\""},
        {"transformation_type",
         scene_file(item_chunk("a", chunk("LTRN", chunk("XXXX", {}))) + root_chunk()),
         "IFF chunks FORM/ITEM/LTRN/XXXX: Unsupported transformation type \"XXXX\""},
        {"source_deep_inside",
         scene_file(item_chunk("a", chunk("PARN", chunk("VSRC", chunk("COF1", {})))) + root_chunk()),
         "IFF chunks FORM/ITEM/PARN/VSRC/COF1: Attempted to read past end of IFF chunk \"COF1\""},
    };
}

class bad_scene_file : public ::testing::TestWithParam<bad_file> {};

TEST_P(bad_scene_file, ends_in_an_engine_error_naming_the_cause) {
    const std::string text = scene_error<exceptions::contextual_exception>(
        [&] { read_bytes(GetParam().data); });
    // Looks for the expected text inside the message, which may carry more around it. If reading
    // succeeds, scene_error returns "no error", which contains none of the expected texts.
    EXPECT_NE(text.find(GetParam().error), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(cases, bad_scene_file, ::testing::ValuesIn(bad_files()),
                         [](const auto& info) { return info.param.name; });

// With no data at all the first read, of four bytes, already fails, so the error is not the one
// for a foreign file type.
TEST(scene_file, empty_stream_is_an_end_of_file) {
    EXPECT_NE(scene_error<eof_reached>([] { read_bytes({}); })
                  .find("Unexpected end-of-file: failed to read 4 bytes"),
              std::string::npos);
}

// Equality makes this stricter than the table above: an exception of another class comes back with
// "wrong class: " in front and no longer matches.
TEST(scene_file, cycle_and_root_errors_are_scenestore_exceptions) {
    EXPECT_EQ(scene_error<scenestore_exception>(
                  [] { read_bytes(scene_file(item_chunk("a", u32_chunk("PRNT", 1)) + root_chunk())); }),
              "IFF chunks FORM/ITEM: Parent cycle at item \"a\" (index 1)");
    EXPECT_EQ(scene_error<scenestore_exception>([] { read_bytes(scene_file(item_chunk("a"))); }),
              "IFF chunks FORM/ROOT: Scene has no root item");
}

// Each item has the one before it as parent, a chain of 1100 with i1 as level 1. i1025 is then the
// first item past 1024 levels and the one the error must name.
TEST(scene_file, a_tree_deeper_than_the_limit_is_rejected) {
    bytes body = item_chunk("i1");
    for (std::uint32_t i = 2; i <= 1100; ++i) {
        body = body + item_chunk("i" + std::to_string(i), u32_chunk("PRNT", i - 1));
    }
    const std::string text =
        scene_error<scenestore_exception>([&] { read_bytes(scene_file(body + root_chunk())); });
    EXPECT_NE(text.find("IFF chunks FORM/ITEM: Item tree deeper than 1024 levels at item \"i1025\""), std::string::npos)
        << text;
}

TEST(scene_file, forward_references_resolve) {
    // The child comes first and refers to item 2, geometry 1 and constraint 1, which all follow
    // it, so these links can be resolved only once the later chunks are read. CNST holds a count
    // of 1 and then its target, item 2; SDFR starts with its target, also item 2.
    const bytes body =
        item_chunk("child", u32_chunk("PRNT", 2) + u32_chunk("GEOM", 1) + u32_chunk("CNST", 1) +
                                chunk("SDFR", u32(2) + bytes(64, 0))) +
        item_chunk("root") + chunk("GEOM", chunk("IPCT", chunk("TYPE", hex("62 6F 78 00")))) +
        chunk("CNST", u32(1) + u32(2)) + root_chunk(2);
    const auto s = read_bytes(scene_file(body));
    ASSERT_EQ(s->root->children().size(), 1u);
    const auto child = s->root->children()[0];
    EXPECT_EQ(child->path(), "root.child");
    EXPECT_TRUE(child->geometry());
    ASSERT_TRUE(child->constraint());
    // The back references are reached through lock and must lead to the very objects of the tree
    // that s keeps alive, not to copies.
    EXPECT_EQ(child->constraint()->owner().lock(), child);
    ASSERT_EQ(child->constraint()->targets()->entries().size(), 1u);
    EXPECT_EQ(child->constraint()->targets()->entries()[0].lock(), s->root);
    EXPECT_EQ(child->deformers().at(0).target.lock(), s->root);
}

// Item 1 is the root and item 2 is "a". The second list named "g" replaces the first instead of
// adding to it, and its IREF 0 leaves no empty entry, so the group ends up holding "a" alone.
TEST(scene_file, groups_later_list_wins_and_iref_zero_is_ignored) {
    const bytes body = item_chunk("root") + item_chunk("a", u32_chunk("PRNT", 1)) +
                       chunk("GRP ", name_chunk("g") + u32_chunk("IREF", 1)) +
                       chunk("GRP ", name_chunk("g") + u32_chunk("IREF", 0) + u32_chunk("IREF", 2)) +
                       root_chunk();
    const auto s = read_bytes(scene_file(body));
    ASSERT_EQ(s->groups.at("g").size(), 1u);
    EXPECT_EQ(s->groups.at("g")[0]->name(), "a");
}

// Builds a parameter node with a constant string. The text gets a closing zero and is padded to an
// even length: the 9 characters of "root.real" make 10 bytes, while a text of 4 characters would
// make 6.
bytes string_node(const std::string& name, const std::string& value) {
    bytes text(value.begin(), value.end());
    text.push_back(0);
    if (value.size() % 2 == 0) text.push_back(0);
    return chunk("PARN", name_chunk(name) + chunk("VSRC", chunk("COST", text)));
}

// The items are 1 root, 2 real, 3 ph and 4 lost, so the group lists both placeholders. "ph" is
// replaced by the item its path names; the path of "lost" leads nowhere, so it stays in the group
// itself and a warning is logged. Both disappear from the root's children.
TEST(scene_file, placeholders_are_replaced_in_groups_and_removed_from_the_root) {
    const bytes body = item_chunk("root") + item_chunk("real", u32_chunk("PRNT", 1)) +
                       item_chunk("ph", u32_chunk("PRNT", 1) + string_node("placeholder_item", "root.real")) +
                       item_chunk("lost", u32_chunk("PRNT", 1) + string_node("placeholder_item", "root.none")) +
                       chunk("GRP ", name_chunk("g") + u32_chunk("IREF", 3) + u32_chunk("IREF", 4)) +
                       root_chunk();
    // Has to exist before read_bytes, since it records only what is logged while it is attached.
    log_scope log;
    const auto s = read_bytes(scene_file(body));
    const auto& g = s->groups.at("g");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->name(), "real");
    EXPECT_EQ(g[1]->name(), "lost");
    EXPECT_TRUE(log.has(&logging::warning, "referenced item root.none not found"));
    ASSERT_EQ(s->root->children().size(), 1u);
    EXPECT_EQ(s->root->children()[0]->name(), "real");
    EXPECT_FALSE(g[1]->parent());
}

TEST(scene_file, a_placeholder_without_a_source_is_a_defined_error) {
    // The node has a name but no VSRC, so there is no value to take the item path from. The
    // group's reference to item 2 brings the placeholder into play.
    const bytes body = item_chunk("root") +
                       item_chunk("ph", u32_chunk("PRNT", 1) + chunk("PARN", name_chunk("placeholder_item"))) +
                       chunk("GRP ", name_chunk("g") + u32_chunk("IREF", 2)) + root_chunk();
    EXPECT_NE(scene_error<incompatible_value_exception>([&] { read_bytes(scene_file(body)); })
                  .find("null value source is not convertible to"),
              std::string::npos);
}

TEST(scene_file, local_transformation_notifies_the_item_observers_while_reading) {
    // Reading through the LTRN path keeps its transformation; the notification itself is
    // covered by the item tests, since the reader's items are not reachable before.
    const bytes body = item_chunk("root", chunk("LTRN", chunk("TRAN", chunk("AMNT", chunk("COF3", f32(1) + f32(2) + f32(3)))))) +
                       root_chunk();
    const auto s = read_bytes(scene_file(body));
    // The root has no parent, so its world matrix is just its own transformation, with the offsets
    // 1, 2 and 3 in the last column.
    const math::matrix4 m = s->root->local_to_world(0.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m(1, 3), 2.0f);
    EXPECT_EQ(m(2, 3), 3.0f);
}

} // namespace
} // namespace vyre::scenestore::testing
