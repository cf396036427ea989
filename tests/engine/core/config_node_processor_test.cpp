#include "engine/core/config_node_processor.h"

#include <gtest/gtest.h>

#include "tests/engine/core/config_node_test_support.h"

namespace vyre {
namespace {

using testing_support::document_case;
using testing_support::file_named;
using testing_support::parse_to_text;

class config_node_processor_documents : public testing::TestWithParam<document_case> {};

TEST_P(config_node_processor_documents, give_tree_or_error) {
    EXPECT_EQ(parse_to_text(GetParam().document), GetParam().result);
}

std::string repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

// Every line doubles the text of the macro before it.
std::string doubling_defines(int lines) {
    std::string document = "#define M0 xxxxxxxxxxxxxxxx\n";
    for (int i = 1; i <= lines; ++i) {
        document += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" +
                    std::to_string(i - 1) + "\n";
    }
    return document;
}

const document_case k_documents[] = {
    {"empty_macro_counts_as_defined", "#define A\n#ifdef A\nk 1\n#endif\n", R"(k="1")"},
    {"macro_naming_itself_stays", "#define X X\nk X\n", R"(k="X")"},
    {"second_else_skips_again", "#ifdef U\nk 1\n#else\nk 2\n#else\nk 3\n#endif\n", R"(k="2")"},
    {"else_of_taken_branch", "#define A\n#ifdef A\nk 1\n#else\nk 2\n#endif\n", R"(k="1")"},
    {"ifndef", "#ifndef U\nk 1\n#endif\n#ifndef U\n#else\nj 2\n#endif\n", R"(k="1")"},
    {"unclosed_taken_branch_is_fine", "#define A\n#ifdef A\nk 1\n", R"(k="1")"},
    {"unclosed_skipped_branch",
     "#ifdef U\nk 1\n",
     "!f line 1 column 1:\nstream ended in the middle of conditional directive \"#ifdef U\n\""},
    {"nested_skipped_conditional",
     "#ifdef U\n#ifdef V\nk 1\n#else\nk 2\n#endif\nk 3\n#else\nk 4\n#endif\n", R"(k="4")"},
    {"conditional_ignores_trailing_text", "#ifndef A // why\nk 1\n#endif\n", R"(k="1")"},
    {"lone_endif", "#endif\n", "!f line 2 column 1:\nlone #endif directive"},
    {"lone_else", "#else\n", "!f line 2 column 1:\nlone #else directive"},
    {"lone_enddef", "#enddef\n", "!f line 2 column 1:\nlone #enddef directive"},
    {"define_without_name", "#define 1\n", "!f line 2 column 1:\nmalformed #define directive: #define 1\n"},
    {"define_without_white_space", "#defineX 1\n",
     "!f line 2 column 1:\nmalformed #define directive: #defineX 1\n"},
    {"conditional_without_name", "#ifdef (\n", "!f line 2 column 1:\nmalformed conditional directive: #ifdef (\n"},
    {"begindef_without_name", "#begindef 2\n", "!f line 2 column 1:\nmalformed #begindef directive: #begindef 2\n"},
    {"include_without_quotes", "#include f.txt\n",
     "!f line 2 column 1:\nmalformed #include directive: #include f.txt\n"},
    {"include_with_empty_path", "#include \"\"\n",
     "!f line 2 column 1:\nmalformed #include directive: #include \"\"\n"},
    {"macro_inside_quotes", "#define size 4\nk \"size\"\n", R"(k="4")"},
    {"macro_as_key", "#define width 800\nwidth 640\n", R"(800="640")"},
    {"define_drops_leading_white_space_only", "#define A \t 1 \nk \"A\"\n", R"(k="1 ")"},
    {"define_text_after_name", "#define A+1\nk A\n", R"(k="+1")"},
    {"empty_macro_vanishes", "#define E\nk E v\n", R"(k="v")"},
    {"definition_is_eager", "#define A 1\n#define B A\n#define A 2\nk B\n", R"(k="1")"},
    {"later_definition_expands_on_use", "#define B A\n#define A 2\nk B\n", R"(k="2")"},
    {"redefinition_replaces", "#define A 1\n#define A 2\nk A\n", R"(k="2")"},
    {"begindef_body", "#begindef B\nx 1\n#enddef\nB\n", R"(x="1")"},
    {"begindef_expands_and_keeps_directives",
     "#define V 7\n#begindef B\nx V\n#define W 1\n#enddef\nB\ny W\n", R"(x="7" y="1")"},
    {"begindef_unterminated", "#begindef B\nx 1\n",
     "!f line 3 column 1:\nstream ended in the middle of macro B definition"},
    {"escaped_line_is_no_directive", "##define x\nk x\n", "#define x\nk=\"x\""},
    {"directive_on_last_line_is_text", "#define A 1\nk 2\n#endif 1", R"(k="2" #endif="1")"},
    // Self-containing texts: each use pushes a text that starts with the same use again.
    {"self_containing_macro", "#define M M x\nk M\n",
     "!f line 2 column 3:\nmacro expansion nested too deeply"},
    {"self_containing_macro_at_end", "#define M x M\nk M\n",
     "!f line 2 column 3:\nmacro expansion nested too deeply"},
    {"self_containing_macro_in_definition", "#define M M x\n#define Z M\n",
     "!f line 3 column 1:\nmacro expansion nested too deeply"},
    {"deeply_nested_skipped_conditionals", repeated("#ifdef U\n", 300),
     "!f line 259 column 1:\nconditional directives nested too deeply"},
    {"doubling_definitions", doubling_defines(40),
     "!f line 19 column 1:\nmacro expansion too large"},
};

INSTANTIATE_TEST_SUITE_P(table, config_node_processor_documents, testing::ValuesIn(k_documents),
                         [](const auto& info) { return std::string(info.param.name); });

struct token_seen {
    int kind;
    std::string text;
    std::uint64_t line;
    std::uint64_t column;
    bool operator==(const token_seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const token_seen& token) {
    return out << token.kind << " \"" << token.text << "\" " << token.line << ":" << token.column;
}

std::vector<token_seen> tokens_of(const std::string& document) {
    config_node_processor processor(std::make_shared<config_node_lexer>());
    processor.push_input(document, {file_named("f"), 1, 1}, false);
    std::vector<token_seen> seen;
    while (processor.next_token()) {
        const config_node_token& token = processor.current();
        seen.push_back({static_cast<int>(token.kind), token.text, token.position.line,
                        token.position.column});
    }
    return seen;
}

TEST(config_node_processor, escaped_line_loses_one_hash) {
    EXPECT_EQ(tokens_of("##define x\n"), (std::vector<token_seen>{{12, "#define x\n", 1, 1}}));
}

TEST(config_node_processor, carriage_returns_are_removed) {
    EXPECT_EQ(tokens_of("a\r\nb"),
              (std::vector<token_seen>{{13, "a", 1, 1}, {20, "\n", 1, 2}, {13, "b", 2, 1}}));
}

// Macro text has the position of its use; the token after it has its own position again.
TEST(config_node_processor, positions_around_a_macro) {
    EXPECT_EQ(tokens_of("#define P x y\nP("),
              (std::vector<token_seen>{
                  {13, "x", 2, 1}, {21, " ", 2, 1}, {13, "y", 2, 1}, {14, "(", 2, 2}}));
}

TEST(config_node_processor, pushed_back_token_comes_again) {
    config_node_processor processor(std::make_shared<config_node_lexer>());
    processor.push_input("a b", {file_named("f"), 1, 1}, false);
    ASSERT_TRUE(processor.next_token());
    const config_node_token first = processor.current();
    processor.push_back(first);
    EXPECT_THROW(processor.push_back(first), exceptions::any_error);
    ASSERT_TRUE(processor.next_token());
    EXPECT_EQ(processor.current().text, "a");
    ASSERT_TRUE(processor.next_token());
    EXPECT_EQ(processor.current().text, " ");
}

TEST(config_node_processor, error_without_file) {
    config_node_processor processor(std::make_shared<config_node_lexer>());
    processor.push_input("#endif\n", {}, false);
    try {
        processor.next_token();
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), "config node error:\nlone #endif directive");
    }
}

TEST(config_node_processor, missing_lexer_is_an_internal_error) {
    config_node_processor processor(nullptr);
    processor.push_input("a", {}, false);
    EXPECT_THROW(processor.next_token(), exceptions::any_error);
}

} // namespace
} // namespace vyre
