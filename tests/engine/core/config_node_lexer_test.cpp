#include "engine/core/config_node_lexer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vyre {
namespace {

struct token_case {
    const char* name;
    std::string input;
    std::vector<std::pair<int, std::string>> tokens; // kind number and exact text
};

std::vector<std::pair<int, std::string>> cut_all(const std::string& input) {
    config_node_lexer lexer;
    config_node_text text(input);
    std::vector<std::pair<int, std::string>> tokens;
    for (std::size_t at = 0; at < input.size();) {
        const config_node_raw_token token = lexer.match(text, at);
        tokens.emplace_back(static_cast<int>(token.kind), std::string(token.text));
        at += token.text.size();
    }
    return tokens;
}

class config_node_lexer_tokens : public testing::TestWithParam<token_case> {};

TEST_P(config_node_lexer_tokens, cuts_in_order_of_trial) {
    EXPECT_EQ(cut_all(GetParam().input), GetParam().tokens);
}

const token_case k_token_cases[] = {
    {"comment_between_words", "a/*x*/b", {{13, "a"}, {1, "/*x*/"}, {13, "b"}}},
    {"first_close_ends_comment", "/* a */ */", {{1, "/* a */"}, {21, " "}, {22, "*"}, {22, "/"}}},
    {"unclosed_comment_is_no_comment", "/* open",
     {{22, "/"}, {22, "*"}, {21, " "}, {13, "open"}}},
    {"empty_block_comment", "/**/", {{1, "/**/"}}},
    {"star_slash_overlapping_opening", "/*/", {{22, "/"}, {22, "*"}, {22, "/"}}},
    {"line_comment_at_end_without_line_feed", "// c", {{1, "// c"}}},
    {"line_comment_keeps_its_line_feed", "// c\nx", {{1, "// c\n"}, {13, "x"}}},
    {"include_with_blanks", "# include \"f\"\n", {{2, "# include \"f\"\n"}}},
    {"include_without_argument", "#include\n", {{22, "#"}, {13, "include"}, {20, "\n"}}},
    {"include_on_last_line", "#include \"f\"",
     {{22, "#"}, {13, "include"}, {21, " "}, {11, "\""}, {13, "f"}, {11, "\""}}},
    {"else_is_a_prefix", "#elsewhere\n", {{6, "#elsewhere\n"}}},
    {"else_alone", "#else\n", {{6, "#else\n"}}},
    {"define_keyword_as_prefix", "#defineX 1\n", {{3, "#defineX 1\n"}}},
    {"ifdef", "#ifdef A\n", {{4, "#ifdef A\n"}}},
    {"ifndef", "#ifndef A\n", {{5, "#ifndef A\n"}}},
    {"endif_with_tab", "#\tendif\n", {{7, "#\tendif\n"}}},
    {"begindef", "#begindef B\n", {{8, "#begindef B\n"}}},
    {"enddef", "#enddef\n", {{9, "#enddef\n"}}},
    {"directive_mid_line", "a #else b\nc", {{13, "a"}, {21, " "}, {6, "#else b\n"}, {13, "c"}}},
    {"triple_then_single_quote", R"("""")", {{10, R"(""")"}, {11, "\""}}},
    {"identifier_with_digits", "x_1y", {{13, "x_1y"}}},
    {"digit_starts_no_identifier", "1x", {{22, "1"}, {13, "x"}}},
    {"bytes_above_127", "\xC3\xA9", {{22, "\xC3"}, {22, "\xA9"}}},
    {"escaped_line", "##define x\n", {{12, "##define x\n"}}},
    {"escaped_line_on_last_line", "##x", {{22, "#"}, {22, "#"}, {13, "x"}}},
    {"punctuation", "(){},\r\n \t",
     {{14, "("}, {15, ")"}, {16, "{"}, {17, "}"}, {18, ","}, {19, "\r"}, {20, "\n"},
      {21, " "}, {21, "\t"}}},
};

INSTANTIATE_TEST_SUITE_P(table, config_node_lexer_tokens, testing::ValuesIn(k_token_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct position_case {
    const char* name;
    std::string input;
    std::uint64_t line;
    std::uint64_t column; // of the last token
};

class config_node_lexer_positions : public testing::TestWithParam<position_case> {};

TEST_P(config_node_lexer_positions, counts_lines_and_tab_columns) {
    config_node_position position;
    config_node_position last_start;
    for (const auto& [kind, text] : cut_all(GetParam().input)) {
        last_start = position;
        config_node_lexer::advance(position, text);
    }
    EXPECT_EQ(last_start.line, GetParam().line);
    EXPECT_EQ(last_start.column, GetParam().column);
}

const position_case k_position_cases[] = {
    {"tab_from_column_1", "\tx", 1, 8},
    {"tab_from_column_2", "a\tx", 1, 8},
    {"tab_from_column_9", "abcdefgh\tx", 1, 16},
    {"tab_from_column_8", "\t\tx", 1, 16},
    {"line_feed", "a\nb", 2, 1},
    {"comment_over_lines", "/*\n\n*/ x", 3, 4},
    {"directive_ends_its_line", "#define a b\nx", 2, 1},
};

INSTANTIATE_TEST_SUITE_P(table, config_node_lexer_positions, testing::ValuesIn(k_position_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the remembered search results this would take quadratic time; it must still cut
// every byte into the same tokens as a fresh scan would.
TEST(config_node_lexer, many_unterminated_openings_cut_like_a_fresh_scan) {
    const std::string input = "/*#define ##/*/\n*/#include";
    const auto tokens = cut_all(input);
    config_node_lexer lexer;
    std::size_t at = 0;
    for (const auto& [kind, text] : tokens) {
        config_node_text fresh(input);
        EXPECT_EQ(std::string(lexer.match(fresh, at).text), text) << "at " << at;
        at += text.size();
    }
}

} // namespace
} // namespace vyre
