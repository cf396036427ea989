/*
 * Pins random_index to recorded values for given seeds and counts, and checks how many engine
 * outputs a call uses. For the latter the tests compare the engine with a second one moved on by
 * discard(), since equal std::mt19937 engines have equal states.
 */
#include "engine/core/random_index.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/exceptions.h"

namespace vyre::math {
namespace {


struct sequence_case {
    const char* name;
    std::uint32_t seed;
    int n;
    std::vector<int> expected;
};

class random_index_sequence : public testing::TestWithParam<sequence_case> {};

TEST_P(random_index_sequence, matches_the_recorded_values) {
    std::mt19937 engine(GetParam().seed);
    std::vector<int> drawn;
    for (std::size_t i = 0; i < GetParam().expected.size(); ++i) {
        drawn.push_back(random_index(engine, GetParam().n));
    }
    EXPECT_EQ(drawn, GetParam().expected);
}

// The values follow from the low 31 bits of each output. The first output for seed 5489 is
// 3499211612; less 2^31 that is 1351727964, which gives 964 modulo 1000 and 0 modulo 4.
INSTANTIATE_TEST_SUITE_P(
    goldens, random_index_sequence,
    testing::Values(sequence_case{"default_seed_1000", 5489, 1000, {964, 302, 86, 937, 204}},
                    sequence_case{"default_seed_4", 5489, 4, {0, 2, 2, 1, 0}},
                    sequence_case{"seed_1_1000", 1, 1000, {845, 491, 476}},
                    sequence_case{"one", 5489, 1, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(random_index, redraws_values_in_the_incomplete_last_block) {
    // 2^31 mod (2^30 + 1) = 2^30 - 1, so every value from 2^30 + 1 on is drawn again.
    const int n = (1 << 30) + 1;
    std::mt19937 engine; // first outputs 3499211612, 581869302, ...
    std::mt19937 reference;
    EXPECT_EQ(random_index(engine, n), 581869302);
    reference.discard(2);
    EXPECT_EQ(engine, reference); // two draws: the first one was redrawn
    EXPECT_EQ(random_index(engine, n), 545404204);
    // This call used three outputs: two were redrawn before 545404204 was accepted.
    reference.discard(3);
    EXPECT_EQ(engine, reference);
}

TEST(random_index, non_positive_count_raises) {
    std::mt19937 engine;
    EXPECT_THROW(random_index(engine, 0), exceptions::any_error);
    EXPECT_THROW(random_index(engine, -1), exceptions::any_error);
    // The count must be checked before the engine is touched, so a failed call leaves the sequence
    // unchanged.
    EXPECT_EQ(engine, std::mt19937()); // nothing was drawn
}

} // namespace
} // namespace vyre::math
