#pragma once
// Test-only counterparts of the wavelet decoder: a plain recursive decoder (no windows) and
// the encoder, the exact inverse of the lifting steps, level by level.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scenestore/block_sparse_array.h"
#include "engine/scenestore/wavelet.h"

namespace vyre::scenestore::testing {

using traits = math::wavelet::cubic_traits;

inline std::uint64_t clamped(std::uint64_t a, std::uint64_t low, std::uint64_t high) {
    return std::min(std::max(a, low), high);
}

// Same arithmetic order as the windowed decoder, so results must match bit for bit.
inline std::vector<float> naive_decode(const std::function<float(std::uint64_t)>& coefficient,
                                       std::uint64_t c) {
    std::vector<float> level(c);
    if (c < 8) {
        for (std::uint64_t i = 0; i < c; ++i) level[i] = coefficient(i);
        return level;
    }
    const std::uint64_t d = (c + 1) / 2;
    const std::uint64_t h = c / 2;
    const std::vector<float> coarse = naive_decode(coefficient, d);
    for (std::uint64_t a = 0; a < d; ++a) {
        const std::uint64_t f = clamped(a, 2, h - 2);
        float sum = 0.0f;
        for (std::uint64_t j = 0; j < 4; ++j) {
            sum += coefficient(d + f - 2 + j) * traits::update[a - f + 2][j];
        }
        level[2 * a] = coarse[a] - sum;
    }
    for (std::uint64_t a = 0; a < h; ++a) {
        const std::uint64_t f = clamped(a, 1, d - 3);
        float sum = 0.0f;
        for (std::uint64_t j = 0; j < 4; ++j) {
            sum += level[2 * (f - 1 + j)] * traits::predict[a - f + 1][j];
        }
        level[2 * a + 1] = coefficient(d + a) + sum;
    }
    return level;
}

inline std::vector<float> encode(const std::vector<float>& x) {
    const std::uint64_t c = x.size();
    if (c < 8) return x;
    const std::uint64_t d = (c + 1) / 2;
    const std::uint64_t h = c / 2;
    std::vector<float> details(h);
    for (std::uint64_t a = 0; a < h; ++a) {
        const std::uint64_t f = clamped(a, 1, d - 3);
        float sum = 0.0f;
        for (std::uint64_t j = 0; j < 4; ++j) {
            sum += x[2 * (f - 1 + j)] * traits::predict[a - f + 1][j];
        }
        details[a] = x[2 * a + 1] - sum;
    }
    std::vector<float> coarse(d);
    for (std::uint64_t a = 0; a < d; ++a) {
        const std::uint64_t f = clamped(a, 2, h - 2);
        float sum = 0.0f;
        for (std::uint64_t j = 0; j < 4; ++j) {
            sum += details[f - 2 + j] * traits::update[a - f + 2][j];
        }
        coarse[a] = x[2 * a] + sum;
    }
    std::vector<float> result = encode(coarse);
    result.insert(result.end(), details.begin(), details.end());
    return result;
}

// The non-zero runs of dense coefficients as a sparse array.
inline block_sparse_array<float> sparse(const std::vector<float>& dense) {
    std::vector<float> values;
    std::vector<block_sparse_array<float>::block> blocks;
    for (std::uint64_t i = 0; i < dense.size();) {
        if (dense[i] == 0.0f) {
            ++i;
            continue;
        }
        const std::uint64_t first = i;
        const auto shift = static_cast<std::int64_t>(values.size()) - static_cast<std::int64_t>(first);
        while (i < dense.size() && dense[i] != 0.0f) values.push_back(dense[i++]);
        blocks.push_back({first, i, shift});
    }
    return {dense.size(), std::move(values), std::move(blocks)};
}

} // namespace vyre::scenestore::testing
