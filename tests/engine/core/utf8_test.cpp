/*
 * Checks conversion both ways between UTF-8 and wide strings that hold one code point per wchar_t.
 * Bad input is replaced by U+FFFD and never throws.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace vyre {
namespace {

struct decode_case {
    std::string input;
    std::wstring expected;
};

class utf8_decode : public ::testing::TestWithParam<decode_case> {};

TEST_P(utf8_decode, replaces_maximal_invalid_subparts) {
    EXPECT_EQ(from_utf8(GetParam().input), GetParam().expected);
}

// A valid start that is cut short, such as E2 82, counts as one error. ED A0 80 would encode a
// surrogate, so A0 cannot follow ED and each of the three bytes is replaced alone.
INSTANTIATE_TEST_SUITE_P(table, utf8_decode, ::testing::Values(
    decode_case{"\xC3\xA9", L"\u00E9"},
    decode_case{"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600))},
    decode_case{"\xC3", L"\uFFFD"},
    decode_case{"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
    decode_case{"\xC0\xAF", L"\uFFFD\uFFFD"},
    decode_case{"a\xFF" "b", L"a\uFFFDb"},
    decode_case{"\xE2\x82", L"\uFFFD"},
    decode_case{"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
    decode_case{"", L""}),
    [](const auto& info) { return vyre::testing::case_name(info.param.input.empty() ? "empty" : vyre::testing::hex_bytes(info.param.input)); });

TEST(utf8, round_trips_every_scalar_value) {
    std::wstring all;
    // Leaves out the surrogates D800 to DFFF, which UTF-8 cannot carry and which would come back
    // as U+FFFD.
    for (wchar_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all += c;
    }
    EXPECT_EQ(from_utf8(to_utf8(all)), all);
}

TEST(utf8, encodes_surrogates_and_out_of_range_as_replacement) {
    const std::wstring bad{wchar_t(0xD800), wchar_t(0x110000)};
    // Each bad value gives its own U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(to_utf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace vyre
