/*
 * Checks the bridge that lets graphics parameters read animatable values from scenestore. A
 * scenestore_parameter_source wraps one value source of a known type, make_parameter_source picks
 * the wrapper from the source's runtime type, and mirror_parameter_node applies this to a whole
 * tree of named nodes. The tests pin when a wrapper stores a value, when it notifies observers,
 * and which kinds are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/rendering/parameter_bridge.h"
#include "engine/graphics/rendering/scenestore_parameter_source.h"
#include "engine/graphics/shader_parameter.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/item_collection_value_source.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/value_source_io.h"

namespace vyre::graphics::rendering {
namespace {

using source_ptr = std::shared_ptr<scenestore::animatable_value_source_base>;

// Counts notifications and fails the running test if one carries a value other than 0.
class change_count : public observer<parameter_constant_value_changed> {
public:
    void on_notify(const parameter_constant_value_changed& event) override {
        EXPECT_EQ(event.value, 0);
        ++count;
    }
    int count = 0;
};

// Builds a source that holds each sample until the next one: with samples at 0 and 2, times 1 and
// 1.5 both give the first value.
template <typename T>
std::shared_ptr<scenestore::non_uniform_sample_sequence_value_source<T>> steps(
    typename scenestore::non_uniform_sample_sequence_value_source<T>::map_type samples) {
    auto source = std::make_shared<scenestore::non_uniform_sample_sequence_value_source<T>>();
    source->set_samples(std::move(samples));
    return source;
}

TEST(scenestore_parameter_source, a_constant_is_read_once_and_never_notifies) {
    scenestore_parameter_source<float> source(
        std::make_shared<scenestore::constant_value_source<float>>(2.5f));
    EXPECT_EQ(source.value(), 2.5f);
    EXPECT_TRUE(source.is_constant());
    // There is no observable at all for a constant, so callers have to test for null before they
    // subscribe.
    EXPECT_EQ(source.value_changed_observable(), nullptr);
    source.update(7.0);
    EXPECT_EQ(source.value(), 2.5f);
    EXPECT_EQ(source.value_at(9.0f), 2.5f);
}

TEST(scenestore_parameter_source, update_stores_and_value_at_only_reports) {
    auto sequence = steps<int>({{0.0f, 3}, {2.0f, 5}});
    scenestore_parameter_source<int> source(sequence);
    ASSERT_FALSE(source.is_constant());
    change_count changes;
    source.value_changed_observable()->add(changes);
    source.update(1.0);
    EXPECT_EQ(source.value(), 3);
    // The first update already counts as a change, from the initial stored value to 3. The next
    // one, at 1.5, finds 3 again and stays silent.
    EXPECT_EQ(changes.count, 1);
    source.update(1.5);
    EXPECT_EQ(changes.count, 1);

    // Asking for another time evaluates the sequence and notifies, since 5 differs from the stored
    // 3, yet the stored value stays as it was.
    EXPECT_EQ(source.value_at(3.0f), 5);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(source.value(), 3);

    // At the time of the last update the stored value answers, without evaluating.
    sequence->set_samples({{0.0f, 8}});
    EXPECT_EQ(source.value_at(1.5f), 3);
    EXPECT_EQ(changes.count, 2);
    // Locals are destroyed in reverse order, so the observer goes before the source; removing it
    // first leaves no reference to a dead observer.
    source.value_changed_observable()->remove(changes);
}

TEST(scenestore_parameter_source, a_change_to_or_from_nan_is_no_change) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    scenestore_parameter_source<float> source(
        steps<float>({{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, nan}, {4.0f, 3.0f}}));
    change_count changes;
    source.value_changed_observable()->add(changes);
    std::vector<int> counts;
    for (const double t : {0.0, 1.0, 2.0, 3.0, 4.0}) {
        source.update(t);
        counts.push_back(changes.count);
    }
    // The steps are initial to 1 (counted), 1 to 1, 1 to 2 (counted), 2 to NaN and NaN to 3. A
    // plain != would count the last two as well, because NaN is unequal to everything.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 2}));
    source.value_changed_observable()->remove(changes);
}

TEST(scenestore_parameter_source, a_source_of_another_type_does_not_bind) {
    // The mismatch shows when the wrapper is constructed, not at the first read; int and float are
    // not converted into each other here.
    EXPECT_THROW(scenestore_parameter_source<int>(
                     std::make_shared<scenestore::constant_value_source<float>>(1.0f)),
                 scenestore::incompatible_value_exception);
}

// True only if the wrapper has exactly this value type. A null source gives false, since
// dynamic_cast passes null through, so a missing bridge fails the test rather than crashing it.
template <typename T>
bool bridged_as(const parameter_source_base* source) {
    return dynamic_cast<const scenestore_parameter_source<T>*>(source) != nullptr;
}

struct dispatch_case {
    // Four characters and the terminating zero.
    char id[5];
    // A plain function pointer takes both the bridged_as instances and a lambda without captures.
    bool (*expected)(const parameter_source_base*);
};

TEST(make_parameter_source, dispatches_on_the_value_type_of_every_source_kind) {
    using math::vector;
    const std::vector<dispatch_case> cases = {
        {"COF1", bridged_as<float>},
        {"NSF1", bridged_as<float>},
        {"LSF1", bridged_as<float>},
        {"CBF1", bridged_as<float>},
        {"UCWF", bridged_as<float>},
        {"COI1", bridged_as<int>},
        {"NSI1", bridged_as<int>},
        {"COB1", bridged_as<bool>},
        {"NSB1", bridged_as<bool>},
        {"COF2", bridged_as<vector<float, 2>>},
        {"VEF2", bridged_as<vector<float, 2>>},
        {"COF3", bridged_as<vector<float, 3>>},
        {"VEF3", bridged_as<vector<float, 3>>},
        {"COF4", bridged_as<vector<float, 4>>},
        {"VEF4", bridged_as<vector<float, 4>>},
        {"COI2", bridged_as<vector<int, 2>>},
        {"VEI2", bridged_as<vector<int, 2>>},
        {"COI3", bridged_as<vector<int, 3>>},
        {"VEI3", bridged_as<vector<int, 3>>},
        {"COI4", bridged_as<vector<int, 4>>},
        {"VEI4", bridged_as<vector<int, 4>>},
        {"COST", bridged_as<std::string>},
        {"ICOL",
         [](const parameter_source_base* s) {
             // Item collections are matched by the string-valued base, because their bridge need
             // not be a scenestore_parameter_source.
             return dynamic_cast<const basic_parameter_source<std::string>*>(s) != nullptr;
         }},
    };
    for (const dispatch_case& c : cases) {
        SCOPED_TRACE(c.id);
        // The source is created from its chunk id alone, with no data read into it, so the choice
        // of bridge must rest on the type and not on a value.
        const auto source = scenestore::create_animatable_value_source(scenestore::chunk_id(c.id));
        const auto bridged = make_parameter_source(source);
        EXPECT_TRUE(c.expected(bridged.get()));
    }
}

TEST(make_parameter_source, unsigned_and_bool_vector_kinds_are_unknown) {
    const char unknown[][5] = {"COU1", "NSU1", "VEU2", "VEU3", "VEU4", "VEB2", "VEB3", "VEB4"};
    for (const auto& id : unknown) {
        SCOPED_TRACE(id);
        // Creation stays outside the try block: these kinds exist in scenestore, and it is the
        // bridge that has no case for them.
        const auto source = scenestore::create_animatable_value_source(scenestore::chunk_id(id));
        try {
            make_parameter_source(source);
            // Unlike FAIL, this does not leave the test, so the remaining ids are still tried.
            ADD_FAILURE() << "no error";
        } catch (const graphics_error& error) {
            EXPECT_STREQ(error.what(), "Unknown scenestore::animatable_value_source");
        }
    }
}

TEST(make_parameter_source, a_double_source_is_read_as_float) {
    const auto bridged = parameter_source_cast<float>(
        make_parameter_source(std::make_shared<scenestore::constant_value_source<double>>(2.25)));
    ASSERT_NE(bridged, nullptr);
    // 2.25 is exact in both double and float, so the narrowing loses nothing and an exact
    // comparison holds.
    EXPECT_EQ(bridged->value(), 2.25f);
}

TEST(make_parameter_source, an_empty_source_gives_none) {
    EXPECT_EQ(make_parameter_source(nullptr), nullptr);
}

TEST(make_parameter_source, an_item_collection_becomes_the_paths_of_its_live_items) {
    auto a = std::make_shared<scenestore::item>("a");
    auto b = std::make_shared<scenestore::item>("b");
    // Gives b a parent, so that its path has two parts.
    a->add_child(b);
    auto c = std::make_shared<scenestore::item>("c");
    auto gone = std::make_shared<scenestore::item>("gone");
    auto collection = std::make_shared<scenestore::item_collection_value_source>();
    auto& entries = collection->collection()->entries();
    entries = {b, gone, {}, c};
    // Drops the last owner outside the collection. The entry must not keep the item alive, or its
    // path would show up in the text.
    gone.reset();
    const auto text = parameter_source_cast<std::string>(make_parameter_source(collection));
    ASSERT_NE(text, nullptr);
    // The expired entry and the empty one are skipped together with their separators, so no
    // doubled comma appears. Paths join names with a dot and the list joins paths with a comma.
    EXPECT_EQ(text->value(), "a.b,c");

    entries.clear();
    // An emptied collection still gets a bridge. A new one is made here, so the test says nothing
    // of whether the first would follow the change.
    EXPECT_EQ(parameter_source_cast<std::string>(make_parameter_source(collection))->value(), "");
}

// A null source makes a pure grouping node. Children are taken by value and moved into the new
// node, which lets the calls nest.
std::shared_ptr<scenestore::parameter_node> node(const std::string& name, source_ptr source,
                                                 std::vector<std::shared_ptr<scenestore::parameter_node>> children = {}) {
    auto result = std::make_shared<scenestore::parameter_node>(name, std::move(source));
    for (auto& child : children) {
        result->children().insert(std::move(child));
    }
    return result;
}

TEST(mirror_parameter_node, mirrors_the_tree_under_interned_names) {
    const auto root = node(
        "item", nullptr,
        {node("camera", nullptr,
              {node("near_clip_distance", std::make_shared<scenestore::constant_value_source<float>>(0.5f)),
               node("group", nullptr,
                    {node("count", std::make_shared<scenestore::constant_value_source<int>>(3))})}),
         node("label", std::make_shared<scenestore::constant_value_source<std::string>>("x"))});
    // Lookups below must intern through the same table that the mirroring used, as nodes are found
    // by symbol and not by text.
    symbol_table symbols;
    parameter_node mirrored;
    mirror_parameter_node(mirrored, *root, symbols);

    // The root's children land directly under the given node; the root's own name, "item", takes
    // no part in the lookup.
    const auto camera = mirrored.get(symbols.intern("camera"));
    EXPECT_EQ(camera->source(), nullptr);
    EXPECT_EQ(parameter<float>(camera->get(symbols.intern("near_clip_distance"))).value(), 0.5f);
    const auto group = camera->find(symbols.intern("group"));
    ASSERT_NE(group, nullptr);
    // A group inside a group is mirrored as a node without a source, and a typed parameter can
    // still be made on it to ask.
    EXPECT_FALSE(parameter<int>(group).has_source());
    EXPECT_EQ(parameter<int>(group->get(symbols.intern("count"))).value(), 3);
    EXPECT_EQ(parameter_source_cast<std::string>(mirrored.get(symbols.intern("label"))->source())->value(),
              "x");
}

} // namespace
} // namespace vyre::graphics::rendering
