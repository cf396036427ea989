#pragma once
// Uniform indices from a Mersenne Twister, drawn the same way on every platform, so that one
// seed always generates the same scene.
#include <random>

namespace vyre::math {

// An index in [0, n): the low 31 bits of one output, drawn again while they fall in the
// incomplete last block of n values (at or above 2^31 - 2^31 mod n), then taken mod n.
// Throws any_error when n is not positive.
int random_index(std::mt19937& engine, int n);

} // namespace vyre::math
