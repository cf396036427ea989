#include "engine/core/config_node.h"

#include <locale>
#include <optional>
#include <variant>

#include <gtest/gtest.h>

#include "tests/engine/core/config_node_test_support.h"

namespace vyre {
namespace {

using testing_support::file_named;

config_node parse(const std::string& document, const std::string& path = "f") {
    config_node root;
    std::map<std::string, std::string> macros;
    config_node_parser::parse_root(root, document, file_named(path), macros);
    return root;
}

using getter_result = std::variant<bool, int, double, std::size_t>;

struct getter_case {
    const char* name;
    std::string value;
    std::function<getter_result(const config_node&)> get;
    std::optional<getter_result> result; // none: the error below
    std::string error;
};

void PrintTo(const getter_case& row, std::ostream* out) { *out << row.name; }

const auto k_bool = [](const config_node& n) -> getter_result { return n.get_bool(); };
const auto k_int = [](const config_node& n) -> getter_result { return n.get_int(); };
const auto k_double = [](const config_node& n) -> getter_result { return n.get_double(); };
const auto k_size = [](const config_node& n) -> getter_result { return n.get_size(); };

class config_node_getters : public testing::TestWithParam<getter_case> {};

// The value sits on line 3, so every error must start with that position.
TEST_P(config_node_getters, parse_or_name_the_node) {
    const getter_case& row = GetParam();
    const config_node root = parse("a 1\n\nk \"" + row.value + "\"\n");
    const config_node& node = root.child("k");
    if (row.result) {
        EXPECT_EQ(row.get(node), *row.result);
        return;
    }
    try {
        row.get(node);
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_EQ(std::string(error.what()), "f(3): " + row.error);
    }
}

const getter_case k_getter_cases[] = {
    {"bool_true", "true", k_bool, true, ""},
    {"bool_false", "false", k_bool, false, ""},
    {"bool_no_case_folding", "True", k_bool, std::nullopt, "Invalid boolean value \"True\""},
    {"bool_no_trimming", "true ", k_bool, std::nullopt, "Invalid boolean value \"true \""},
    {"bool_no_digits", "1", k_bool, std::nullopt, "Invalid boolean value \"1\""},
    {"bool_empty", "", k_bool, std::nullopt, "Invalid boolean value \"\""},
    {"int_trailing_text_ignored", "12abc", k_int, 12, ""},
    {"int_white_space", " -7 ", k_int, -7, ""},
    {"int_stops_at_point", "1.5", k_int, 1, ""},
    {"int_no_digits", "abc", k_int, std::nullopt, "Invalid integer value \"abc\""},
    {"int_empty", "", k_int, std::nullopt, "Invalid integer value \"\""},
    {"int_overflow", "2147483648", k_int, std::nullopt, "Invalid integer value \"2147483648\""},
    {"double_leading_point", ".5", k_double, 0.5, ""},
    {"double_comma_ends_number", "1,5", k_double, 1.0, ""},
    {"double_underflow", "1e-400", k_double, 0.0, ""},
    {"double_overflow", "1e400", k_double, std::nullopt, "Invalid double value \"1e400\""},
    {"double_inf", "inf", k_double, std::nullopt, "Invalid double value \"inf\""},
    {"double_nan", "nan", k_double, std::nullopt, "Invalid double value \"nan\""},
    {"double_bare_exponent", "1e", k_double, std::nullopt, "Invalid double value \"1e\""},
    {"size_plus", "+5", k_size, std::size_t{5}, ""},
    {"size_negative", "-1", k_size, std::nullopt, "Invalid size value \"-1\""},
    {"size_negative_after_blank", " -0", k_size, std::nullopt, "Invalid size value \" -0\""},
    {"size_overflow", "18446744073709551616", k_size, std::nullopt,
     "Invalid size value \"18446744073709551616\""},
};

INSTANTIATE_TEST_SUITE_P(table, config_node_getters, testing::ValuesIn(k_getter_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A decimal comma in the global locale must not change what a data file means.
struct comma_decimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(config_node, numbers_ignore_the_global_locale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new comma_decimal));
    const double half = config_node::parse_double("0.5");
    const double one = config_node::parse_double("1,5");
    std::locale::global(previous);
    EXPECT_EQ(half, 0.5);
    EXPECT_EQ(one, 1.0);
}

TEST(config_node, missing_key_names_the_block) {
    const config_node root = parse("a 1\nb {\nc 2\n}\n");
    try {
        root.child("b").child("k");
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "f(2): Key \"k\" not found in this block");
    }
    try {
        root.get_value("B");
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "f(1): Key \"B\" not found in this block");
    }
}

TEST(config_node, duplicate_key_gives_first_in_file_order) {
    const config_node root = parse("a 1\na 2\n");
    EXPECT_EQ(root.get_value("a"), "1");
    EXPECT_EQ(root.child("a").position(), 1u);
}

TEST(config_node, copy_is_deep_and_shares_the_file) {
    std::optional<config_node> original = parse("b {\nc 2\n}\n");
    const config_node copy = *original;
    const auto file = original->source();
    original.reset();
    EXPECT_EQ(copy.child("b").get_value("c"), "2");
    EXPECT_EQ(copy.child("b").child("c").source(), file);
}

TEST(config_node, wide_string_reads_utf8) {
    const config_node root = parse("k \"\xC3\xA9t\xC3\xA9\"\n");
    EXPECT_EQ(root.child("k").get_wstring(), L"\u00e9t\u00e9");
    EXPECT_EQ(root.child("k").get_string(), "\xC3\xA9t\xC3\xA9");
}

TEST(config_node, iteration_in_file_order) {
    const config_node root = parse("z 1\ny {\n}\nx 3\n");
    std::vector<std::string> names;
    for (const config_node& child : root) names.push_back(child.name());
    EXPECT_EQ(names, (std::vector<std::string>{"z", "y", "x"}));
}

} // namespace
} // namespace vyre
