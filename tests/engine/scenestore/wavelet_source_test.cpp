#include "engine/scenestore/uniform_wavelet_sample_sequence_value_source.h"

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/source_cast.h"
#include "tests/engine/scenestore/chunk_bytes.h"
#include "tests/engine/scenestore/wavelet_reference.h"

namespace vyre::scenestore {
namespace {

using namespace testing;
using source_ptr = std::shared_ptr<animatable_value_source_base>;
using wavelet_source = uniform_wavelet_sample_sequence_value_source<math::wavelet::cubic_traits, float>;

const bytes golden = hex(
    "55 43 57 46 00 00 00 4A  53 54 52 54 00 00 00 04 00 00 00 00 "
    "53 44 55 52 00 00 00 04 3F 80 00 00  53 49 5A 45 00 00 00 04 00 00 00 08 "
    "43 59 43 4C 00 00 00 01 00 00  43 4F 45 46 00 00 00 04 3F 80 00 00 "
    "42 4C 4B 53 00 00 00 08 00 00 00 04 00 00 00 01");

TEST(wavelet_source, golden_chunk_in_both_directions) {
    auto source = std::make_shared<wavelet_source>();
    std::vector<float> dense(8, 0.0f);
    dense[4] = 1.0f;
    source->assign({}, std::make_shared<block_sparse_array<float>>(sparse(dense)));
    EXPECT_EQ(written(source), golden);

    reading in(golden);
    const auto read = std::dynamic_pointer_cast<wavelet_source>(in.source());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->samples(),
              (std::vector<float>{-5.0f / 32, 1, 1.0f / 32, 0, -1.0f / 32, 0, 5.0f / 32, 0.5f}));
}

TEST(wavelet_source, a_curve_without_runs_round_trips) {
    const source_ptr empty = std::make_shared<wavelet_source>();
    const bytes data = written(empty);
    reading in(data);
    const source_ptr read = in.source();
    EXPECT_EQ(source_cast<float>(read)->value_at(3.0f), 0.0f);
    EXPECT_EQ(written(read), data);
}

TEST(wavelet_source, evaluates_with_its_timing) {
    auto source = std::make_shared<wavelet_source>();
    source->assign({2.0f, 0.5f, 2.0f, false},
                   std::make_shared<block_sparse_array<float>>(sparse({1, 3, 7, 15, 31})));
    EXPECT_EQ(source->value_at(2.25f), 2.0f);
    EXPECT_EQ(source->value_at(4.0f), 31.0f);
    EXPECT_EQ(source->value_at(10.0f), 31.0f);
    EXPECT_EQ(source->value_at(0.0f), 1.0f);
    EXPECT_EQ(wavelet_source().value_at(1.0f), 0.0f) << "before any read";
}

bytes body(const std::vector<bytes>& chunks) {
    bytes all;
    for (const bytes& c : chunks) all = all + c;
    return chunk("UCWF", all);
}

bytes values(int n) {
    bytes all;
    for (int i = 0; i < n; ++i) all = all + f32(static_cast<float>(i + 1));
    return all;
}

struct block_error_case {
    std::string name;
    bytes chunks;
    std::string text;
};

class wavelet_block_errors : public ::testing::TestWithParam<block_error_case> {};

TEST_P(wavelet_block_errors, name_the_numbers) {
    reading in(GetParam().chunks);
    EXPECT_THAT(error_text([&] { in.source(); }), ::testing::EndsWith(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    cases, wavelet_block_errors,
    ::testing::Values(
        block_error_case{"past_size",
                         body({chunk("SIZE", u32(8)), chunk("COEF", values(2)), chunk("BLKS", u32(7) + u32(2))}),
                         "Too many values in block (2, only 1 values needed)"},
        block_error_case{"too_few_values",
                         body({chunk("SIZE", u32(8)), chunk("COEF", values(1)), chunk("BLKS", u32(0) + u32(2))}),
                         "Invalid value count in block (2, 1 values available)"},
        block_error_case{"blocks_before_size",
                         body({chunk("BLKS", u32(0) + u32(1)), chunk("SIZE", u32(8))}),
                         "Too many values in block (1, only 0 values needed)"},
        block_error_case{"coef_cut_after_blocks",
                         body({chunk("SIZE", u32(8)), chunk("COEF", values(4)), chunk("BLKS", u32(0) + u32(4)),
                               chunk("COEF", values(1))}),
                         "Invalid value count in block (4, 1 values available)"},
        block_error_case{"no_u32_wrap",
                         body({chunk("SIZE", u32(8)), chunk("COEF", values(2)),
                               chunk("BLKS", u32(0xFFFFFFFF) + u32(2))}),
                         "Too many values in block (2, only -4294967287 values needed)"},
        block_error_case{"size_cap",
                         body({chunk("SIZE", u32(0x00400001))}),
                         "Too many samples in IFF chunk \"SIZE\" (4194305)"},
        block_error_case{"empty_strt", body({chunk("STRT", {})}), "past end of IFF chunk \"STRT\""},
        block_error_case{"empty_sdur", body({chunk("SDUR", {})}), "past end of IFF chunk \"SDUR\""},
        block_error_case{"empty_size", body({chunk("SIZE", {})}), "past end of IFF chunk \"SIZE\""},
        block_error_case{"empty_cycl", body({chunk("CYCL", {})}), "past end of IFF chunk \"CYCL\""},
        block_error_case{"empty_coef", body({chunk("COEF", {})}), "past end of IFF chunk \"COEF\""}),
    [](const auto& info) { return info.param.name; });

TEST(wavelet_source, block_errors_have_their_classes_and_unsorted_blocks_read) {
    reading too_many(body({chunk("SIZE", u32(8)), chunk("COEF", values(2)), chunk("BLKS", u32(7) + u32(2))}));
    EXPECT_THROW(too_many.source(), detail::too_many_values_in_block);
    reading too_few(body({chunk("SIZE", u32(8)), chunk("COEF", values(1)), chunk("BLKS", u32(0) + u32(2))}));
    EXPECT_THROW(too_few.source(), detail::invalid_value_count_in_block);
    // Blocks listed out of order: each takes its values in file order.
    reading unsorted(body({chunk("SIZE", u32(6)), chunk("COEF", values(3)),
                           chunk("BLKS", u32(4) + u32(1) + u32(0) + u32(2))}));
    const auto s = std::dynamic_pointer_cast<wavelet_source>(unsorted.source());
    EXPECT_EQ(s->samples(), (std::vector<float>{2, 3, 0, 0, 1, 0}));
    EXPECT_EQ(std::dynamic_pointer_cast<wavelet_source>(reading(written(s)).source())->samples(),
              s->samples());
}

TEST(wavelet_source, the_largest_sample_count_is_accepted) {
    reading in(body({chunk("SIZE", u32(1u << 22)), chunk("COEF", values(1)), chunk("BLKS", u32(5) + u32(1))}));
    const auto s = std::dynamic_pointer_cast<wavelet_source>(in.source());
    EXPECT_EQ(s->samples().size(), 1u << 22);
}

TEST(wavelet_source, clones_share_the_decoded_samples) {
    auto source = std::make_shared<wavelet_source>();
    source->assign({0.0f, 1.0f, 1.0f, true}, std::make_shared<block_sparse_array<float>>(sparse({1, 3, 7, 15, 31})));
    const source_ptr copy(source->clone());
    EXPECT_EQ(source_cast<float>(copy)->value_at(5.5f), 5.0f);
    EXPECT_EQ(&std::dynamic_pointer_cast<wavelet_source>(copy)->samples(), &source->samples());
}

} // namespace
} // namespace vyre::scenestore
