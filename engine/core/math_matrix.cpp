/*
 * Inverts a 4x4 matrix as its adjugate divided by its determinant. The elements are widened to
 * double, reduced once to twelve 2x2 minors, and those minors feed both the determinant and the
 * adjugate. Each quotient is range-checked before it becomes a float again, so a caller gets a
 * fully finite inverse or an exception.
 */
#include "engine/core/math_matrix.h"

#include <cmath>
#include <limits>

namespace vyre::math {

matrix_not_invertible::matrix_not_invertible(const std::string& message) {
    set_message(message.c_str());
}

namespace {

// In both arrays the indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23. Index i
// and index 5 - i therefore cover all four columns between them, which the determinant relies on.
struct minors {
    // 2x2 determinants of the top two rows (s) and the bottom two rows (c).
    double s[6];
    double c[6];
};

minors two_by_two(const double a[4][4]) {
    minors m{};
    m.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    m.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    m.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    m.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    m.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    m.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    m.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    m.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    m.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    m.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    m.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    m.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    return m;
}

// The transposed cofactor matrix (adjugate) from the 2x2 minors.
void adjugate(const double a[4][4], const minors& m, double out[4][4]) {
    // Result columns 0 and 1 combine elements of the top two rows with the bottom minors; columns
    // 2 and 3 combine elements of the bottom two rows with the top minors.
    const double* s = m.s;
    const double* c = m.c;
    out[0][0] = a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3];
    out[0][1] = -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3];
    out[0][2] = a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3];
    out[0][3] = -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3];
    out[1][0] = -a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1];
    out[1][1] = a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1];
    out[1][2] = -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1];
    out[1][3] = a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1];
    out[2][0] = a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0];
    out[2][1] = -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0];
    out[2][2] = a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0];
    out[2][3] = -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0];
    out[3][0] = -a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0];
    out[3][1] = a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0];
    out[3][2] = -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0];
    out[3][3] = a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0];
}

} // namespace

matrix4 invert(const matrix4& m, const std::string& message) {
    // A product of four finite floats stays between about 1e-180 and 1e154 in size, or is zero, so
    // in double it neither overflows nor vanishes.
    double a[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m.elements[r][c];
        }
    }
    const minors k = two_by_two(a);
    // Laplace expansion along the top two rows: each top minor times the bottom minor of the other
    // two columns. For a diagonal of 2, 2, 2, 1, s[0] is 4 and c[5] is 2, giving 8; adj[0][0] is
    // 4, so the first element of the inverse is 0.5.
    const double det = k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] +
                       k.s[3] * k.c[2] - k.s[4] * k.c[1] + k.s[5] * k.c[0];
    if (det == 0.0 || !std::isfinite(det)) {
        throw matrix_not_invertible(message);
    }
    double adj[4][4];
    adjugate(a, k, adj);
    matrix4 result{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Checked before narrowing: a double beyond float's range has no float value.
            const double value = adj[r][c] / det;
            // Written as a negated comparison so that NaN, which compares false, is rejected too.
            // A diagonal of 1e-39, 1, 1, 1 has a non-zero determinant but needs 1e39 in its
            // inverse, above float's limit of about 3.4e38, and ends here.
            if (!(std::abs(value) <= std::numeric_limits<float>::max())) {
                throw matrix_not_invertible(message);
            }
            result.elements[r][c] = static_cast<float>(value);
        }
    }
    return result;
}

} // namespace vyre::math
