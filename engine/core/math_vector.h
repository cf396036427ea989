#pragma once
// Small fixed-size vectors: N consecutive values of T in component order, nothing else, so
// that arrays of them can be handed to the GPU or written to files as they are.
#include <cstddef>
#include <type_traits>

namespace vyre::math {

template <typename T, std::size_t N>
struct vector {
    static_assert(N >= 2 && N <= 4, "vectors have 2 to 4 components");

    T components[N];

    static constexpr std::size_t size() { return N; }
    constexpr T& operator[](std::size_t i) { return components[i]; }
    constexpr const T& operator[](std::size_t i) const { return components[i]; }
    constexpr T* data() { return components; }
    constexpr const T* data() const { return components; }

    // Component by component; a NaN component makes two float vectors unequal.
    friend constexpr bool operator==(const vector&, const vector&) = default;
};

static_assert(std::is_trivially_copyable_v<vector<float, 3>>);
static_assert(sizeof(vector<float, 2>) == 2 * sizeof(float));
static_assert(sizeof(vector<float, 3>) == 3 * sizeof(float));
static_assert(sizeof(vector<float, 4>) == 4 * sizeof(float));
static_assert(sizeof(vector<int, 2>) == 2 * sizeof(int));

} // namespace vyre::math
