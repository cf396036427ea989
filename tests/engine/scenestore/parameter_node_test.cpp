// Parameter nodes and collections: names, duplicates, notification and the PARN chunk.
#include <gtest/gtest.h>

#include "engine/core/observer.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/vector_value_source.h"
#include "tests/engine/scenestore/scene_bytes.h"

namespace vyre::scenestore::testing {
namespace {

using source_ptr = std::shared_ptr<animatable_value_source_base>;

// The encoding of a named node with one child that has a stepped bool source. The same tree is
// built by hand in the first test, so both have to change together.
const char* const golden_parn =
    "50 41 52 4E 00 00 00 68 4E 41 4D 45 00 00 00 16 76 79 72 65 5F 69 74 65 6D 5F 70 72 6F 70 65 "
    "72 74 69 65 73 00 00 50 41 52 4E 00 00 00 42 4E 41 4D 45 00 00 00 0C 69 73 5F 76 69 73 69 62 "
    "6C 65 00 00 56 53 52 43 00 00 00 26 4E 53 42 31 00 00 00 1E 45 58 50 4D 00 00 00 04 00 00 00 "
    "00 53 41 4D 50 00 00 00 0A 00 00 00 00 00 40 20 00 00 01";

// Opens the first chunk and lets a fresh node read its contents. The chunk id is not compared
// here, so callers must pass a PARN chunk.
std::shared_ptr<parameter_node> read_node(const bytes& data) {
    reading in(data);
    iff_chunk_reader parn = in.root().open();
    auto node = std::make_shared<parameter_node>();
    node->read(parn, in.context());
    return node;
}

bytes write_node(const parameter_node& node) {
    writing out;
    iff_chunk_writer parn = out.root().begin(chunk_id("PARN"));
    node.write(parn, out.context());
    // Ending the chunk comes before taking the bytes, as in every writer helper of these tests.
    parn.end_chunk();
    return out.written();
}

TEST(parameter_node, golden_parn_reads_to_the_tree_and_writes_the_same_bytes) {
    const auto node = read_node(hex(golden_parn));
    EXPECT_EQ(node->name(), "vyre_item_properties");
    EXPECT_FALSE(node->source());
    ASSERT_EQ(node->children().size(), 1u);
    const auto& visible = *node->children().begin();
    EXPECT_EQ(visible->name(), "is_visible");
    // A child's owner is the parent's collection, not the parent node.
    EXPECT_EQ(visible->owner(), &node->children());
    const auto steps = std::dynamic_pointer_cast<non_uniform_sample_sequence_value_source<bool>>(
        visible->source());
    ASSERT_TRUE(steps);
    // The samples are false at 0 and true at 2.5. At 1.0 the earlier sample still holds, and at
    // exactly 2.5 the new one applies, so values step and do not blend.
    EXPECT_FALSE(steps->value_at(1.0f));
    EXPECT_TRUE(steps->value_at(2.5f));

    parameter_node built("vyre_item_properties");
    auto sequence = std::make_shared<non_uniform_sample_sequence_value_source<bool>>();
    sequence->set_samples({{0.0f, false}, {2.5f, true}});
    built.children().insert(std::make_shared<parameter_node>("is_visible", sequence));
    EXPECT_EQ(write_node(built), hex(golden_parn));
}

// A terminating zero is part of the name body, and a second zero follows only if the length is
// odd. "ab" takes 3 bytes and is padded to 4, while "abc" takes exactly 4.
TEST(parameter_node, name_body_is_padded_to_even_length) {
    EXPECT_EQ(write_node(parameter_node("ab")), chunk("PARN", chunk("NAME", hex("61 62 00 00"))));
    EXPECT_EQ(write_node(parameter_node("abc")), chunk("PARN", chunk("NAME", hex("61 62 63 00"))));
}

// The two children share a name but carry 1 and 2, so the value shows that the first was kept. A
// duplicate in a file costs a warning and does not stop the load.
TEST(parameter_node, duplicate_child_is_dropped_with_the_warning) {
    const bytes child_a1 = chunk("PARN", name_chunk("a") + chunk("VSRC", chunk("COI1", u32(1))));
    const bytes child_a2 = chunk("PARN", name_chunk("a") + chunk("VSRC", chunk("COI1", u32(2))));
    log_scope log;
    const auto node = read_node(chunk("PARN", name_chunk("n") + child_a1 + child_a2));
    ASSERT_EQ(node->children().size(), 1u);
    const auto first = std::dynamic_pointer_cast<constant_value_source<int>>(
        (*node->children().begin())->source());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value(), 1);
    EXPECT_TRUE(log.has(&logging::warning,
                        "Ignored duplicate parameter \"a\" in scenestore::parameter_collection::insert()"));
}

// The name is already taken when the second child arrives, yet its source is still parsed, so an
// unsupported type inside a child that would be dropped raises all the same.
TEST(parameter_node, a_duplicate_child_is_still_read_whole) {
    const bytes bad = chunk("PARN", name_chunk("a") + chunk("VSRC", chunk("XXXX", {})));
    EXPECT_NE(scene_error<exceptions::any_error>([&] {
                  read_node(chunk("PARN", chunk("PARN", name_chunk("a")) + bad));
              }).find("Unsupported animatable value source type \"XXXX\""),
              std::string::npos);
}

// A node without a NAME chunk is not refused. Its name is empty, and the empty name must be unique
// within a collection like any other.
TEST(parameter_node, nameless_nodes_get_the_empty_name_and_a_second_is_a_duplicate) {
    const auto node = read_node(chunk("PARN", chunk("PARN", {}) + chunk("PARN", {})));
    ASSERT_EQ(node->children().size(), 1u);
    EXPECT_EQ((*node->children().begin())->name(), "");
}

// Repeated chunks inside one node replace earlier ones, unlike repeated children, where the first
// stays. Name and source are replaced independently: x and 1 give way to y and 2.
TEST(parameter_node, last_name_and_last_source_win_while_reading) {
    const auto node = read_node(chunk("PARN", name_chunk("x") + chunk("VSRC", chunk("COI1", u32(1))) +
                                                  name_chunk("y") + chunk("VSRC", chunk("COI1", u32(2)))));
    EXPECT_EQ(node->name(), "y");
    EXPECT_EQ(std::dynamic_pointer_cast<constant_value_source<int>>(node->source())->value(), 2);
}

// An empty error means the rename must succeed; otherwise the field holds the full message.
struct rename_case {
    std::string name;
    bool in_collection;
    std::string new_name;
    std::string error;
};

class rename : public ::testing::TestWithParam<rename_case> {};

// A refused rename must leave the node as it was, so the old name is checked after each error.
// When nothing is thrown, scene_error returns the text "no error".
TEST_P(rename, follows_the_collection_rules) {
    parameter_collection collection;
    auto node = std::make_shared<parameter_node>("x");
    if (GetParam().in_collection) {
        collection.insert(node);
        collection.insert(std::make_shared<parameter_node>("other"));
    }
    const std::string error =
        scene_error<exceptions::any_error>([&] { node->set_name(GetParam().new_name); });
    if (GetParam().error.empty()) {
        EXPECT_EQ(error, "no error");
        EXPECT_EQ(node->name(), GetParam().new_name);
    } else {
        EXPECT_EQ(error, GetParam().error);
        EXPECT_EQ(node->name(), "x");
    }
}

// A node in a collection cannot even be set to the name it already has, because the check finds
// the node itself. The empty name is refused only while the node is in a collection; outside one
// it is accepted.
INSTANTIATE_TEST_SUITE_P(
    cases, rename,
    ::testing::Values(rename_case{"own_name", true, "x", "Parameter name \"x\" already in use"},
                      rename_case{"taken", true, "other", "Parameter name \"other\" already in use"},
                      rename_case{"empty", true, "",
                                  "Cannot set an empty name to a parameter node that is in a collection"},
                      rename_case{"free", true, "y", ""},
                      rename_case{"outside", false, "", ""}),
    [](const auto& info) { return info.param.name; });

// The member find throws on a missing name, while find_by_name returns the end iterator, so it
// suits callers for whom absence is normal.
TEST(parameter_collection, find_raises_and_find_by_name_does_not) {
    parameter_collection collection;
    collection.insert(std::make_shared<parameter_node>("a"));
    EXPECT_EQ(scene_error<exceptions::any_error>([&] { collection.find("zz"); }),
              "\"zz\" parameter not found");
    EXPECT_EQ(find_by_name(collection.begin(), collection.end(), "zz"), collection.end());
    EXPECT_EQ((*collection.find("a"))->name(), "a");
}

// Copying a collection shares its nodes but does not change their owner, which is still the first
// collection after the assignment. Once that one is destroyed the owner is null, even though the
// copy still lists the node, so renames are then no longer checked against the copy.
TEST(parameter_collection, owner_is_cleared_when_the_first_collection_dies) {
    auto node = std::make_shared<parameter_node>("a");
    parameter_collection survivor;
    {
        parameter_collection first;
        first.insert(node);
        survivor = first;
        EXPECT_EQ(node->owner(), &first);
    }
    EXPECT_EQ(node->owner(), nullptr);
    node->set_name("b");  // would read the destroyed collection otherwise
    EXPECT_EQ((*survivor.begin())->name(), "b");
}

// Counts the calls and remembers the address last passed, without sharing ownership of the source.
class counting_observer : public observer<source_ptr> {
public:
    void on_notify(const source_ptr& source) override {
        ++count;
        last = source.get();
    }
    int count = 0;
    const animatable_value_source_base* last = nullptr;
};

TEST(parameter_node, set_source_notifies_once_with_the_stored_source) {
    parameter_node node("n");
    counting_observer o;
    node.add(o);
    const source_ptr source = std::make_shared<constant_value_source<int>>(4);
    node.set_source(source);
    EXPECT_EQ(o.count, 1);
    // The observer must receive the pointer the node now holds, so listeners can use either one.
    EXPECT_EQ(o.last, node.source().get());
    node.set_source(source_ptr(std::make_shared<constant_value_source<int>>(5)));
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.last, node.source().get());
    node.remove(o);
}

// Simplifying works on the node's own source and then on its children. The two vector widths
// differ, so each constant can be told from the other by its type.
TEST(parameter_node, simplify_replaces_sources_down_the_tree) {
    auto vec = std::make_shared<vector_value_source<float, 2>>();
    parameter_node node("n", vec);
    node.children().insert(std::make_shared<parameter_node>("c", std::make_shared<vector_value_source<float, 3>>()));
    node.simplify();
    using constant2 = constant_value_source<math::vector<float, 2>>;
    using constant3 = constant_value_source<math::vector<float, 3>>;
    EXPECT_TRUE(std::dynamic_pointer_cast<constant2>(node.source()));
    EXPECT_TRUE(std::dynamic_pointer_cast<constant3>((*node.children().begin())->source()));
}

// The reserved name has to match exactly; one trailing space makes it an ordinary parameter.
TEST(parameter_node, reserved_names) {
    EXPECT_TRUE(parameter_node("external_vyremodel").is_external_model());
    EXPECT_FALSE(parameter_node("external_vyremodel ").is_external_model());
}

} // namespace
} // namespace vyre::scenestore::testing
