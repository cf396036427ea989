/*
 * Checks how an animatable_value takes an untyped source: a source of the holder's own type is
 * used directly, a float or double mismatch is bridged by a converting_value_source, and a null or
 * otherwise mistyped source is refused. A holder exposes two pointers that the tests compare
 * throughout: source() gives back the very object that was set, while typed_source() gives the
 * view in the holder's type, which may be a wrapper. Writing goes through source(), so the stored
 * chunk keeps the original value type.
 */
#include "engine/scenestore/animatable_value.h"

#include <regex>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math_vector.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/type_name.h"
#include "tests/engine/scenestore/chunk_bytes.h"

namespace vyre::scenestore {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::error_text;
using source_ptr = std::shared_ptr<animatable_value_source_base>;

TEST(holder_casts, float_holder_converts_a_double_source) {
    animatable_value<float> holder;
    // 0.1 is inexact in both types, so equality with 0.1f shows that the double was rounded to
    // float on the way out.
    const source_ptr wide = std::make_shared<constant_value_source<double>>(0.1);
    holder.set_source(wide);
    EXPECT_EQ(holder.value(3.0f), 0.1f);
    using wrapper = converting_value_source<double, float>;
    EXPECT_NE(std::dynamic_pointer_cast<wrapper>(holder.typed_source()), nullptr);
    EXPECT_EQ(holder.source(), wide);
}

TEST(holder_casts, double_holder_widens_a_float_source_exactly) {
    animatable_value<double> holder;
    holder.set_source(source_ptr(std::make_shared<constant_value_source<float>>(0.1f)));
    // The expected value is the widened float, not the literal 0.1: 0.1f lies about 1.5e-9 above
    // the double 0.1, so comparing with 0.1 would fail.
    EXPECT_EQ(holder.value(0.0f), static_cast<double>(0.1f));
}

TEST(holder_casts, wrong_type_names_source_class_then_wanted_type) {
    animatable_value<int> holder;
    const std::string text = error_text<incompatible_value_exception>(
        [&] { holder.set_source(source_ptr(std::make_shared<constant_value_source<float>>(1.0f))); });
    // MatchesRegex must match the whole text, so the leading ".*" absorbs the namespace, and
    // nothing may follow "int".
    EXPECT_THAT(text, MatchesRegex(".*constant_value_source<float>.* is not convertible to int"));
}

TEST(holder_casts, both_set_forms_leave_the_holder_unchanged_on_failure) {
    animatable_value<int> holder;
    holder.set_source(source_ptr(std::make_shared<constant_value_source<int>>(42)));
    // Both pointers are recorded before the failing calls, because a setter that replaced one of
    // them and then threw would leave the two out of step.
    const auto typed = holder.typed_source();
    const auto untyped = holder.source();
    const source_ptr wrong = std::make_shared<constant_value_source<float>>(1.0f);
    EXPECT_THROW(holder.set_source(wrong), incompatible_value_exception);
    EXPECT_EQ(holder.value(0.0f), 42);
    EXPECT_EQ(holder.typed_source(), typed);
    EXPECT_EQ(holder.source(), untyped);
    // The rvalue form may consume its argument, so it gets a copy of the pointer; this call has to
    // fail on the type, not on a null source.
    source_ptr moved = wrong;
    EXPECT_THROW(holder.set_source(std::move(moved)), incompatible_value_exception);
    EXPECT_EQ(holder.typed_source(), typed);
    EXPECT_EQ(holder.source(), untyped);
}

TEST(holder_casts, a_missing_source_is_an_incompatible_value) {
    animatable_value<std::string> holder;
    // The expected text stops at "std::" because standard libraries spell the full name of
    // std::string differently.
    EXPECT_THAT(error_text<incompatible_value_exception>([&] { holder.set_source(source_ptr()); }),
                HasSubstr("null value source is not convertible to std::"));
    // Braces keep this an expression; with parentheses the statement would parse as the
    // declaration of a function named source_ptr.
    EXPECT_THROW(constant_value<std::string>{source_ptr()}, incompatible_value_exception);
    // The try form reports the same condition by returning null instead of throwing.
    EXPECT_EQ(try_source_cast<float>(source_ptr()), nullptr);
}

TEST(holder_casts, converting_wrappers_forward_is_constant) {
    auto step = std::make_shared<non_uniform_sample_sequence_value_source<float>>();
    // The outer parentheses keep the comma in <float, double> from splitting the macro argument.
    EXPECT_TRUE((converting_value_source<float, double>(
                     std::make_shared<constant_value_source<float>>(1.0f))
                     .is_constant()));
    EXPECT_FALSE((converting_value_source<float, double>(step).is_constant()));
    // A wrapper around nothing counts as constant, and its clone must again wrap nothing.
    EXPECT_TRUE((converting_value_source<float, double>().is_constant()));
    const auto empty_clone = converting_value_source<float, double>().clone();
    using wrapper = converting_value_source<float, double>;
    EXPECT_EQ(dynamic_cast<wrapper&>(*empty_clone).wrapped(), nullptr);
}

TEST(holder_casts, a_new_wrapper_is_made_at_each_cast) {
    const source_ptr wide = std::make_shared<constant_value_source<double>>(2.5);
    animatable_value<float> a;
    animatable_value<float> b;
    a.set_source(wide);
    b.set_source(wide);
    // Two holders given one source share source() but not typed_source(), so only source() can
    // tell whether they use the same object.
    EXPECT_NE(a.typed_source(), b.typed_source());
    EXPECT_EQ(a.source(), b.source());
}

TEST(holder_defaults, evaluate_to_zero_at_every_time) {
    const animatable_value<math::vector<float, 3>> vector;
    for (float t : {-1e30f, 0.0f, 1e30f}) {
        EXPECT_EQ(vector.value(t), (math::vector<float, 3>{0, 0, 0}));
    }
    EXPECT_FALSE(animatable_value<bool>().value(1.0f));
    EXPECT_EQ(animatable_value<unsigned int>().value(1.0f), 0u);
    EXPECT_EQ(animatable_value<std::string>().value(1.0f), "");
}

// A source whose value depends on the time, so that a test can see which time was asked for. It
// has no state, hence clone() makes a fresh object and read() and write() do nothing.
class time_text_source : public animatable_value_source<std::string> {
public:
    std::unique_ptr<animatable_value_source_base> clone() const override {
        return std::make_unique<time_text_source>();
    }
    void read(iff_chunk_reader&, read_context&) override {}
    void write(iff_chunk_writer&, write_context&) const override {}
    std::string value_at(float t) const override { return std::to_string(t); }
};

TEST(constant_values, read_their_source_at_time_zero) {
    EXPECT_EQ(constant_value<std::string>(std::make_shared<constant_value_source<std::string>>("abc"))
                  .value(),
              "abc");
    // The source would give another text at any time that prints differently, so "0.000000" proves
    // that the value was taken at time 0.
    EXPECT_EQ(constant_value<std::string>(std::make_shared<time_text_source>()).value(),
              std::to_string(0.0f));
}

TEST(holder_writing, writes_the_untyped_source) {
    animatable_value<double> wide;
    wide.set_source(source_ptr(std::make_shared<constant_value_source<float>>(1.0f)));
    // The bytes are "COF1", size 4 and the float 1.0: the double holder writes the float source it
    // was given, not the wrapper that widens it.
    EXPECT_EQ(testing::written(wide.source()), testing::hex("43 4F 46 31 00 00 00 04 3F 80 00 00"));

    animatable_value<float> narrow;
    narrow.set_source(source_ptr(std::make_shared<constant_value_source<double>>(1.0)));
    try {
        // This write must throw, since the unwrapped source is the double one; reaching the next
        // line is the failure.
        testing::written(narrow.source());
        ADD_FAILURE() << "a double source has no type id";
    } catch (const exceptions::any_error& error) {
        EXPECT_THAT(error.what(), MatchesRegex("No type id defined for .*constant_value_source<double>.*"
                                               ", in animatable_value_source_base"));
    }
}

TEST(type_names, are_demangled) {
    // typeid(int).name() may be a mangled "i", depending on the compiler, so the plain name has to
    // come from demangling.
    EXPECT_EQ(type_name(typeid(int)), "int");
    EXPECT_EQ(type_name(typeid(constant_value_source<float>)),
              "vyre::scenestore::constant_value_source<float>");
}

} // namespace
} // namespace vyre::scenestore
