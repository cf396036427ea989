/*
 * Inverts the wavelet transform by recursion: an even sample comes from the next coarser level
 * minus a weighted sum of details, an odd one from four even samples of its own level plus its
 * detail. Recursion ends at a level shorter than 8, whose values are stored directly. The
 * constructor asks for level 0 in rising order, which lets the small window kept per level answer
 * most repeated requests.
 */
#include "engine/scenestore/wavelet_sample_cache.h"

#include <algorithm>

#include "engine/scenestore/wavelet.h"

namespace vyre::scenestore::detail {

namespace {

using traits = math::wavelet::cubic_traits;

std::uint64_t clamp_index(std::uint64_t a, std::uint64_t low, std::uint64_t high) {
    return std::min(std::max(a, low), high);
}

// An upper bound on the levels that need a window. For 100 samples the lengths 100, 50, 25 and 13
// use windows 0 to 3, and this returns 6.
std::size_t window_count(std::uint64_t n) {
    std::size_t count = 0;
    while (n > 3) {
        n = (n + 1) / 2;
        ++count;
    }
    return count;
}

} // namespace

wavelet_sample_cache::wavelet_sample_cache(
    std::shared_ptr<const block_sparse_array<float>> coefficients)
    : m_coefficients(std::move(coefficients)), m_windows(window_count(m_coefficients->size())) {
    const std::uint64_t n = m_coefficients->size();
    m_samples.resize(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        m_samples[i] = sample(0, n, i);
    }
}

// "Before" and "after" are tested without forming start + 8, which wraps for the initial
// start of all bits set. Slots inside both windows keep their values.
void wavelet_sample_cache::move_window(window& w, std::uint64_t i) {
    // Moving back from start 10 to 7 shifts by 3: slots 0 to 4 go to 3 to 7, and 0 to 2 are marked
    // uncomputed. The initial start lands here with nothing kept.
    if (i < w.start) {
        const std::uint64_t shift = w.start - i;
        w.start = i;
        const std::size_t kept = shift < 8 ? static_cast<std::size_t>(8 - shift) : 0;
        std::copy_backward(w.computed.begin(), w.computed.begin() + kept, w.computed.end());
        std::copy_backward(w.values.begin(), w.values.begin() + kept, w.values.end());
        std::fill(w.computed.begin(), w.computed.end() - kept, false);
    } else if (i - w.start >= 8) {
        const std::uint64_t shift = i - 7 - w.start;
        // Puts i in the last slot: from start 10, index 20 gives start 13 and keeps five slots.
        w.start = i - 7;
        const std::size_t kept = shift < 8 ? static_cast<std::size_t>(8 - shift) : 0;
        std::copy(w.computed.end() - kept, w.computed.end(), w.computed.begin());
        std::copy(w.values.end() - kept, w.values.end(), w.values.begin());
        std::fill(w.computed.begin() + kept, w.computed.end(), false);
    }
}

float wavelet_sample_cache::sample(std::size_t level, std::uint64_t length, std::uint64_t i) {
    if (length < 8) {
        return (*m_coefficients)[i];
    }
    window& w = m_windows[level];
    move_window(w, i);
    if (w.computed[i - w.start]) {
        return w.values[i - w.start];
    }
    const float value = (i % 2 == 1) ? odd_sample(level, length, i) : even_sample(level, length, i);
    // The computation asks for other samples of this level, which may have moved the
    // window: the slot is found only now.
    move_window(w, i);
    w.values[i - w.start] = value;
    w.computed[i - w.start] = true;
    return value;
}

float wavelet_sample_cache::odd_sample(std::size_t level, std::uint64_t length, std::uint64_t i) {
    const std::uint64_t a = i / 2;
    const std::uint64_t d = (length + 1) / 2;
    // Keeps the four even neighbours inside the level; the row makes up for the shift. With length
    // 16, i = 5 uses row 1 on samples 2, 4, 6 and 8, while i = 1 uses row 0 on 0, 2, 4 and 6.
    const std::uint64_t f = clamp_index(a, 1, d - 3);
    const float* weights = traits::predict[a - f + 1];
    float sum = 0.0f;
    for (std::uint64_t j = 0; j < 4; ++j) {
        sum += sample(level, length, 2 * (f - 1 + j)) * weights[j];
    }
    return (*m_coefficients)[d + a] + sum;
}

float wavelet_sample_cache::even_sample(std::size_t level, std::uint64_t length, std::uint64_t i) {
    const std::uint64_t a = i / 2;
    const std::uint64_t d = (length + 1) / 2;
    const std::uint64_t h = length / 2;
    // Row 4 is reached only with an odd length: for length 9 and i = 8, a is 4 and f is 2.
    const std::uint64_t f = clamp_index(a, 2, h - 2);
    const float* weights = traits::update[a - f + 2];
    float details[4];
    m_coefficients->read(d + f - 2, details, 4);
    float sum = 0.0f;
    for (std::uint64_t j = 0; j < 4; ++j) {
        sum += details[j] * weights[j];
    }
    return sample(level + 1, d, a) - sum;
}

} // namespace vyre::scenestore::detail
