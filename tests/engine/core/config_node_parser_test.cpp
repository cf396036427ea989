#include "engine/core/config_node_parser.h"

#include <gtest/gtest.h>

#include "tests/engine/core/config_node_test_support.h"

namespace vyre {
namespace {

using testing_support::dump;
using testing_support::document_case;
using testing_support::file_named;
using testing_support::parse_to_text;

class config_node_parser_documents : public testing::TestWithParam<document_case> {};

TEST_P(config_node_parser_documents, give_tree_or_error) {
    EXPECT_EQ(parse_to_text(GetParam().document), GetParam().result);
}

const document_case k_documents[] = {
    {"worked_example",
     "width 640\ntexture {\nfile \"a b.dds\" // comment\nsize (1,2)\n}\n",
     R"t(width="640" texture{file="a b.dds" size="(1,2)"})t"},
    {"empty", "", ""},
    {"comments_only", "// only\n/* c */", ""},
    {"key_at_end", "key", "!f line 1 column 1:\nunexpected end of file after key \"key\""},
    {"lone_close_brace", "}", "!f line 1 column 1:\nunexpected end of block }"},
    {"unclosed_block", "a {", "!f line 1 column 4:\nmissing end of block } in \"a\""},
    {"unclosed_block_without_name", "\"\" {", "!f line 1 column 5:\nmissing end of block }"},
    {"block_where_key_expected", "{ x 1", "!f line 1 column 1:\nstart of block { where key was expected"},
    {"brace_joins_following_word", "{x 1", R"({x="1")"},
    {"triple_quote_drops_first_line_feed", "k \"\"\"\nx y\"\"\"", R"(k="x y")"},
    {"triple_quote_one_line", "k \"\"\"x\"\"\"", R"(k="x")"},
    {"triple_quote_empty", "k \"\"\"\"\"\"", R"(k="")"},
    {"triple_quote_keeps_single_quotes", "k \"\"\"a \"b\" {c}\"\"\"", R"(k="a "b" {c}")"},
    {"quote_spans_lines", "k \"a\nb\"", "k=\"a\nb\""},
    {"quote_unmatched", "k \"abc", "!f line 1 column 3:\nunmatched quotes"},
    {"duplicate_keys_in_file_order", "a 1\na 2", R"(a="1" a="2")"},
    {"brace_ends_word", "x{\ny 1\n}", R"(x{y="1"})"},
    {"close_brace_needs_no_blank", "b { x 1}", R"(b{x="1"})"},
    {"open_brace_needs_a_separator", "a {b 1}", R"(a="{b" 1="}")"},
    {"close_brace_as_value", "b {\na }\n", "!f line 3 column 1:\nmissing end of block } in \"b\""},
    {"comment_swallows_closing_quote", "u \"http://x\"\nv 1\n", "!f line 1 column 3:\nunmatched quotes"},
    {"escaped_line_joins_next_word", "##x\ny 1\n", "#x\ny=\"1\""},
    {"directive_inside_quotes", "c \"see #else here\"\n", "!f line 2 column 1:\nlone #else directive"},
    {"run_of_tokens_is_one_word", "f a(b,c)=d\n", R"t(f="a(b,c)=d")t"},
    {"nested_blocks", "a {\nb {\nc 1\n}\nd 2\n}\ne 3\n", R"(a{b{c="1"} d="2"} e="3")"},
};

INSTANTIATE_TEST_SUITE_P(table, config_node_parser_documents, testing::ValuesIn(k_documents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(config_node_parser, nodes_hold_the_line_of_their_key) {
    config_node root;
    std::map<std::string, std::string> macros;
    const auto file = file_named("f");
    config_node_parser::parse_root(root, "a 1\n\nb {\n  c 2\n}\n", file, macros);
    EXPECT_EQ(root.source(), file);
    EXPECT_EQ(root.position(), 1u);
    const config_node& b = root.child("b");
    EXPECT_EQ(root.child("a").position(), 1u);
    EXPECT_EQ(b.position(), 3u);
    EXPECT_EQ(b.child("c").position(), 4u);
    EXPECT_EQ(b.child("c").source(), file);
}

// Parsing and freeing a tree both recurse over the nesting: a deep document must end in an
// error, not a stack overflow.
TEST(config_node_parser, deep_nesting_is_an_error) {
    std::string document;
    for (int i = 0; i < 100000; ++i) document += "a {\n";
    const std::string result = parse_to_text(document);
    EXPECT_EQ(result, "!f line 258 column 1:\nblocks nested too deeply");
}

TEST(config_node_parser, nesting_up_to_the_bound_is_accepted) {
    std::string document;
    for (std::size_t i = 0; i < config_node_parser::max_block_depth; ++i) document += "a {\n";
    for (std::size_t i = 0; i < config_node_parser::max_block_depth; ++i) document += "}\n";
    EXPECT_EQ(parse_to_text(document).front(), 'a');
}

TEST(config_node_parser, macro_table_is_seeded_and_written_back) {
    config_node root;
    std::map<std::string, std::string> macros{{"W", "5"}};
    config_node_parser::parse_root(root, "k W\n#define Z 1\n", file_named("f"), macros);
    EXPECT_EQ(dump(root), R"(k="5")");
    EXPECT_EQ(macros, (std::map<std::string, std::string>{{"W", "5"}, {"Z", "1"}}));
}

TEST(config_node_parser, failed_parse_leaves_root_unchanged) {
    config_node root;
    std::map<std::string, std::string> macros;
    config_node_parser::parse_root(root, "a 1\n", file_named("f"), macros);
    EXPECT_THROW(config_node_parser::parse_root(root, "b 2\nc", file_named("g"), macros),
                 exceptions::any_error);
    EXPECT_EQ(dump(root), R"(a="1")");
}

} // namespace
} // namespace vyre
