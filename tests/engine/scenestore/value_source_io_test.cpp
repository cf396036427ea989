/*
 * Checks the chunk form of the animatable value sources. The table from rows() gives a type id, a
 * factory and a typed comparison per source type, and the round_trip fixture sends a filled and a
 * default source of each through writing, reading, rewriting and cloning. Golden chunks pin exact
 * bytes as well, because a mistake shared by writer and reader would pass a round trip. The
 * remaining tests cover framing, vector components and malformed chunks, where both the exception
 * type and the chunk path in its text count.
 */
#include "engine/scenestore/value_source_io.h"

#include <functional>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/math_vector.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/cubic_bezier_sequence_value_source.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/uniform_wavelet_sample_sequence_value_source.h"
#include "engine/scenestore/vector_value_source.h"
#include "tests/engine/scenestore/chunk_bytes.h"
#include "tests/engine/scenestore/wavelet_reference.h"

namespace vyre::scenestore {
namespace {

using namespace testing;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using source_ptr = std::shared_ptr<animatable_value_source_base>;
template <typename T, std::size_t N>
using vec = math::vector<T, N>;

// ---- one row per type id: a source with non-default contents -------------------------

template <typename T>
std::shared_ptr<non_uniform_sample_sequence_value_source<T>> steps(std::map<float, T> samples,
                                                                   std::int32_t mode) {
    // The map orders the samples by time, so a row may list them out of order, as NSI1 does with
    // 0, 1 and 0.5.
    auto s = std::make_shared<non_uniform_sample_sequence_value_source<T>>();
    s->set_samples(std::move(samples));
    s->set_mode(mode);
    return s;
}

template <typename T, std::size_t N>
source_ptr vector_of(std::initializer_list<source_ptr> components) {
    // Fills slots from the front, and the list must not exceed N, since the index is not checked.
    // Slots beyond the list keep their default state, yet they must still be written as something
    // the reader accepts as a component, because it demands all N.
    auto v = std::make_shared<vector_value_source<T, N>>();
    std::size_t i = 0;
    for (const source_ptr& c : components) v->components()[i++].set_source(c);
    return v;
}

source_ptr bezier() {
    auto s = std::make_shared<cubic_bezier_sequence_value_source<float>>();
    // The second key has different values on its two sides, 5 and 4, so mixing them up changes the
    // result.
    s->set_keys({{0.0f, 1.0f, 1.0f, -0.5f, 0.5f, 0.25f, 2.0f}, {2.0f, 5.0f, 4.0f, -0.5f, 0.5f, -1.0f, 1.0f}});
    s->set_mode(3);
    return s;
}

source_ptr wavelet() {
    std::vector<float> x(20);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(static_cast<float>(i) * 0.7f) * 10;
    x[3] = 0;
    auto s = std::make_shared<uniform_wavelet_sample_sequence_value_source<math::wavelet::cubic_traits, float>>();
    // assign takes coefficients that are already encoded and made sparse, not the raw samples, and
    // receives them through a shared_ptr.
    s->assign({0.5f, 0.25f, 4.0f, true},
              std::make_shared<block_sparse_array<float>>(sparse(encode(x))));
    return s;
}

// The factory and comparison are std::function objects so that rows of different value types fit
// into one vector: source_ptr does not show the type, and each row brings a comparison that knows
// it.
struct round_trip_row {
    std::string id;
    std::function<source_ptr()> make;
    // Equal values at time t of the two sources.
    std::function<void(const source_ptr&, const source_ptr&, float)> compare;
};

template <typename T>
round_trip_row row(std::string id, std::function<source_ptr()> make) {
    // T survives just inside this lambda, where source_cast turns the untyped pointers back into
    // typed sources. Values must be equal, without a tolerance.
    return {std::move(id), std::move(make), [](const source_ptr& a, const source_ptr& b, float t) {
                EXPECT_EQ(source_cast<T>(a)->value_at(t), source_cast<T>(b)->value_at(t)) << "t = " << t;
            }};
}

// T is deduced from the argument, so the literal picks the source class: 1u gives an unsigned
// source and 2.0 a double one, which has no type id.
template <typename T>
source_ptr constant(T value) {
    return std::make_shared<constant_value_source<T>>(std::move(value));
}

std::vector<round_trip_row> rows() {
    // Several values sit at the edges of their type: 4000000000u does not fit a signed int, and
    // -2147483647 - 1 spells the smallest int, whose magnitude is too large for an int literal.
    // Short component lists cover vectors with unset slots.
    return {
        row<bool>("COB1", [] { return constant(true); }),
        row<int>("COI1", [] { return constant(-7); }),
        row<vec<int, 2>>("COI2", [] { return constant(vec<int, 2>{1, -2}); }),
        row<vec<int, 3>>("COI3", [] { return constant(vec<int, 3>{1, -2, 3}); }),
        row<vec<int, 4>>("COI4", [] { return constant(vec<int, 4>{1, -2, 3, -2147483647 - 1}); }),
        row<unsigned int>("COU1", [] { return constant(4000000000u); }),
        row<float>("COF1", [] { return constant(2.5f); }),
        row<vec<float, 2>>("COF2", [] { return constant(vec<float, 2>{0.5f, -1}); }),
        row<vec<float, 3>>("COF3", [] { return constant(vec<float, 3>{1, 2, 3}); }),
        row<vec<float, 4>>("COF4", [] { return constant(vec<float, 4>{1, 2, 3, 1e-30f}); }),
        row<std::string>("COST", [] { return constant(std::string("hello")); }),
        row<bool>("NSB1", [] { return steps<bool>({{0.0f, false}, {0.5f, true}, {1.0f, false}}, 3); }),
        row<int>("NSI1", [] { return steps<int>({{0.0f, 10}, {1.0f, 6}, {0.5f, -3}}, 3); }),
        row<unsigned int>("NSU1", [] { return steps<unsigned int>({{0.0f, 10u}, {1.0f, 6u}}, 1); }),
        row<float>("NSF1", [] { return steps<float>({{-1.0f, 0.5f}, {1.0f, 6.0f}}, 2); }),
        row<float>("LSF1",
                   [] {
                       // Built by hand because steps() makes a different class, whose float form
                       // has the id NSF1.
                       auto s = std::make_shared<non_uniform_linear_sample_sequence_value_source<float>>();
                       s->set_samples({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
                       s->set_mode(1);
                       return s;
                   }),
        row<float>("CBF1", bezier),
        row<float>("UCWF", wavelet),
        row<vec<bool, 2>>("VEB2", [] { return vector_of<bool, 2>({constant(true), steps<bool>({{0.0f, false}, {0.1f, true}}, 0)}); }),
        row<vec<bool, 3>>("VEB3", [] { return vector_of<bool, 3>({constant(true), constant(false), constant(true)}); }),
        row<vec<bool, 4>>("VEB4", [] { return vector_of<bool, 4>({constant(true)}); }),
        row<vec<int, 2>>("VEI2", [] { return vector_of<int, 2>({steps<int>({{0.0f, 1}, {1.0f, 2}}, 3), constant(5)}); }),
        row<vec<int, 3>>("VEI3", [] { return vector_of<int, 3>({constant(1), constant(2), constant(3)}); }),
        row<vec<int, 4>>("VEI4", [] { return vector_of<int, 4>({constant(-1)}); }),
        row<vec<unsigned int, 2>>("VEU2", [] { return vector_of<unsigned int, 2>({constant(1u), constant(2u)}); }),
        row<vec<unsigned int, 3>>("VEU3", [] { return vector_of<unsigned int, 3>({steps<unsigned int>({{0.0f, 7u}, {2.0f, 9u}}, 2)}); }),
        row<vec<unsigned int, 4>>("VEU4", [] { return vector_of<unsigned int, 4>({constant(9u)}); }),
        row<vec<float, 2>>("VEF2", [] { return vector_of<float, 2>({bezier(), wavelet()}); }),
        row<vec<float, 3>>("VEF3", [] { return vector_of<float, 3>({constant(1.0f), steps<float>({{0.0f, 1.0f}, {1.0f, 2.0f}}, 3), constant(3.0f)}); }),
        row<vec<float, 4>>("VEF4", [] { return vector_of<float, 4>({constant(4.0f), constant(3.0f), constant(2.0f), constant(1.0f)}); }),
    };
}

// Runs one row of the table per test; check() holds the whole sequence, and the two tests differ
// just in where the source comes from.
class round_trip : public ::testing::TestWithParam<round_trip_row> {
protected:
    void check(const source_ptr& original) {
        const round_trip_row& r = GetParam();
        EXPECT_EQ(chunk_id_to_string(animatable_value_source_type_id(original)), r.id);
        const bytes data = written(original);
        // A sibling after the chunk shows where the reader left the stream.
        reading in(data + chunk("NEXT", {}));
        const source_ptr copy = in.source();
        // The reader must stop exactly at the end of the chunk, pad byte included. Stopping
        // earlier or reading into NEXT would shift whatever source follows.
        EXPECT_EQ(in.position(), data.size());
        EXPECT_EQ(chunk_id_to_string(animatable_value_source_type_id(copy)), r.id);
        // The times lie before, at the start of, inside and after most of the sample ranges, so
        // the extrapolation modes are compared along with the stored values.
        for (float t : {-1.5f, 0.0f, 0.25f, 3.0f}) r.compare(original, copy, t);
        EXPECT_EQ(written(copy), data) << "written again, the bytes are the same";
        // The shared_ptr takes ownership of the clone. It is compared with the original and not
        // with the copy, so an error in reading cannot affect this step.
        const source_ptr clone(original->clone());
        for (float t : {-1.5f, 0.0f, 0.25f, 3.0f}) r.compare(original, clone, t);
    }
};

TEST_P(round_trip, filled_sources_read_back_equal) { check(GetParam().make()); }

TEST_P(round_trip, default_sources_read_back_equal) {
    // Starts from the id instead of the class, which covers creation by id together with empty
    // sequences and vectors that have no components set.
    check(create_animatable_value_source(chunk_id_for(GetParam().id)));
}

// The id becomes the test name, so a failure names its type directly. Names must be unique within
// the suite, which means one row per id.
INSTANTIATE_TEST_SUITE_P(every_type_id, round_trip, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return info.param.id; });

// The item collection (ICOL) is the thirty-first; its round trip needs a whole scene.
TEST(type_table, has_the_thirty_value_ids_and_the_item_collection) {
    // A new value type needs a row in rows() and a higher count here; without the row its round
    // trip goes untested.
    EXPECT_EQ(rows().size(), 30u);
    EXPECT_EQ(chunk_id_to_string(animatable_value_source_type_id(
                  create_animatable_value_source(chunk_id("ICOL")))),
              "ICOL");
}

// ---- golden chunks of the constants --------------------------------------------------

struct golden_case {
    // Used as the test name. The id alone would not do, as COST appears three times.
    std::string name;
    std::function<source_ptr()> make;
    // The complete chunk as hex text: id, length and body, with the pad byte where there is one.
    std::string chunk;
};

class constant_goldens : public ::testing::TestWithParam<golden_case> {};

TEST_P(constant_goldens, write_and_read_these_bytes) {
    const golden_case& c = GetParam();
    const source_ptr source = c.make();
    EXPECT_EQ(written(source), hex(c.chunk));
    reading in(hex(c.chunk));
    // Reading is checked by writing the result again: a misread value would give other bytes. The
    // check above has already tied the writer to the expected bytes.
    EXPECT_EQ(written(in.source()), hex(c.chunk));
}

// The pad differs by type. A bool has length 1 and its pad byte is not counted, whereas a string
// counts its terminator and its pad: "ab" takes 2 + 1 bytes, rounded up to 4, and "abc" takes
// exactly 4.
INSTANTIATE_TEST_SUITE_P(
    constants, constant_goldens,
    ::testing::Values(
        golden_case{"COB1", [] { return constant(true); }, "43 4F 42 31 00 00 00 01 01 00"},
        golden_case{"COI1", [] { return constant(-2); }, "43 4F 49 31 00 00 00 04 FF FF FF FE"},
        golden_case{"COU1", [] { return constant(4294967295u); }, "43 4F 55 31 00 00 00 04 FF FF FF FF"},
        golden_case{"COF1", [] { return constant(1.0f); }, "43 4F 46 31 00 00 00 04 3F 80 00 00"},
        golden_case{"COF3", [] { return constant(vec<float, 3>{1, 2, 3}); },
                    "43 4F 46 33 00 00 00 0C 3F 80 00 00 40 00 00 00 40 40 00 00"},
        golden_case{"COST_empty", [] { return constant(std::string()); }, "43 4F 53 54 00 00 00 02 00 00"},
        golden_case{"COST_ab", [] { return constant(std::string("ab")); },
                    "43 4F 53 54 00 00 00 04 61 62 00 00"},
        golden_case{"COST_abc", [] { return constant(std::string("abc")); },
                    "43 4F 53 54 00 00 00 04 61 62 63 00"}),
    [](const auto& info) { return info.param.name; });

TEST(constant_sources, any_non_zero_bool_byte_is_true_and_written_as_one) {
    // The byte 07 is normalised when read, so writing the source again does not reproduce the
    // input here.
    reading in(hex("43 4F 42 31 00 00 00 01 07 00"));
    const source_ptr flag = in.source();
    EXPECT_TRUE(source_cast<bool>(flag)->value_at(0.0f));
    EXPECT_EQ(written(flag), hex("43 4F 42 31 00 00 00 01 01 00"));
}

TEST(constant_sources, a_short_body_fails_on_the_missing_component) {
    // COF3 lacks its third float, and more bytes follow in the next chunk. The read has to stop at
    // the end of COF3 instead of taking them.
    reading in(chunk("COF3", f32(1) + f32(2)) + chunk("COF1", f32(9)));
    EXPECT_EQ(error_text<exceptions::any_error>([&] { in.source(); }),
              "IFF chunks COF3: Attempted to read past end of IFF chunk \"COF3\"");
}

TEST(constant_sources, hold_their_value_at_every_time) {
    const auto c = std::make_shared<constant_value_source<float>>(3.5f);
    // NaN is included because a constant must not compare or compute with the time at all.
    for (float t : {-1e30f, 0.0f, NAN, 1e30f}) EXPECT_EQ(c->value_at(t), 3.5f);
}

TEST(constant_sources, unidentified_vector_constants_have_working_slots) {
    writing out;
    // These two types have no type id, so they cannot go through out.source(); their bodies are
    // written directly into a chunk opened by hand.
    iff_chunk_writer w = out.root().begin(chunk_id("BODY"));
    constant_value_source<vec<bool, 3>>({true, false, true}).write(w, out.context());
    constant_value_source<vec<unsigned int, 2>>({1u, 0xFFFFFFFFu}).write(w, out.context());
    w.end_chunk();
    // Values are packed without alignment: three bytes for the bools, then eight for the two
    // integers with the high byte first. The body has 11 bytes, an odd number.
    EXPECT_EQ(out.written(), chunk("BODY", hex("01 00 01 00 00 00 01 FF FF FF FF")));
    reading in(out.written());
    iff_chunk_reader body = in.root().open();
    constant_value_source<vec<bool, 3>> flags;
    constant_value_source<vec<unsigned int, 2>> numbers;
    // Both sources read from the same open body, so the first must take exactly its three bytes or
    // the integers come out shifted.
    flags.read(body, in.context());
    numbers.read(body, in.context());
    EXPECT_EQ(flags.value_at(0), (vec<bool, 3>{true, false, true}));
    EXPECT_EQ(numbers.value_at(0), (vec<unsigned int, 2>{1u, 0xFFFFFFFFu}));
}

// ---- framing ------------------------------------------------------------------------

TEST(source_framing, unread_trailing_bytes_and_pads_are_skipped) {
    // The length is 8 but a float uses 4, so the other four bytes must be skipped. Reading 2.0
    // from the next chunk proves that the stream was left in the right place.
    reading in(hex("43 4F 46 31 00 00 00 08 3F 80 00 00 DE AD BE EF") + chunk("COF1", f32(2)));
    EXPECT_EQ(source_cast<float>(in.source())->value_at(0), 1.0f);
    EXPECT_EQ(source_cast<float>(in.source())->value_at(0), 2.0f);

    // Length 5 is odd. The string ends at its zero byte, the 58 after it stays unread, and the
    // final 00 is a pad outside the length; both must be passed to reach COF1.
    reading text(hex("43 4F 53 54 00 00 00 05 61 62 63 00 58 00") + chunk("COF1", f32(3)));
    EXPECT_EQ(source_cast<std::string>(text.source())->value_at(0), "abc");
    EXPECT_EQ(source_cast<float>(text.source())->value_at(0), 3.0f);
}

TEST(source_framing, vectors_write_their_components_inline) {
    // The length 0x24 is 36: three components with an eight-byte header and four bytes of value
    // each. Nothing numbers the components, so their order alone assigns them to slots.
    EXPECT_EQ(written(vector_of<float, 3>({constant(1.0f), constant(2.0f), constant(3.0f)})),
              hex("56 45 46 33 00 00 00 24 43 4F 46 31 00 00 00 04 3F 80 00 00 43 4F 46 31 00 00 00 "
                  "04 40 00 00 00 43 4F 46 31 00 00 00 04 40 40 00 00"));
}

TEST(source_framing, unknown_ids_make_no_source) {
    reading in(chunk("XXXX", {}));
    EXPECT_EQ(error_text<exceptions::any_error>([&] { in.source(); }),
              "IFF chunks XXXX: Unsupported animatable value source type \"XXXX\"");
}

TEST(source_framing, a_source_without_type_id_writes_nothing) {
    const source_ptr flags = vector_of<bool, 2>({constant(true), constant(false)});
    // Simplifying turns the constant vector into a constant of type vector<bool, 2>, a class that
    // evaluates but has no id to be written under.
    const source_ptr simplified = flags->simplify(flags);
    writing out;
    out.source(constant(1.0f));
    const bytes before = out.written();
    EXPECT_THAT(error_text<exceptions::any_error>([&] { out.source(simplified); }),
                MatchesRegex("No type id defined for .*vector<bool, 2.*, in animatable_value_source_base"));
    // The id must be looked up before a header goes out; otherwise the failed write would leave a
    // partial chunk behind the first source.
    EXPECT_EQ(out.written(), before);
}

TEST(source_framing, a_failing_body_still_ends_its_chunk) {
    // The second component is a double source behind a float holder: it has no type id,
    // so the vector's body fails after its first component.
    auto v = std::make_shared<vector_value_source<float, 2>>();
    v->components()[0].set_source(constant(1.0f));
    v->components()[1].set_source(constant(2.0));
    writing out;
    EXPECT_THAT(error_text<exceptions::any_error>([&] { out.source(v); }),
                HasSubstr("constant_value_source<double>"));
    // The exception reaches the caller, yet the chunk is closed with the length of what was
    // written: 12 bytes for the one finished component. The output stays parseable.
    EXPECT_EQ(out.written(), chunk("VEF2", chunk("COF1", f32(1))));
}

// ---- vector sources -----------------------------------------------------------------

TEST(vector_sources, constant_vectors_simplify_to_a_vector_constant) {
    const source_ptr v = vector_of<float, 3>({constant(1.0f), constant(2.0f), constant(3.0f)});
    EXPECT_TRUE(v->is_constant());
    // The simplified source is written as a single COF3 of 20 bytes, where the vector with its
    // three component chunks takes 44.
    EXPECT_EQ(written(v->simplify(v)), hex("43 4F 46 33 00 00 00 0C 3F 80 00 00 40 00 00 00 40 40 00 00"));
}

TEST(vector_sources, an_animated_component_keeps_the_vector) {
    // One animated slot is enough to keep the vector, even with the other two unset. simplify then
    // returns the very same object.
    const source_ptr v = vector_of<float, 3>({steps<float>({{0.0f, 1.0f}, {1.0f, 2.0f}}, 0)});
    EXPECT_FALSE(v->is_constant());
    EXPECT_EQ(v->simplify(v), v);
}

TEST(vector_sources, components_of_another_type_are_incompatible) {
    // A float component is not converted to int. The path names just VEI2 because the component's
    // own chunk is already closed when the slot refuses the source.
    reading in(chunk("VEI2", chunk("COF1", f32(1)) + chunk("COI1", u32(2))));
    EXPECT_THAT(error_text<incompatible_value_exception>([&] { in.source(); }),
                MatchesRegex("IFF chunks VEI2: .*constant_value_source<float>.* is not convertible to int"));
}

TEST(vector_sources, clones_share_no_component) {
    const auto v = std::static_pointer_cast<vector_value_source<float, 3>>(vector_of<float, 3>(
        {constant(1.0f), steps<float>({{0.0f, 1.0f}, {1.0f, 2.0f}}, 3), constant(3.0f)}));
    const source_ptr copy_base(v->clone());
    const auto copy = std::static_pointer_cast<vector_value_source<float, 3>>(copy_base);
    for (float t : {-2.0f, 0.0f, 0.5f, 7.0f}) EXPECT_EQ(copy->value_at(t), v->value_at(t));
    for (std::size_t i = 0; i < 3; ++i) {
        // Equal values would also result from shared components, so the pointers are compared too:
        // changing a component of the copy must not reach the original.
        EXPECT_NE(copy->components()[i].source(), v->components()[i].source());
    }
}

TEST(vector_sources, a_missing_component_is_past_the_end_of_the_vector) {
    // A third COF1 does follow, but outside the vector. Taking it would fill the slot with 3 and
    // steal a source that belongs to whatever is read next.
    reading in(chunk("VEF3", chunk("COF1", f32(1)) + chunk("COF1", f32(2))) + chunk("COF1", f32(3)));
    EXPECT_EQ(error_text<exceptions::any_error>([&] { in.source(); }),
              "IFF chunks VEF3: Attempted to read past end of IFF chunk \"VEF3\"");
}

// ---- hostile input ------------------------------------------------------------------

TEST(hostile_sources, errors_carry_the_path_of_the_open_chunks) {
    // SAMP holds a time without its value. The path lists the chunks open at that moment from the
    // outside in, so the finished COF1 does not appear.
    reading in(chunk("VEF3", chunk("COF1", f32(1)) +
                                 chunk("NSF1", chunk("EXPM", u32(0)) + chunk("SAMP", f32(1)))));
    EXPECT_EQ(error_text<exceptions::any_error>([&] { in.source(); }),
              "IFF chunks VEF3/NSF1/SAMP: Attempted to read past end of IFF chunk \"SAMP\"");
    // A path left in the context would end up in front of the next, unrelated error.
    EXPECT_FALSE(in.context().error_path) << "the path is added once and then forgotten";
}

TEST(hostile_sources, deep_vector_nesting_is_refused_not_recursed) {
    bytes tree = chunk("COF1", f32(1));
    // Each level is a VEF3 whose first component is the level below.
    for (int i = 0; i < 300; ++i) tree = chunk("VEF3", tree);
    reading in(tree);
    EXPECT_THAT(error_text<scenestore_exception>([&] { in.source(); }),
                HasSubstr("IFF chunks nested too deeply in IFF chunk \"VEF3\""));
}

} // namespace
} // namespace vyre::scenestore
