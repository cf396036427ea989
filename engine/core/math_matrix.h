#pragma once
// 4x4 matrices: row-major storage, acting on column vectors (translation in column 3), so a
// world matrix is parent world x local.
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/core/exceptions.h"
#include "engine/core/math_vector.h"

namespace vyre::math {

template <typename T, std::size_t Rows, std::size_t Columns>
struct matrix {
    T elements[Rows][Columns];

    constexpr T& operator()(std::size_t row, std::size_t column) { return elements[row][column]; }
    constexpr const T& operator()(std::size_t row, std::size_t column) const {
        return elements[row][column];
    }

    static constexpr matrix identity() {
        static_assert(Rows == Columns, "only square matrices have an identity");
        matrix result{};
        for (std::size_t i = 0; i < Rows; ++i) {
            result.elements[i][i] = T(1);
        }
        return result;
    }

    friend constexpr bool operator==(const matrix&, const matrix&) = default;
};

using matrix4 = matrix<float, 4, 4>;

static_assert(std::is_trivially_copyable_v<matrix4>);
static_assert(sizeof(matrix4) == 16 * sizeof(float));

template <typename T, std::size_t R, std::size_t K, std::size_t C>
constexpr matrix<T, R, C> operator*(const matrix<T, R, K>& a, const matrix<T, K, C>& b) {
    matrix<T, R, C> result{};
    for (std::size_t r = 0; r < R; ++r) {
        for (std::size_t c = 0; c < C; ++c) {
            T sum{};
            for (std::size_t k = 0; k < K; ++k) {
                sum += a.elements[r][k] * b.elements[k][c];
            }
            result.elements[r][c] = sum;
        }
    }
    return result;
}

// The matrix applied to a column vector.
template <typename T, std::size_t R, std::size_t C>
constexpr vector<T, R> operator*(const matrix<T, R, C>& m, const vector<T, C>& v) {
    vector<T, R> result{};
    for (std::size_t r = 0; r < R; ++r) {
        T sum{};
        for (std::size_t c = 0; c < C; ++c) {
            sum += m.elements[r][c] * v[c];
        }
        result[r] = sum;
    }
    return result;
}

template <typename T, std::size_t R, std::size_t C>
constexpr matrix<T, C, R> transpose(const matrix<T, R, C>& m) {
    matrix<T, C, R> result{};
    for (std::size_t r = 0; r < R; ++r) {
        for (std::size_t c = 0; c < C; ++c) {
            result.elements[c][r] = m.elements[r][c];
        }
    }
    return result;
}

// Raised by invert; the message is the caller's text naming the matrix.
class matrix_not_invertible : public exceptions::contextual_exception {
public:
    explicit matrix_not_invertible(const std::string& message);
};

// The inverse of m. Throws matrix_not_invertible(message) when m is singular: its
// determinant is zero or not finite, or an element of the inverse is not finite. There is
// deliberately no epsilon: the determinant scales with the matrix, so a small but regular
// matrix (a 1e-3 scale has determinant 1e-9) must still invert.
matrix4 invert(const matrix4& m, const std::string& message);

} // namespace vyre::math
