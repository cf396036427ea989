// Transformations: golden matrices, the laws of multiply_left/right, simplification and
// the chunk forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/transformation_kinds.h"
#include "engine/scenestore/vector_value_source.h"
#include "tests/engine/scenestore/scene_bytes.h"

namespace vyre::scenestore::testing {
namespace {

using source_ptr = std::shared_ptr<animatable_value_source_base>;
using math::matrix4;
constexpr float half_pi = 1.57079632679f;

source_ptr c3(float x, float y, float z) {
    return std::make_shared<constant_value_source<float3>>(float3{x, y, z});
}
source_ptr c4(float x, float y, float z, float w) {
    return std::make_shared<constant_value_source<float4>>(float4{x, y, z, w});
}

// For kinds that have an amount() holder. The source must match the kind's width: three floats for
// translation, rotation and scaling, four for rotation_quaternion.
template <typename Kind>
std::shared_ptr<Kind> with_amount(const source_ptr& amount) {
    auto t = std::make_shared<Kind>();
    t->amount().set_source(amount);
    return t;
}

// The matrix stands left of a column vector. With the default w of 0 the translation column drops
// out and the vector acts as a direction; pass w = 1 to move a point.
math::vector<float, 4> apply(const matrix4& m, float x, float y, float z, float w = 0.0f) {
    return m * math::vector<float, 4>{x, y, z, w};
}

// The tolerance is absolute and per element; 0 demands equal values.
void expect_near(const matrix4& actual, const matrix4& expected, float tolerance = 1e-6f) {
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "element " << r << "," << c;
        }
    }
}

// Compares x, y and z; w is left unchecked.
void expect_vector(const math::vector<float, 4>& v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-6f);
    EXPECT_NEAR(v[1], y, 1e-6f);
    EXPECT_NEAR(v[2], z, 1e-6f);
}

matrix4 diag(float a, float b, float c) {
    matrix4 m = matrix4::identity();
    m(0, 0) = a;
    m(1, 1) = b;
    m(2, 2) = c;
    return m;
}

TEST(rotation, euler_axes_turn_as_expected) {
    // The amount holds one angle in radians per axis, in the order x, y, z. Positive angles turn
    // right-handed: about z takes x to y, about x takes y to z, about y takes z to x.
    expect_vector(apply(with_amount<rotation>(c3(0, 0, half_pi))->matrix_at(0), 1, 0, 0), 0, 1, 0);
    expect_vector(apply(with_amount<rotation>(c3(half_pi, 0, 0))->matrix_at(0), 0, 1, 0), 0, 0, 1);
    expect_vector(apply(with_amount<rotation>(c3(0, half_pi, 0))->matrix_at(0), 0, 0, 1), 1, 0, 0);
}

TEST(rotation_quaternion, normalised_or_not_turns_x_to_y) {
    const float h = std::sqrt(0.5f);
    expect_vector(apply(with_amount<rotation_quaternion>(c4(0, 0, h, h))->matrix_at(0), 1, 0, 0), 0, 1, 0);
    // The components are ordered x, y, z, w. (0, 0, 2, 2) has length sqrt(8), so it gives the same
    // quarter turn about z only if the matrix is built from the normalised quaternion.
    expect_vector(apply(with_amount<rotation_quaternion>(c4(0, 0, 2, 2))->matrix_at(0), 1, 0, 0), 0, 1, 0);
}

TEST(rotation_quaternion, without_amount_is_a_zero_block) {
    // With no amount the result is not the identity: the upper 3x3 block is zero and just the
    // corner element is 1. The exact comparison also rules out NaN from dividing by a zero length.
    matrix4 expected{};
    expected(3, 3) = 1.0f;
    EXPECT_EQ(rotation_quaternion().matrix_at(0), expected);
}

