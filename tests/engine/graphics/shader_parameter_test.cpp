/*
 * Exercises typed parameters that read their value from a shared source and follow a node which
 * can replace that source. Changes reach a parameter by two routes: the source reports a new
 * value, or the node announces a new source and the parameter rebinds to it. Either way the
 * parameter then notifies its own observers. The doubles below count registrations on node and
 * source, so the tests can see that attaching and detaching balance as well as how often a
 * notification arrives. The cast tests cover the step from an untyped source to a typed one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/parameter_not_found.h"
#include "engine/graphics/parameter_source.h"
#include "engine/graphics/shader_parameter.h"

namespace vyre::graphics {
namespace {

using value_event = parameter_constant_value_changed;
using vector3 = math::vector<float, 3>;

// An observable that counts the observers it holds.
template <typename E>
class counting_observable : public observable<E> {
public:
    // Counts calls, not distinct observers, so registering the same observer twice shows up as 2.
    void add(observer<E>& o) override {
        ++observers;
        m_inner.add(o);
    }
    // The count drops even for an observer that was not registered, so a surplus removal becomes
    // visible as a count that is too low or negative.
    void remove(observer<E>& o) override {
        --observers;
        m_inner.remove(o);
    }
    void notify(const E& event) override { m_inner.notify(event); }

    int observers = 0;

private:
    // Does the real delivery, so the counting around it does not alter who gets notified.
    basic_observable<E> m_inner;
};

// A source whose value changes only through change(). With observable set to false it reports no
// change events and hands out a null observable, a case a parameter has to handle when it binds.
// value_at ignores its time and gives the current value.
template <typename T>
class test_source final : public parameter_source<T> {
public:
    explicit test_source(T value, bool observable = true)
        : m_value(value), m_observable(observable) {}

    void update(double time) override { last_update = time; }
    bool sends_change_events() const override { return m_observable; }
    vyre::observable<value_event>* value_changed_observable() override {
        return m_observable ? &changes : nullptr;
    }
    T value() const override { return m_value; }
    T value_at(float) const override { return m_value; }

    // The value is stored before the notification goes out, so an observer that reads value() from
    // its callback already sees the new one.
    void change(T value) {
        m_value = value;
        changes.notify(value_event{0});
    }

    counting_observable<value_event> changes;
    // Stays empty until update is called, which keeps "not updated yet" apart from an update at
    // time 0.
    std::optional<double> last_update;

private:
    T m_value;
    bool m_observable;
};

// Counts the observers registered for source changes while the base class still does the
// registering. Parameters use this channel to follow their node.
class counting_node final : public parameter_node {
public:
    using parameter_node::parameter_node;

    void add(observer<parameter_source_changed>& o) override {
        ++observers;
        parameter_node::add(o);
    }
    void remove(observer<parameter_source_changed>& o) override {
        --observers;
        parameter_node::remove(o);
    }

    int observers = 0;
};

// Observers are registered by reference, and a parameter notifies once more when it is destroyed.
// A counter must therefore live longer than the parameter it is added to.
struct change_counter final : observer<value_event> {
    void on_notify(const value_event&) override { ++count; }
    int count = 0;
};

using float_source = test_source<float>;

// ---- the checked cast -----------------------------------------------------------------

struct cast_case {
    std::string name;
    // A function instead of a ready source, so each test run makes its own.
    std::function<std::shared_ptr<parameter_source_base>()> make;
    // Hides the target type of the cast, which is a template argument, behind one signature that
    // fits rows of different types.
    std::function<bool(const std::shared_ptr<parameter_source_base>&)> cast_is_empty;
};

class parameter_source_cast_table : public ::testing::TestWithParam<cast_case> {};

TEST_P(parameter_source_cast_table, gives_empty_for_another_value_type) {
    const auto source = GetParam().make();
    EXPECT_TRUE(GetParam().cast_is_empty(source));
}

// Fixes the target type at compile time, so empty_as<int> and empty_as<vector3> can both be stored
// in cast_is_empty.
template <typename T>
bool empty_as(const std::shared_ptr<parameter_source_base>& source) {
    return parameter_source_cast<T>(source) == nullptr;
}

std::shared_ptr<parameter_source_base> a_float_source() {
    return std::make_shared<float_source>(1.0f);
}

// In the null_as_float row the lambda's nullptr converts to an empty shared_ptr, and the cast has
// to answer with empty again.
INSTANTIATE_TEST_SUITE_P(
    cases, parameter_source_cast_table,
    ::testing::Values(cast_case{"float_as_int", a_float_source, empty_as<int>},
                      cast_case{"float_as_bool", a_float_source, empty_as<bool>},
                      cast_case{"float_as_vector", a_float_source, empty_as<vector3>},
                      cast_case{"string_as_float",
                                [] { return make_string_parameter_source("text"); },
                                empty_as<float>},
                      cast_case{"null_as_float", [] { return nullptr; }, empty_as<float>}),
    [](const auto& info) { return info.param.name; });

TEST(parameter_source_cast, shares_ownership_with_the_right_value_type) {
    const std::shared_ptr<parameter_source_base> source = a_float_source();
    // source is the sole owner, so this is 1. A count of 2 after the cast shows that the typed
    // pointer joins the same ownership and does not start its own.
    const long before = source.use_count();
    const auto typed = parameter_source_cast<float>(source);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(source.use_count(), before + 1);
    EXPECT_EQ(typed->value(), 1.0f);
}

TEST(string_parameter_source, holds_a_copy_and_has_an_observable) {
    std::string text = "shadow";
    const auto source = make_string_parameter_source(text);
    // Overwriting the original string shows that the source owns its text; one that merely
    // referred to it would now read "changed".
    text = "changed";
    EXPECT_EQ(source->value(), "shadow");
    EXPECT_EQ(source->value_at(3.0f), "shadow");
    EXPECT_TRUE(source->sends_change_events());
    EXPECT_FALSE(source->is_constant());
    EXPECT_NE(source->value_changed_observable(), nullptr);
}

// ---- notifications --------------------------------------------------------------------

class parameter_notifications : public ::testing::Test {
protected:
    // The counter is added after the constructor has bound the node's source, so that first
    // binding is not counted and each test starts from 0.
    std::unique_ptr<parameter<float>> make(std::shared_ptr<parameter_node> node) {
        auto made = std::make_unique<parameter<float>>(std::move(node));
        made->value_changed_observable().add(counter);
        return made;
    }

    // As a fixture member it is destroyed after the locals of the test body, so it can still
    // receive the last notification of a parameter that goes out of scope there.
    change_counter counter;
    std::shared_ptr<float_source> source = std::make_shared<float_source>(2.0f);
    // Initialised from source, which must therefore stay declared above it.
    std::shared_ptr<counting_node> node = std::make_shared<counting_node>(source);
};

TEST_F(parameter_notifications, a_parameter_without_a_node_notifies_once_when_destroyed) {
    auto unbound = make(nullptr);
    EXPECT_FALSE(unbound->has_source());
    unbound->update(1.0);  // no source: nothing to bring up to date
    // Reading without a source throws; there is no default value to fall back on.
    EXPECT_THROW(unbound->value(), graphics_error);
    EXPECT_EQ(counter.count, 0);
    // Destruction is itself announced to observers, and it is the only notification this parameter
    // sends.
    unbound.reset();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(parameter_notifications, a_node_gives_its_source_and_both_registrations) {
    auto bound = make(node);
    EXPECT_EQ(bound->source(), source);
    EXPECT_EQ(bound->value(), 2.0f);
    EXPECT_EQ(node->observers, 1);
    EXPECT_EQ(source->changes.observers, 1);
    bound->update(4.5);
    EXPECT_EQ(source->last_update, 4.5);
}

TEST_F(parameter_notifications, setting_the_same_source_notifies_nobody) {
    auto bound = make(node);
    // The same pointer is set again, so nothing changes for readers and no notification is due.
    bound->set_source(source);
    EXPECT_EQ(counter.count, 0);
}

TEST_F(parameter_notifications, a_source_without_observable_detaches_the_old_registration) {
    auto bound = make(node);
    const auto silent = std::make_shared<float_source>(7.0f, false);
    // The new source has no observable to register with, yet the registration on the old one still
    // has to go.
    bound->set_source(silent);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(source->changes.observers, 0);
    EXPECT_EQ(bound->value(), 7.0f);
    // Had the old registration remained, this change would raise the count to 2.
    source->change(3.0f);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(parameter_notifications, a_wrong_typed_source_leaves_none_and_notifies_when_one_was_held) {
    auto bound = make(node);
    // The call accepts an untyped source and the int one fails the cast to float. The parameter
    // goes from holding a source to holding none, which is a change worth one notification.
    bound->set_source(std::make_shared<test_source<int>>(1));
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(bound->has_source());
    EXPECT_EQ(source->changes.observers, 0);
}

TEST_F(parameter_notifications, a_wrong_typed_source_notifies_nobody_when_none_was_held) {
    auto unbound = make(nullptr);
    // There was no source before and there is none after the failed cast, so observers have
    // nothing to learn.
    unbound->set_source(std::make_shared<test_source<int>>(1));
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(unbound->has_source());
}

TEST_F(parameter_notifications, a_value_change_is_passed_on) {
    auto bound = make(node);
    source->change(5.0f);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(bound->value(), 5.0f);
}

TEST_F(parameter_notifications, a_node_notification_rebinds_and_renotifies_on_request) {
    auto bound = make(node);
    const auto next = std::make_shared<float_source>(9.0f);
    // With the flag false only the change of source is announced: one notification.
    node->notify(parameter_source_changed{false, next});
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(bound->source(), next);
    EXPECT_EQ(source->changes.observers, 0);
    EXPECT_EQ(next->changes.observers, 1);

    const auto last = std::make_shared<float_source>(10.0f);
    // The rebind notifies once as before, and the true flag adds a second notification, taking the
    // count from 1 to 3.
    node->notify(parameter_source_changed{true, last});
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(bound->value(), 10.0f);
}

// ---- lifetime -------------------------------------------------------------------------

TEST_F(parameter_notifications, a_destroyed_parameter_is_no_longer_reached) {
    auto bound = make(node);
    bound.reset();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(node->observers, 0);
    EXPECT_EQ(source->changes.observers, 0);
    // The fixture still holds source and node, so both can send; with the registrations gone,
    // neither event reaches the destroyed parameter or its observer.
    source->change(1.0f);
    node->notify(parameter_source_changed{true, std::make_shared<float_source>(0.0f)});
    EXPECT_EQ(counter.count, 1);
}

TEST_F(parameter_notifications, a_copy_shares_the_source_and_follows_the_node) {
    auto original = make(node);
    change_counter copy_counter;  // outlives the copy, which notifies it when destroyed
    parameter<float> copy(*original);
    copy.value_changed_observable().add(copy_counter);
    EXPECT_EQ(copy.source(), original->source());
    EXPECT_EQ(copy.node(), original->node());
    // The copy registers itself with node and source instead of relying on the original, hence 2
    // on each.
    EXPECT_EQ(node->observers, 2);
    EXPECT_EQ(source->changes.observers, 2);

    node->notify(parameter_source_changed{false, std::make_shared<float_source>(6.0f)});
    // A count of 1 also shows that the copy did not take over the original's observers; otherwise
    // counter would hear from both parameters and stand at 2.
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(copy_counter.count, 1);
    EXPECT_EQ(copy.value(), 6.0f);
    EXPECT_EQ(original->value(), 6.0f);
}

TEST_F(parameter_notifications, a_copy_outlives_its_original) {
    auto original = make(node);
    change_counter copy_counter;  // outlives the copy, which notifies it when destroyed
    parameter<float> copy(*original);
    copy.value_changed_observable().add(copy_counter);
    original.reset();
    EXPECT_EQ(counter.count, 1);
    // Only the original's registration was removed. The one left belongs to the copy, and the
    // source change below arrives through the copy's own registration.
    EXPECT_EQ(node->observers, 1);
    source->change(8.0f);
    EXPECT_EQ(copy_counter.count, 1);
    EXPECT_EQ(counter.count, 1);
}

TEST(parameter_types, every_value_type_reads_its_source) {
    auto node_of = [](std::shared_ptr<parameter_source_base> source) {
        return std::make_shared<parameter_node>(std::move(source));
    };
    // Each parameter is a temporary that lives until the end of the full expression, so its node
    // and source are still alive while value() is read.
    EXPECT_EQ(parameter<int>(node_of(std::make_shared<test_source<int>>(3))).value(), 3);
    EXPECT_EQ(parameter<bool>(node_of(std::make_shared<test_source<bool>>(true))).value(), true);
    const vector3 v{{1.0f, 2.0f, 3.0f}};
    EXPECT_EQ(parameter<vector3>(node_of(std::make_shared<test_source<vector3>>(v))).value(), v);
    // A node whose source holds another type gives no source.
    EXPECT_FALSE(parameter<int>(node_of(std::make_shared<float_source>(1.0f))).has_source());
}

// ---- nodes ----------------------------------------------------------------------------

TEST(parameter_node_lookup, get_throws_parameter_not_found_naming_the_symbol) {
    symbol_table symbols;
    parameter_node root;
    const auto child = std::make_shared<parameter_node>();
    root.set_child(symbols.intern("present"), child);
    // The name is interned again for each lookup, so this works only if equal text gives an equal
    // symbol.
    EXPECT_EQ(root.get(symbols.intern("present")), child);
    EXPECT_EQ(root.find(symbols.intern("present")), child);
    EXPECT_EQ(root.find(symbols.intern("name")), nullptr);
    try {
        root.get(symbols.intern("name"));
        // Reached only when get returns normally. It ends the test with a failure, so a missing
        // exception cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const parameter_not_found& error) {
        EXPECT_STREQ(error.what(), "Parameter \"name\" not found.");
        // Code that catches graphics_exception must also receive this error, so the base class is
        // checked as well as the message.
        EXPECT_NE(dynamic_cast<const graphics_exception*>(&error), nullptr);
    }
}

} // namespace
} // namespace vyre::graphics
