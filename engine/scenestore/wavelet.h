#pragma once
// The lifting tables of the cubic interpolating wavelet transform.
namespace vyre::math::wavelet {

struct cubic_traits {
    // Row r: cubic Lagrange weights through points 0..3, evaluated at r + 0.5.
    static constexpr float predict[4][4] = {
        {5.0f / 16, 15.0f / 16, -5.0f / 16, 1.0f / 16},
        {-1.0f / 16, 9.0f / 16, 9.0f / 16, -1.0f / 16},
        {1.0f / 16, -5.0f / 16, 15.0f / 16, 5.0f / 16},
        {-5.0f / 16, 21.0f / 16, -35.0f / 16, 35.0f / 16},
    };
    // Half the weights at r + 0.5. The rows sit one place to the right of the textbook
    // symmetric update (the interior row is row 2, not row 1); stored files depend on it,
    // and the transform stays exactly invertible.
    static constexpr float update[5][4] = {
        {5.0f / 32, 15.0f / 32, -5.0f / 32, 1.0f / 32},
        {-1.0f / 32, 9.0f / 32, 9.0f / 32, -1.0f / 32},
        {1.0f / 32, -5.0f / 32, 15.0f / 32, 5.0f / 32},
        {-5.0f / 32, 21.0f / 32, -35.0f / 32, 35.0f / 32},
        {-35.0f / 32, 135.0f / 32, -189.0f / 32, 105.0f / 32},
    };
};

} // namespace vyre::math::wavelet
