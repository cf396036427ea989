/*
 * Checks the float-to-half conversion of half_conversion_tables, which truncates instead of
 * rounding, with the compiler's _Float16 as the source of exact values. One sweep covers the
 * halves that aren't NaN, a second the finite floats below 65536 of both signs, and a third
 * samples the magnitudes above that. A table of recorded cases adds NaNs and the inputs where
 * truncation and round-to-nearest-even part ways. The last test reads the base and shift tables
 * directly instead of converting anything.
 */
#include "engine/core/half_conversion_tables.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vyre::math {
namespace {

// The compiler's half type is the reference: widening a half to float is exact.
float half_to_float(std::uint16_t h) { return static_cast<float>(std::bit_cast<_Float16>(h)); }
// The narrowing cast rounds to nearest even in the default rounding mode, so it only checks the
// rounded column of the goldens and is no reference for to_half.
std::uint16_t float_to_half_rne(float f) {
    return std::bit_cast<std::uint16_t>(static_cast<_Float16>(f));
}
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class half_tables : public ::testing::Test {
protected:
    half_conversion_tables tables;
};

TEST_F(half_tables, every_half_converts_back_to_itself) {
    // The counter is wider than a half because a 16-bit one would wrap from 0xFFFF to 0 and never
    // end the loop.
    for (std::uint32_t h = 0; h <= 0xFFFF; ++h) {
        const auto half = static_cast<std::uint16_t>(h);
        // A NaN has all exponent bits set and a nonzero mantissa, so 0x7C00, infinity, is still
        // checked while 0x7C01 is skipped.
        const bool nan = (half & 0x7C00) == 0x7C00 && (half & 0x03FF) != 0;
        if (!nan) {
            ASSERT_EQ(tables.to_half(half_to_float(half)), half) << std::hex << half;
        }
    }
}

// Every finite float below 65536 in magnitude, by the runs of floats that lie between one
// half and the next: each run truncates to the half at its start, with the sign kept.
TEST_F(half_tables, every_float_below_65536_truncates_to_the_half_below) {
    const std::uint32_t end = bits(65536.0f);
    std::optional<std::uint32_t> mismatch;
    for (std::uint16_t h = 0; h <= 0x7BFF && !mismatch; ++h) {
        const std::uint32_t first = bits(half_to_float(h));
        // For h = 0x3C00, which is 1.0, the run goes from 0x3F800000 up to but not including
        // 0x3F802000, 8192 floats. The last finite half, 0x7BFF or 65504, needs its own end: the
        // next half is infinity, whose float bits lie far beyond 65536.
        const std::uint32_t last = h == 0x7BFF ? end : bits(half_to_float(h + 1));
        const auto negative = static_cast<std::uint16_t>(h | 0x8000);
        for (std::uint32_t f = first; f < last; ++f) {
            const float positive_value = std::bit_cast<float>(f);
            const float negative_value = std::bit_cast<float>(f | 0x80000000u);
            // The loops visit more than a billion bit patterns, so they use a plain comparison and
            // stop at the first mismatch instead of running an assertion for each float.
            if (tables.to_half(positive_value) != h || tables.to_half(negative_value) != negative) {
                mismatch = f;
                break;
            }
        }
    }
    EXPECT_FALSE(mismatch) << "float bits " << std::hex << *mismatch;
}

TEST_F(half_tables, magnitudes_from_65536_become_infinity) {
    const std::uint32_t mantissas[] = {0, 1, 0x2AAAAA, 0x400000, 0x7FFFFF};
    for (std::uint32_t exponent = 143; exponent <= 254; ++exponent) { // 2^16 to 2^127
        for (std::uint32_t mantissa : mantissas) {
            // The float exponent is biased by 127, so 143 stands for 2^16, the first power of two
            // that a finite half can't hold.
            const std::uint32_t f = exponent << 23 | mantissa;
            ASSERT_EQ(tables.to_half(std::bit_cast<float>(f)), 0x7C00) << std::hex << f;
            ASSERT_EQ(tables.to_half(std::bit_cast<float>(f | 0x80000000u)), 0xFC00)
                << std::hex << f;
        }
    }
    EXPECT_EQ(tables.to_half(std::numeric_limits<float>::infinity()), 0x7C00);
    EXPECT_EQ(tables.to_half(-std::numeric_limits<float>::infinity()), 0xFC00);
}

struct golden {
    std::uint32_t input_bits;
    std::uint16_t expected;
    std::optional<std::uint16_t> rounded; // what round-to-nearest-even would give instead
};

class half_golden : public ::testing::TestWithParam<golden> {};

TEST_P(half_golden, converts_as_recorded) {
    const half_conversion_tables tables;
    const float input = std::bit_cast<float>(GetParam().input_bits);
    EXPECT_EQ(tables.to_half(input), GetParam().expected);
    if (GetParam().rounded) {
        EXPECT_EQ(float_to_half_rne(input), *GetParam().rounded);
    }
}

// 2051 lies midway between 2050 (0x6801) and 2052 (0x6802): truncation takes the lower, while the
// tie goes to the even mantissa. 65520 is midway between 65504 and 65536, so rounding reaches
// infinity and truncation stays at 0x7BFF.
INSTANTIATE_TEST_SUITE_P(
    goldens, half_golden,
    ::testing::Values(golden{bits(2051.0f), 0x6801, 0x6802}, golden{bits(65520.0f), 0x7BFF, 0x7C00},
                    golden{bits(65535.0f), 0x7BFF, 0x7C00}, golden{bits(65536.0f), 0x7C00, {}},
                    golden{bits(5.9604645e-8f), 0x0001, {}}, // 2^-24, the smallest subnormal
                    golden{bits(std::ldexp(1.0f, -25)), 0x0000, {}},
                    golden{bits(-0.0f), 0x8000, {}}, golden{0x7FC00000, 0x7E00, {}},
                    golden{0x7F800001, 0x7C00, {}}),
    [](const auto& info) { return vyre::testing::case_name("bits", vyre::testing::hex_of(info.param.input_bits)); }); // a NaN whose payload is shifted out

TEST(half_conversion_tables_layout, sign_half_repeats_the_shifts_and_sets_the_sign) {
    const half_conversion_tables tables;
    for (int i = 0; i < 256; ++i) {
        // Bit 8 of the index selects the entries for negative floats.
        EXPECT_EQ(tables.shift()[i | 0x100], tables.shift()[i]);
        EXPECT_EQ(tables.base()[i | 0x100], tables.base()[i] | 0x8000);
    }
}

} // namespace
} // namespace vyre::math
