#pragma once
// Reconstruction of the uniform samples of a cubic wavelet transform.
//
// The coefficients are laid out coarse part first: a level of length c >= 8 keeps its
// coarser level (length ceil(c/2)) in [0, ceil(c/2)) and its floor(c/2) details after it;
// a level shorter than 8 is stored plain. Each level remembers its last eight samples, so
// the sequential decode computes every sample of every level a bounded number of times.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scenestore/block_sparse_array.h"

namespace vyre::scenestore::detail {

class wavelet_sample_cache {
public:
    explicit wavelet_sample_cache(std::shared_ptr<const block_sparse_array<float>> coefficients);

    // All samples of level 0, decoded at construction.
    const std::vector<float>& samples() const { return m_samples; }

private:
    struct window {
        std::uint64_t start = ~std::uint64_t{0};
        std::array<bool, 8> computed{};
        std::array<float, 8> values{};
    };

    float sample(std::size_t level, std::uint64_t length, std::uint64_t i);
    float odd_sample(std::size_t level, std::uint64_t length, std::uint64_t i);
    float even_sample(std::size_t level, std::uint64_t length, std::uint64_t i);
    void move_window(window& w, std::uint64_t i);

    std::shared_ptr<const block_sparse_array<float>> m_coefficients;
    std::vector<window> m_windows;
    std::vector<float> m_samples;
};

} // namespace vyre::scenestore::detail