// Quaternion product with the scalar part in element 3. In hamilton(a, b) the turn of b is applied
// first, then that of a.
float4 hamilton(const float4& a, const float4& b) {
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
            a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
            a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
            a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// Expands the upper 3x3 block along its first row. A mirrored matrix also passes the
// orthonormality check, so the sign of the determinant is what proves a pure rotation.
float determinant3(const matrix4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

TEST(rotation, equals_the_quaternion_of_z_y_x_and_is_orthonormal) {
    // The fixed seed repeats the same engine sequence on each run, so a failure can be reproduced.
    // The angle range reaches slightly past half a turn on both sides.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    for (int i = 0; i < 50; ++i) {
        const float a = angle(random), b = angle(random), c = angle(random);
        const float4 qx{std::sin(a / 2), 0, 0, std::cos(a / 2)};
        const float4 qy{0, std::sin(b / 2), 0, std::cos(b / 2)};
        const float4 qz{0, 0, std::sin(c / 2), std::cos(c / 2)};
        // The product qz * qy * qx turns about x first, then y, then z, which fixes the order in
        // which rotation combines its three angles.
        const float4 q = hamilton(hamilton(qz, qy), qx);
        const matrix4 euler = with_amount<rotation>(c3(a, b, c))->matrix_at(0);
        expect_near(euler, with_amount<rotation_quaternion>(c4(q[0], q[1], q[2], q[3]))->matrix_at(0));
        expect_near(euler * math::transpose(euler), matrix4::identity());
        EXPECT_NEAR(determinant3(euler), 1.0f, 1e-5f);
    }
}

TEST(scaling, factors_are_clamped_as_the_formula_says) {
    EXPECT_EQ(scaling().matrix_at(0), diag(0.01f, 0.01f, 0.01f));
    // Factors are kept at least 0.01 away from zero with their sign preserved: 0 becomes 0.01,
    // -0.005 becomes -0.01, and 0.02 passes unchanged.
    EXPECT_EQ(with_amount<scaling>(c3(0, -0.005f, 0.02f))->matrix_at(0), diag(0.01f, -0.01f, 0.02f));
    // -0.0f counts as not negative and gives +0.01. NaN, which fails every ordered comparison,
    // ends up as -0.01 instead of spreading into the matrix.
    EXPECT_EQ(with_amount<scaling>(c3(-0.0f, 0.01f, std::numeric_limits<float>::quiet_NaN()))->matrix_at(0),
              diag(0.01f, 0.01f, -0.01f));
}

TEST(matrix_scaling, nine_values_fill_the_upper_block_row_by_row) {
    matrix_scaling m;
    for (int i = 0; i < 9; ++i) {
        // Slot i goes to row i / 3, column i % 3: slot 5 holds 6 and lands at (1, 2). Nine
        // distinct values make a transposed fill visible.
        m.values()[i].set_source(source_ptr(std::make_shared<constant_value_source<float>>(float(i + 1))));
    }
    const matrix4 r = m.matrix_at(0);
    EXPECT_EQ(r(0, 0), 1); EXPECT_EQ(r(0, 1), 2); EXPECT_EQ(r(0, 2), 3);
    EXPECT_EQ(r(1, 0), 4); EXPECT_EQ(r(1, 1), 5); EXPECT_EQ(r(1, 2), 6);
    EXPECT_EQ(r(2, 0), 7); EXPECT_EQ(r(2, 1), 8); EXPECT_EQ(r(2, 2), 9);
    EXPECT_EQ(r(3, 3), 1);
}

std::shared_ptr<oriented_scaling> oriented(const source_ptr& turn, const source_ptr& amount) {
    auto o = std::make_shared<oriented_scaling>();
    // A null turn leaves the rotation unset, which is a case of its own and not the same as a
    // rotation by zero.
    if (turn) o->set_rotation(with_amount<rotation>(turn));
    o->amount().set_source(amount);
    return o;
}

TEST(oriented_scaling, scales_along_the_rotated_axes) {
    // The factor 2 belongs to the local x axis. After a quarter turn about z that axis lies along
    // y, so y is the direction that doubles.
    expect_near(oriented(c3(0, 0, half_pi), c3(2, 1, 1))->matrix_at(0), diag(1, 2, 1));
}

TEST(oriented_scaling, without_a_rotation_scales_along_the_axes) {
    EXPECT_EQ(oriented(nullptr, c3(2, 3, 4))->matrix_at(0), diag(2, 3, 4));
}

TEST(oriented_scaling, simplified_caches_the_unclamped_matrix) {
    // Two equal objects are needed because simplify stores the matrix in the object it is called
    // on. The live one clamps the factor 0 to 0.01, the cached one keeps 0, so simplifying changes
    // the result for factors this small.
    const auto live = oriented(c3(0, 0, half_pi), c3(0, 1, 1));
    expect_near(live->matrix_at(0), diag(1, 0.01f, 1));
    const auto cached = oriented(c3(0, 0, half_pi), c3(0, 1, 1));
    const std::shared_ptr<transformation> self = cached;
    EXPECT_EQ(cached->simplify(self), self);
    EXPECT_TRUE(cached->is_cached());
    // The time no longer matters once the matrix is cached.
    expect_near(cached->matrix_at(5), diag(1, 0, 1));
}

TEST(translation, sequence_order_decides_the_result) {
    transformation_sequence first_move;
    // Elements multiply from left to right, so the last one acts on the point first. Here (1, 0,
    // 0) turns to (0, 1, 0) and then moves to (1, 1, 0); in the other order it moves to (2, 0, 0)
    // and then turns to (0, 2, 0).
    first_move.elements() = {with_amount<translation>(c3(1, 0, 0)), with_amount<rotation>(c3(0, 0, half_pi))};
    expect_vector(apply(first_move.matrix_at(0), 1, 0, 0, 1), 1, 1, 0);
    transformation_sequence first_turn;
    first_turn.elements() = {with_amount<rotation>(c3(0, 0, half_pi)), with_amount<translation>(c3(1, 0, 0))};
    expect_vector(apply(first_turn.matrix_at(0), 1, 0, 0, 1), 0, 2, 0);
}

// Every kind, for the multiply laws.
std::vector<std::pair<std::string, std::function<std::shared_ptr<transformation>()>>> kinds() {
    // Pairs the type id with a factory, so each call builds a fresh object. Keep TSEQ last: the
    // sequence test fetches it with back() and casts it without a check.
    return {
        {"TRAN", [] { return with_amount<translation>(c3(1, -2, 3)); }},
        {"ROTA", [] { return with_amount<rotation>(c3(0.3f, -0.7f, 1.1f)); }},
        {"RQTN", [] { return with_amount<rotation_quaternion>(c4(0.1f, 0.2f, 0.3f, 0.9f)); }},
        {"SCAL", [] { return with_amount<scaling>(c3(2, 0.5f, -3)); }},
        {"MSCL", [] {
             auto m = std::make_shared<matrix_scaling>();
             for (int i = 0; i < 9; ++i) {
                 m->values()[i].set_source(source_ptr(std::make_shared<constant_value_source<float>>(0.5f * float(i) - 1)));
             }
             return std::static_pointer_cast<transformation>(m);
         }},
        {"OSCL", [] { return std::static_pointer_cast<transformation>(oriented(c3(0.2f, 0.4f, 0.6f), c3(2, 3, 4))); }},
        {"CMTN", [] {
             matrix4 m = matrix4::identity();
             // Fills off-diagonal elements and the translation column, so both parts of the matrix
             // take part in the products.
             m(0, 1) = 0.5f; m(1, 3) = 4; m(2, 0) = -1;
             return std::static_pointer_cast<transformation>(std::make_shared<constant_matrix_transformation>(m));
         }},
        {"TSEQ", [] {
             auto s = std::make_shared<transformation_sequence>();
             s->elements() = {with_amount<translation>(c3(1, 2, 3)), with_amount<rotation>(c3(0.5f, 0, 0.2f)),
                              with_amount<scaling>(c3(2, 2, 1))};
             return std::static_pointer_cast<transformation>(s);
         }},
    };
}

// Fills the upper three rows and leaves the last at 0, 0, 0, 1, so the multiply laws are checked
// for affine matrices.
matrix4 random_affine(std::mt19937& random) {
    std::uniform_real_distribution<float> value(-2, 2);
    matrix4 m = matrix4::identity();
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 4; ++c) m(r, c) = value(random);
    }
    return m;
}

