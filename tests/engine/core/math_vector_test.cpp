/*
 * Checks that vector keeps its components back to back in index order and that equality takes each
 * of them into account.
 */
#include "engine/core/math_vector.h"

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace vyre::math {
namespace {

TEST(vector, components_are_consecutive_in_order) {
    const vector<float, 3> v{{1.0f, 2.0f, 3.0f}};
    float raw[3];
    std::memcpy(raw, &v, sizeof raw);
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[1], 2.0f);
    EXPECT_EQ(raw[2], 3.0f);
}

TEST(vector, equality_compares_every_component) {
    const vector<float, 4> a{{1, 2, 3, 4}};
    for (std::size_t i = 0; i < a.size(); ++i) {
        vector<float, 4> b = a;
        EXPECT_EQ(a, b);
        // Changes one component per round, so a comparison that skipped an index would fail in
        // that round.
        b[i] += 1.0f;
        EXPECT_NE(a, b) << "component " << i;
    }
    vector<float, 2> n{{std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // NaN differs from itself, so equality has to compare values and not bytes.
    EXPECT_NE(n, n);
    EXPECT_EQ((vector<int, 2>{{-1, 7}}), (vector<int, 2>{{-1, 7}}));
    EXPECT_NE((vector<bool, 3>{{true, false, true}}), (vector<bool, 3>{{true, true, true}}));
}

} // namespace
} // namespace vyre::math
