#include "engine/scenestore/wavelet_sample_cache.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scenestore/wavelet_evaluation.h"
#include "tests/engine/scenestore/wavelet_reference.h"
#include "tests/support/case_name.h"

namespace vyre::scenestore {
namespace {

using testing::sparse;

std::vector<float> decode(const block_sparse_array<float>& coefficients) {
    return detail::wavelet_sample_cache(std::make_shared<block_sparse_array<float>>(coefficients))
        .samples();
}

std::vector<float> unit_at(std::size_t n, std::size_t index) {
    std::vector<float> dense(n, 0.0f);
    dense[index] = 1.0f;
    return dense;
}

TEST(wavelet_tables, pin_the_prediction_and_update_rows) {
    EXPECT_EQ(decode(sparse(unit_at(8, 4))),
              (std::vector<float>{-5.0f / 32, 1, 1.0f / 32, 0, -1.0f / 32, 0, 5.0f / 32, 0.5f}));
    EXPECT_EQ(decode(sparse(unit_at(9, 8))),
              (std::vector<float>{-1.0f / 32, 0, 1.0f / 32, 0, -5.0f / 32, -0.5f, -35.0f / 32, -1,
                                  -105.0f / 32}));
}

TEST(wavelet_decoder, short_levels_are_the_samples_with_gaps_as_zero) {
    const block_sparse_array<float> coefficients(7, {3.0f, 4.0f, 9.0f},
                                                 {{1, 3, -1}, {5, 6, -3}});
    EXPECT_EQ(decode(coefficients), (std::vector<float>{0, 3, 4, 0, 0, 9, 0}));
    EXPECT_TRUE(decode(block_sparse_array<float>()).empty());
}

// Only the coarsest level holds values, all taken from a cubic at its sample spacing:
// prediction by cubic Lagrange weights must rebuild the cubic at every sample,
// independently of the update table.
template <typename Cubic>
void expect_cubic_reproduced(std::uint64_t n, Cubic p) {
    std::uint64_t coarsest = n;
    std::uint64_t spacing = 1;
    while (coarsest >= 8) {
        coarsest = (coarsest + 1) / 2;
        spacing *= 2;
    }
    std::vector<float> dense(n, 0.0f);
    for (std::uint64_t j = 0; j < coarsest; ++j) dense[j] = p(static_cast<float>(j * spacing));
    const std::vector<float> samples = decode(sparse(dense));
    for (std::uint64_t i = 0; i < n; ++i) {
        ASSERT_EQ(samples[i], p(static_cast<float>(i))) << "sample " << i << " of " << n;
    }
}

float small_cubic(float x) { return x * x * x - 5 * x * x + 2 * x + 3; }
float wide_cubic(float x) { return x * (x - 128) * (x - 256) / 64; }

class cubic_reproduction : public ::testing::TestWithParam<int> {};

TEST_P(cubic_reproduction, rebuilds_cubics_from_the_coarsest_level) {
    const auto n = static_cast<std::uint64_t>(GetParam());
    if (n <= 100) expect_cubic_reproduced(n, small_cubic);
    expect_cubic_reproduced(n, wide_cubic);
}

INSTANTIATE_TEST_SUITE_P(lengths, cubic_reproduction,
                         ::testing::Values(8, 9, 15, 16, 17, 33, 64, 100, 257),
    [](const auto& info) { return vyre::testing::case_name(info.param, "samples"); });

TEST(cubic_reproduction_all, every_length_up_to_257) {
    for (std::uint64_t n = 8; n <= 257; ++n) expect_cubic_reproduced(n, wide_cubic);
}

block_sparse_array<float> random_blocks(std::mt19937& random, std::uint64_t n) {
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    std::uniform_int_distribution<int> gap(0, 6), run(1, 5);
    std::vector<float> dense(n, 0.0f);
    for (std::uint64_t i = static_cast<std::uint64_t>(gap(random)); i < n;) {
        for (int k = run(random); k > 0 && i < n; --k) dense[i++] = value(random);
        i += static_cast<std::uint64_t>(gap(random));
    }
    return sparse(dense);
}

TEST(wavelet_decoder, windowed_decode_equals_the_naive_recursion) {
    std::mt19937 random(31337);
    std::vector<std::uint64_t> lengths;
    for (std::uint64_t n = 1; n <= 300; ++n) lengths.push_back(n);
    lengths.push_back(1000);
    for (const std::uint64_t n : lengths) {
        const block_sparse_array<float> coefficients = random_blocks(random, n);
        const auto expected = testing::naive_decode(
            [&](std::uint64_t i) { return coefficients[i]; }, n);
        ASSERT_EQ(decode(coefficients), expected) << "N = " << n;
    }
}

TEST(wavelet_decoder, decodes_what_the_encoder_made) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    for (std::uint64_t n : {1u, 5u, 8u, 9u, 31u, 64u, 101u, 500u}) {
        std::vector<float> x(n);
        for (float& v : x) v = value(random);
        const std::vector<float> samples = decode(sparse(testing::encode(x)));
        for (std::uint64_t i = 0; i < n; ++i) {
            EXPECT_NEAR(samples[i], x[i], 50.0f * 1e-5f) << "sample " << i << " of " << n;
        }
    }
}

TEST(block_sparse_array, reads_stored_runs_and_zero_elsewhere) {
    const block_sparse_array<float> a(10, {1, 2, 3, 4}, {{2, 4, -2}, {6, 8, -4}});
    const std::vector<float> expected = {0, 0, 1, 2, 0, 0, 3, 4, 0, 0};
    for (std::uint64_t i = 0; i < 10; ++i) EXPECT_EQ(a[i], expected[i]) << i;
}

struct evaluation_case {
    uniform_timing timing;
    float t;
    float expected;
};

class uniform_evaluation : public ::testing::TestWithParam<evaluation_case> {};

// Samples 1, 3, 7, 15, 31: means of neighbours are exact.
TEST_P(uniform_evaluation, interpolates_between_neighbours) {
    const std::vector<float> samples = {1, 3, 7, 15, 31};
    const evaluation_case c = GetParam();
    EXPECT_EQ(uniform_sample_at(samples, c.timing, c.t), c.expected);
}

constexpr uniform_timing shifted{2.0f, 0.5f, 2.0f, false};
constexpr uniform_timing looping{0.0f, 1.0f, 1.0f, true};
INSTANTIATE_TEST_SUITE_P(
    cases, uniform_evaluation,
    ::testing::Values(evaluation_case{shifted, 2.25f, 2.0f}, evaluation_case{shifted, 4.0f, 31.0f},
                      evaluation_case{shifted, 10.0f, 31.0f}, evaluation_case{shifted, 0.0f, 1.0f},
                      evaluation_case{looping, 4.0f, 1.0f}, evaluation_case{looping, 5.5f, 5.0f},
                      evaluation_case{looping, -0.5f, 1.0f}),
    [](const auto& info) { return vyre::testing::case_name(info.param.timing.cyclic ? "looping" : "shifted", "at", info.param.t); });

TEST(uniform_evaluation_edges, degenerate_timings_stay_defined) {
    const std::vector<float> one = {4.0f};
    for (bool cyclic : {false, true}) {
        for (float t : {-1e30f, 0.0f, 0.5f, 1e30f, NAN}) {
            EXPECT_EQ(uniform_sample_at(one, {0.0f, 1.0f, 1.0f, cyclic}, t), 4.0f);
        }
    }
    const std::vector<float> samples = {1, 2, 3};
    for (float duration : {0.0f, 1e-40f, -1.0f}) {
        const uniform_timing timing{0.0f, duration, 1.0f / duration, true};
        for (float t : {-1.0f, 0.0f, 1e-39f, 1.0f, NAN, INFINITY}) {
            (void)uniform_sample_at(samples, timing, t);
        }
    }
    EXPECT_EQ(uniform_sample_at(samples, {0.0f, 0.0f, INFINITY, false}, 0.0f), 1.0f);
    EXPECT_EQ(uniform_sample_at({}, looping, 3.0f), 0.0f);
}

} // namespace
} // namespace vyre::scenestore
