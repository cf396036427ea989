/*
 * Checks both forms of pack_normals_snorm8: one normal to one word, and a list of normals to a
 * list of words. The table pins single words, and the list test expects two of the same words in
 * input order.
 */
#include "engine/core/pack_normals.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include "engine/core/exceptions.h"

namespace vyre::math {
namespace {

struct packing {
    vector<float, 3> normal;
    std::uint32_t word;
};

class pack_normal : public ::testing::TestWithParam<packing> {};

TEST_P(pack_normal, gives_the_recorded_word) {
    EXPECT_EQ(pack_normals_snorm8(GetParam().normal), GetParam().word) << std::hex;
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    table, pack_normal,
    ::testing::Values(packing{{{1.0f, -1.0f, 0.5f}}, 0x0040817F},
                    packing{{{0.0f, 0.0f, -1.0f}}, 0x00810000},
                    packing{{{-0.5f, 2.0f, -2.0f}}, 0x00817FC1},  // clamped to +-127
                    packing{{{0.0039f, -0.0039f, 0.0f}}, 0x00000000}, // rounds to zero
                    packing{{{nan, inf, -inf}}, 0x00817F00}),
    [](const auto& info) { return vyre::testing::case_name(info.param.normal[0], info.param.normal[1], info.param.normal[2]); });

TEST(pack_normals, packs_every_normal_of_a_list) {
    const std::vector<vector<float, 3>> normals{{{1.0f, -1.0f, 0.5f}}, {{0.0f, 0.0f, -1.0f}}};
    std::vector<std::uint32_t> words(2);
    pack_normals_snorm8(normals, words);
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x0040817F, 0x00810000}));
    // One word cannot hold two normals, so the call has to throw.
    std::vector<std::uint32_t> short_output(1);
    EXPECT_THROW(pack_normals_snorm8(normals, short_output), exceptions::any_error);
}

} // namespace
} // namespace vyre::math