TEST(transformation, multiply_left_and_right_agree_with_the_matrix) {
    std::mt19937 random(3);
    for (const auto& [id, make] : kinds()) {
        const auto t = make();
        EXPECT_EQ(chunk_id_to_string(transformation_type_id(*t)), id);
        for (int i = 0; i < 5; ++i) {
            const matrix4 m = random_affine(random);
            // Both calls change their argument in place: multiply_left puts the transformation
            // before m, multiply_right after it. A random m hardly ever commutes with the
            // transformation, so swapped sides show up.
            matrix4 left = m;
            t->multiply_left(left, 0.5f);
            expect_near(left, t->matrix_at(0.5f) * m, 1e-5f);
            matrix4 right = m;
            t->multiply_right(right, 0.5f);
            expect_near(right, m * t->matrix_at(0.5f), 1e-5f);
        }
    }
}

TEST(transformation_sequence, agrees_with_the_product_of_its_elements) {
    const auto s = std::static_pointer_cast<transformation_sequence>(kinds().back().second());
    // Each element is appended on the right, starting from the identity, which is the order
    // matrix_at must follow.
    matrix4 product = matrix4::identity();
    for (const auto& e : s->elements()) product = product * e->matrix_at(0);
    expect_near(s->matrix_at(0), product, 1e-5f);
}

std::shared_ptr<transformation> round_trip(const transformation& t, bytes* written_bytes = nullptr) {
    writing out;
    write_transformation(out.root(), t, out.context());
    // Copied before reading starts, so the caller has the bytes even if reading throws.
    if (written_bytes) *written_bytes = out.written();
    reading in(out.written());
    return read_transformation(in.root(), in.context());
}

TEST(transformation, every_kind_reads_back_equal) {
    for (const auto& [id, make] : kinds()) {
        const auto t = make();
        bytes first;
        const auto copy = round_trip(*t, &first);
        EXPECT_EQ(chunk_id_to_string(transformation_type_id(*copy)), id);
        // Zero tolerance: the amounts are stored as 32-bit floats and must come back without any
        // change.
        expect_near(copy->matrix_at(0.5f), t->matrix_at(0.5f), 0);
        bytes second;
        round_trip(*copy, &second);
        // Byte equality also covers contents that a matrix at the single time 0.5 would not
        // reveal.
        EXPECT_EQ(first, second) << id;
    }
}

