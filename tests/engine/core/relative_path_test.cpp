/*
 * Checks relative_path against a table of target, starting folder and expected result.
 */
#include "engine/core/relative_path.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

#include "engine/core/utf8.h"

namespace vyre {
namespace {

struct relative_case {
    std::wstring to;
    std::wstring from;
    std::wstring expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// relative_case.
void PrintTo(const relative_case& c, std::ostream* out) {
    *out << "\"" << to_utf8(c.expected) << "\"";
}

class relative_path_table : public ::testing::TestWithParam<relative_case> {};

TEST_P(relative_path_table, climbs_out_of_from_then_descends_into_to) {
    EXPECT_EQ(relative_path(GetParam().to, GetParam().from), GetParam().expected);
}

// Dot parts are resolved first: /a/./b/../b/c is /a/b/c and /a/d/../e is /a/e, which gives ../b/c.
// A trailing slash changes nothing, and names differ by case, so /A and /a share only the root.
INSTANTIATE_TEST_SUITE_P(table, relative_path_table, ::testing::Values(
    relative_case{L"/a/b/c.txt", L"/a/d", L"../b/c.txt"},
    relative_case{L"/a/b", L"/a/b/c", L".."},
    relative_case{L"/x/y", L"/a", L"../x/y"},
    relative_case{L"/a/b", L"/a/b", L""},
    relative_case{L"/a/b/c.txt", L"/a/d/", L"../b/c.txt"},
    relative_case{L"/a/./b/../b/c", L"/a/d/../e", L"../b/c"},
    relative_case{L"/A/b", L"/a/b", L"../../A/b"}),
    [](const auto& info) { return vyre::testing::case_name(info.index, to_utf8(info.param.to), "from", to_utf8(info.param.from)); });

} // namespace
} // namespace vyre
