/*
 * Fixes the conventions of matrix4: entries are addressed by row and column, vectors are columns
 * on the right of the product, and translation sits in column three. Small builders make
 * translations, rotations and scales, which the tests multiply, transpose and invert. Matrices
 * without a usable inverse have to raise matrix_not_invertible with the text the caller passed.
 */
#include "engine/core/math_matrix.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace vyre::math {
namespace {

matrix4 translation(float x, float y, float z) {
    matrix4 m = matrix4::identity();
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return m;
}

// A positive angle turns the x axis towards the y axis: (1, 0) becomes (cos, sin).
matrix4 rotation_z(float radians) {
    matrix4 m = matrix4::identity();
    m(0, 0) = std::cos(radians);
    m(0, 1) = -std::sin(radians);
    m(1, 0) = std::sin(radians);
    m(1, 1) = std::cos(radians);
    return m;
}

// The same turn one axis further on: a positive angle takes y towards z.
matrix4 rotation_x(float radians) {
    matrix4 m = matrix4::identity();
    m(1, 1) = std::cos(radians);
    m(1, 2) = -std::sin(radians);
    m(2, 1) = std::sin(radians);
    m(2, 2) = std::cos(radians);
    return m;
}

matrix4 scale(float x, float y, float z) {
    matrix4 m = matrix4::identity();
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

void expect_near_identity(const matrix4& m, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, tolerance) << "row " << r << " column " << c;
        }
    }
}

TEST(matrix, translation_sits_in_column_three_and_acts_on_column_vectors) {
    const vector<float, 4> p = translation(1, 2, 3) * vector<float, 4>{{10, 20, 30, 1}};
    EXPECT_EQ(p, (vector<float, 4>{{11, 22, 33, 1}}));
    // The fourth component multiplies the translation column. With 1 the point moves from 10 to 11
    // in x, and with 0 the vector is a direction and stays as it is.
    const vector<float, 4> d = translation(1, 2, 3) * vector<float, 4>{{10, 20, 30, 0}};
    EXPECT_EQ(d, (vector<float, 4>{{10, 20, 30, 0}}));
}

TEST(matrix, product_applies_the_right_factor_first) {
    // parent world x local: scale first, then translate.
    const matrix4 world = translation(5, 0, 0) * scale(2, 2, 2);
    // Scaling takes the point to (2, 2, 2) and the translation then gives 2 + 5 = 7 in x. The
    // other order would give (1 + 5) * 2 = 12.
    const vector<float, 4> p = world * vector<float, 4>{{1, 1, 1, 1}};
    EXPECT_EQ(p, (vector<float, 4>{{7, 2, 2, 1}}));
    EXPECT_EQ(matrix4::identity() * world, world);
    EXPECT_EQ(world * matrix4::identity(), world);
}

TEST(matrix, transpose_swaps_rows_and_columns) {
    matrix4 m{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The entries 0 to 15 are all different, so a value that lands in the wrong place
            // can't go unnoticed.
            m(r, c) = static_cast<float>(r * 4 + c);
        }
    }
    const matrix4 t = transpose(m);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(t(r, c), m(c, r));
        }
    }
    EXPECT_EQ(transpose(t), m);
}

TEST(matrix_invert, rotation_translation_scale_times_inverse_is_identity) {
    const matrix4 m = translation(1.5f, -2.0f, 30.0f) * rotation_z(0.7f) * rotation_x(-1.1f) *
                      scale(2.0f, 0.5f, 3.0f);
    const matrix4 inverse = invert(m, "m");
    // Both orders are checked, within a tolerance because the entries are rounded floats.
    expect_near_identity(m * inverse, 1e-5f);
    expect_near_identity(inverse * m, 1e-5f);
}

TEST(matrix_invert, small_but_regular_scale_inverts) {
    // Its determinant is 1e-9: an epsilon on the determinant would call it singular.
    const matrix4 inverse = invert(scale(1e-3f, 1e-3f, 1e-3f), "small");
    // The tolerance is absolute: 0.01 on 1000 is a relative error of 1e-5.
    EXPECT_NEAR(inverse(0, 0), 1000.0f, 1e-2f);
    EXPECT_NEAR(inverse(2, 2), 1000.0f, 1e-2f);
    EXPECT_EQ(inverse(3, 3), 1.0f);
}

struct singular_case {
    const char* name;
    matrix4 m;
};

// Works on its own copy and returns it, so a case can be built in a single expression.
matrix4 with(matrix4 m, int row, int column, float value) {
    m(row, column) = value;
    return m;
}

// A column of zeros makes the determinant zero while the other columns keep ordinary values,
// unlike the all-zero matrix among the cases.
matrix4 zero_column() {
    matrix4 m = translation(1, 2, 3) * rotation_z(0.3f);
    for (int r = 0; r < 4; ++r) {
        m(r, 1) = 0.0f;
    }
    return m;
}

class singular_matrix : public testing::TestWithParam<singular_case> {};

TEST_P(singular_matrix, raises_with_the_given_message) {
    try {
        invert(GetParam().m, "Couldn't invert projection matrix.");
        // Reached only when invert returns. An exception of another type isn't caught here and
        // fails the test through the framework.
        FAIL() << "no exception";
    } catch (const matrix_not_invertible& e) {
        EXPECT_STREQ(e.what(), "Couldn't invert projection matrix.");
        EXPECT_TRUE(e.contexts().empty());
    }
}

const float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

// The infinite and NaN entries check that input which isn't finite is refused instead of spreading
// into the result. The overflow case has a nonzero determinant, so a test for zero alone would let
// it through: 1 / 1e-39 is 1e39, and the largest float is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    cases, singular_matrix,
    testing::Values(singular_case{"zero_column", zero_column()},
                    singular_case{"infinite_entry", with(matrix4::identity(), 0, 0, inf)},
                    singular_case{"nan_entry", with(matrix4::identity(), 2, 1, nan)},
                    singular_case{"zero_matrix", matrix4{}},
                    // Regular, but its inverse holds 1e39, beyond float's range.
                    singular_case{"inverse_overflows", with(matrix4::identity(), 1, 1, 1e-39f)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::math
