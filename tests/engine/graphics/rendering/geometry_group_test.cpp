/*
 * Checks how a geometry_group derives its sort key from a visibility parameter, and which
 * parameters it refuses. Helpers wrap scene-store value sources, or sources made up here, into
 * graphics parameters, and the tests hand these to the constructor, where the key is worked out or
 * the error thrown. The last test takes the parameters from a generated scene through
 * mirror_parameter_node instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/rendering/geometry_group.h"
#include "engine/graphics/rendering/parameter_bridge.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/scene_generator.h"

namespace vyre::graphics::rendering {
namespace {

using source_ptr = std::shared_ptr<scenestore::animatable_value_source_base>;
using samples = scenestore::non_uniform_sample_sequence_value_source<bool>::map_type;

// Goes through make_parameter_source, so the group sees the source as coming from the scene store.
// The plain_bool_source case skips that call on purpose.
parameter<bool> visibility(const source_ptr& source) {
    return parameter<bool>(std::make_shared<parameter_node>(make_parameter_source(source)));
}

// Each entry gives a time and the value that holds from there on.
source_ptr steps(samples values) {
    auto source = std::make_shared<scenestore::non_uniform_sample_sequence_value_source<bool>>();
    source->set_samples(std::move(values));
    return source;
}

// Animated, but not a step sequence: no scene file holds one.
class blinking_source final : public scenestore::animatable_value_source<bool> {
public:
    std::unique_ptr<animatable_value_source_base> clone() const override {
        return std::make_unique<blinking_source>();
    }
    // Reading and writing do nothing, as the tests keep this source in memory.
    void read(scenestore::iff_chunk_reader&, scenestore::read_context&) override {}
    void write(scenestore::iff_chunk_writer&, scenestore::write_context&) const override {}
    // False in the first second and true in the next: value_at(1.5) truncates to 1, which is odd.
    // It does turn on, so its refusal rests on the kind of source and not on its values.
    bool value_at(float time) const override { return static_cast<int>(time) % 2 == 1; }
};

// A graphics source that does not come from the scene store.
class plain_bool_source final : public parameter_source<bool> {
public:
    void update(double) override {}
    bool sends_change_events() const override { return true; }
    observable<parameter_constant_value_changed>* value_changed_observable() override {
        return nullptr;
    }
    // Visible at all times, so only the origin of the source can be the reason for the refusal.
    bool value() const override { return true; }
    bool value_at(float) const override { return true; }
};

// Holds a function rather than a finished parameter, so each source is built within the scope of
// its own case.
struct key_case {
    const char* name;
    std::function<parameter<bool>()> visibility;
    float key;
};

TEST(geometry_group, the_key_is_the_first_visible_time) {
    // No source and a sequence without a true sample both give -1. Otherwise the first true sample
    // counts: with true at 2.5 and again at 6 the key is 2.5. A time of -5 is kept as it is and so
    // comes before -1.
    const std::vector<key_case> cases = {
        {"no source", [] { return parameter<bool>(); }, -1.0f},
        {"never visible", [] { return visibility(steps({{0.0f, false}, {3.0f, false}})); }, -1.0f},
        {"first true sample",
         [] { return visibility(steps({{0.0f, false}, {2.5f, true}, {4.0f, false}, {6.0f, true}})); },
         2.5f},
        // Sorts before the default group.
        {"before the timeline", [] { return visibility(steps({{-5.0f, true}})); }, -5.0f},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        const geometry_group group(c.visibility(), false, "head");
        EXPECT_EQ(group.sort_key(), c.key);
        // A new group is enabled but draws nothing until items and a draw count are set.
        EXPECT_TRUE(group.enabled());
        EXPECT_EQ(group.draw_count(), 0);
        EXPECT_TRUE(group.items().empty());
    }
}

TEST(geometry_group, the_reference_flag_is_kept) {
    EXPECT_TRUE(geometry_group(parameter<bool>(), true, "").is_reference());
    EXPECT_FALSE(geometry_group(parameter<bool>(), false, "").is_reference());
}

TEST(geometry_group, a_constant_visibility_is_not_a_greeble_group) {
    try {
        geometry_group(visibility(std::make_shared<scenestore::constant_value_source<bool>>(true)),
                       false, "head");
        FAIL() << "no error";
    } catch (const graphics_error&) {
        FAIL() << "a graphics_error";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "Not greeble");
    }
}

struct error_case {
    const char* name;
    std::function<parameter<bool>()> visibility;
    std::string message;
};

TEST(geometry_group, visibility_that_gives_no_sort_key_names_the_group) {
    // Each row breaks one condition for a key. NaN has to be refused because it compares false
    // with every number, and groups can't be put in order by such a key.
    const std::vector<error_case> cases = {
        {"not from the scene store",
         [] {
             return parameter<bool>(
                 std::make_shared<parameter_node>(std::make_shared<plain_bool_source>()));
         },
         "Visibility parameter is not a scene-store parameter (group \"scene.group_0\")."},
        {"not a step sequence", [] { return visibility(std::make_shared<blinking_source>()); },
         "Visibility parameter is not a sample sequence (group \"scene.group_0\")."},
        {"visible at NaN",
         [] { return visibility(steps({{std::numeric_limits<float>::quiet_NaN(), true}})); },
         "Visibility turns on at a time that is not finite (group \"scene.group_0\")."},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            geometry_group(c.visibility(), false, "scene.group_0");
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const graphics_error& error) {
            // Compares the whole text, including the group name passed to the constructor.
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(geometry_group, the_generated_heads_become_visible_one_second_apart) {
    const scenestore::generated_scene generated = scenestore::generate_greeble_scene({});
    symbol_table symbols;
    std::vector<float> keys;
    for (const auto& child : generated.content->root->children()) {
        parameter_node mirrored;
        // Copies the item's parameters into a graphics node under interned symbols. The lookups
        // below must use the same symbol table to find them.
        mirror_parameter_node(mirrored, child->parameters(), symbols);
        const auto properties = mirrored.find(symbols.intern("vyre_item_properties"));
        // Children of the root without this node, such as the camera and the light, aren't heads.
        if (properties == nullptr) {
            continue;
        }
        const geometry_group group(parameter<bool>(properties->get(symbols.intern("is_visible"))),
                                   false, child->path());
        keys.push_back(group.sort_key());
    }
    // The default configuration has five heads. The keys stand in the order of the children,
    // without sorting, so this also shows that the heads are laid out by time.
    EXPECT_EQ(keys, (std::vector<float>{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace vyre::graphics::rendering