TEST(constant_matrix_transformation, chunk_is_row_by_row) {
    matrix4 m{};
    // Element (r, c) holds 4r + c, so (1, 2) is 6 and the expected floats simply count up.
    for (int i = 0; i < 16; ++i) m(std::size_t(i) / 4, std::size_t(i) % 4) = float(i);
    bytes written_bytes;
    round_trip(constant_matrix_transformation(m), &written_bytes);
    // Two nested chunks share one id. The inner length 0x40 is 64, sixteen floats of four bytes;
    // the outer 0x48 adds the eight bytes of the inner header.
    bytes expected = hex("43 4D 54 4E 00 00 00 48 43 4D 54 4E 00 00 00 40");
    for (int i = 0; i < 16; ++i) expected = expected + f32(float(i));
    EXPECT_EQ(written_bytes, expected);
}

TEST(transformation_sequence, identity_elements_are_dropped_on_reading) {
    // TRAN has two roles: inside a sequence it frames an element and holds the chunk of the
    // element's kind, while elsewhere it is the id of translation itself.
    const bytes identity_rota = chunk("TRAN", chunk("ROTA", chunk("AMNT", chunk("COF3", f32(0) + f32(0) + f32(0)))));
    const bytes identity_rqtn =
        chunk("TRAN", chunk("RQTN", chunk("AMNT", chunk("COF4", f32(0) + f32(0) + f32(0) + f32(1)))));
    reading in(chunk("TSEQ", identity_rota + identity_rqtn));
    const auto t = read_transformation(in.root(), in.context());
    EXPECT_TRUE(std::static_pointer_cast<transformation_sequence>(t)->elements().empty());
    // An empty sequence is still a valid transformation, with the empty product as its matrix.
    EXPECT_EQ(t->matrix_at(1), matrix4::identity());
}

TEST(transformation, simplify_gives_empty_for_identities) {
    // simplify returns null for an identity, and callers must expect that. The zero translation at
    // the end is the exception: it returns itself and stays in place.
    std::shared_ptr<transformation> t = with_amount<rotation>(c3(0, 0, 0));
    EXPECT_FALSE(t->simplify(t));
    t = with_amount<rotation_quaternion>(c4(0, 0, 0, 1));
    EXPECT_FALSE(t->simplify(t));
    t = oriented(c3(0, 0, 0), c3(1, 1, 1));
    EXPECT_FALSE(t->simplify(t));
    t = with_amount<translation>(c3(0, 0, 0));
    EXPECT_EQ(t->simplify(t), t);
}

TEST(transformation, is_animated_follows_the_amount) {
    auto vector = std::make_shared<vector_value_source<float, 3>>();
    auto line = std::make_shared<non_uniform_linear_sample_sequence_value_source<float>>();
    line->set_samples({{0.0f, 0.0f}, {1.0f, 1.0f}});
    vector->components()[0].set_source(source_ptr(line));
    EXPECT_TRUE(with_amount<translation>(vector)->is_animated());
    EXPECT_FALSE(constant_matrix_transformation().is_animated());
    auto o = std::make_shared<oriented_scaling>();
    // The rotation moves but the amount is constant, and the answer is false: for this kind the
    // amount alone decides.
    o->set_rotation(with_amount<rotation>(vector));
    o->amount().set_source(c3(1, 2, 3));
    EXPECT_FALSE(o->is_animated());
}

TEST(transformation, unknown_ids_and_classes_raise) {
    reading in(chunk("XXXX", {}));
    EXPECT_NE(scene_error<exceptions::any_error>([&] { read_transformation(in.root(), in.context()); })
                  .find("Unsupported transformation type \"XXXX\""),
              std::string::npos);
    // Deriving from a known kind is not enough, since the id belongs to the exact class of the
    // object.
    class homemade : public constant_matrix_transformation {};
    EXPECT_NE(scene_error<exceptions::any_error>([] { transformation_type_id(homemade()); })
                  .find("No type id defined for "),
              std::string::npos);
}

TEST(transformation, a_wrong_amount_type_is_incompatible) {
    // COF1 is a well-formed source of one float, but a translation needs three, so the failure
    // comes from attaching the source and not from parsing it.
    reading in(chunk("TRAN", chunk("AMNT", chunk("COF1", f32(1)))));
    EXPECT_NE(scene_error<incompatible_value_exception>([&] { read_transformation(in.root(), in.context()); })
                  .find("is not convertible to"),
              std::string::npos);
}

} // namespace
} // namespace vyre::scenestore::testing
