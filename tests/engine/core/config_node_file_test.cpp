// Loading documents from files and their include files, in a scratch folder.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/config_node.h"
#include "engine/core/config_node_processor.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/utf8.h"
#include "tests/engine/core/config_node_test_support.h"
#include "tests/support/scratch_dir.h"

namespace vyre {
namespace {

namespace fs = std::filesystem;

class config_node_files : public ::testing::Test {
protected:
    std::string path(const std::string& relative) const { return (m_root / relative).string(); }
    std::wstring wide(const std::string& relative) const { return from_utf8(path(relative)); }

    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << text;
    }

    // The tree's dump, or "!" and the error's text.
    std::string load(const std::string& relative) const {
        try {
            return testing_support::dump(config_node(wide(relative)));
        } catch (const exceptions::contextual_exception& error) {
            return std::string("!") + error.what();
        }
    }

private:
    vyre::testing::scratch_dir m_root;
};

TEST_F(config_node_files, root_belongs_to_its_file) {
    write("a.txt", "k 1\n");
    const config_node root(wide("a.txt"));
    ASSERT_TRUE(root.source());
    EXPECT_EQ(root.source()->path, wide("a.txt"));
    EXPECT_EQ(root.position(), 1u);
    EXPECT_EQ(root.child("k").source(), root.source());
}

TEST_F(config_node_files, empty_and_comment_files_give_empty_roots) {
    write("empty.txt", "");
    write("comments.txt", "// only\r\n/* c */");
    EXPECT_EQ(load("empty.txt"), "");
    EXPECT_EQ(load("comments.txt"), "");
}

TEST_F(config_node_files, missing_file_raises_the_lookup_error_unchanged) {
    std::string lookup_error;
    try {
        file_input_stream stream(wide("nope.txt"));
    } catch (const exceptions::contextual_exception& error) {
        lookup_error = error.what();
    }
    ASSERT_FALSE(lookup_error.empty());
    EXPECT_EQ(load("nope.txt"), "!" + lookup_error);
}

TEST_F(config_node_files, getter_errors_name_the_file_and_line) {
    write("t.txt", "a 1\nb abc\n");
    const config_node root(wide("t.txt"));
    try {
        root.child("b").get_int();
        FAIL() << "no error";
    } catch (const exceptions::any_error& error) {
        EXPECT_EQ(std::string(error.what()), path("t.txt") + "(2): Invalid integer value \"abc\"");
    }
}

// The token after an include takes its position from the including file again.
TEST_F(config_node_files, include_is_relative_to_the_including_file) {
    write("data/a.txt", "#include \"sub/f.txt\"\nk 1\n");
    write("data/sub/f.txt", "j 2\n");
    const config_node root(wide("data/a.txt"));
    const config_node& j = root.child("j");
    const config_node& k = root.child("k");
    EXPECT_EQ(j.source()->path, wide("data/sub/f.txt"));
    EXPECT_EQ(j.position(), 1u);
    EXPECT_EQ(k.source()->path, wide("data/a.txt"));
    EXPECT_EQ(k.position(), 2u);
    EXPECT_EQ(testing_support::dump(root), R"(j="2" k="1")");
}

struct include_case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // the first is loaded
    std::string result; // "@" stands for the scratch folder
};

void PrintTo(const include_case& row, std::ostream* out) { *out << row.name; }

class config_node_includes : public config_node_files,
                             public ::testing::WithParamInterface<include_case> {};

TEST_P(config_node_includes, give_tree_or_error) {
    for (const auto& [name, text] : GetParam().files) write(name, text);
    std::string expected = GetParam().result;
    for (std::size_t at; (at = expected.find('@')) != std::string::npos;) {
        expected.replace(at, 1, path(""));
    }
    EXPECT_EQ(load(GetParam().files.front().first), expected);
}

const include_case k_include_cases[] = {
    {"path_is_macro_expanded",
     {{"a.txt", "#define SUB sub\n#include \"SUB/f.txt\"\n"}, {"sub/f.txt", "j 2\n"}}, R"(j="2")"},
    {"macros_cross_files",
     {{"a.txt", "#include \"m.txt\"\nk V\n"}, {"m.txt", "#define V 5\n"}}, R"(k="5")"},
    {"empty_include_file", {{"a.txt", "#include \"e.txt\"\nk 1\n"}, {"e.txt", ""}}, R"(k="1")"},
    {"include_inside_block",
     {{"a.txt", "b {\n#include \"f.txt\"\n}\n"}, {"f.txt", "c 3\n"}}, R"(b{c="3"})"},
    {"self_inclusion", {{"a.txt", "#include \"a.txt\"\n"}},
     "!@a.txt line 2 column 1:\n#include nested too deeply"},
    {"self_inclusion_before_text", {{"a.txt", "#include \"a.txt\"\nk 1\n"}},
     "!@a.txt line 2 column 1:\n#include nested too deeply"},
    {"include_cycle", {{"a.txt", "#include \"b.txt\"\n"}, {"b.txt", "#include \"a.txt\"\n"}},
     "!@b.txt line 2 column 1:\n#include nested too deeply"},
    {"error_names_the_included_file", {{"a.txt", "k 1\n#include \"f.txt\"\n"}, {"f.txt", "\n#endif\n"}},
     "!@f.txt line 3 column 1:\nlone #endif directive"},
};

INSTANTIATE_TEST_SUITE_P(table, config_node_includes, ::testing::ValuesIn(k_include_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(config_node_files, include_deep_but_within_bound) {
    for (std::size_t i = 1; i < config_node_processor::max_include_depth; ++i) {
        write(std::to_string(i) + ".txt", "#include \"" + std::to_string(i + 1) + ".txt\"\n");
    }
    write(std::to_string(config_node_processor::max_include_depth) + ".txt", "k 1\n");
    EXPECT_EQ(load("1.txt"), R"(k="1")");
}

TEST_F(config_node_files, absolute_include_path_stands_for_itself) {
    write("lib/f.txt", "j 2\n");
    write("a/b.txt", "#include \"" + path("lib/f.txt") + "\"\n");
    EXPECT_EQ(load("a/b.txt"), R"(j="2")");
}

TEST_F(config_node_files, missing_include_names_path_and_lookup_error) {
    write("a.txt", "#include \"nope.txt\"\n");
    std::string lookup_error;
    try {
        file_input_stream stream(wide("nope.txt"));
    } catch (const exceptions::contextual_exception& error) {
        lookup_error = error.what();
    }
    EXPECT_EQ(load("a.txt"),
              "!" + path("a.txt") + " line 2 column 1:\ncannot open include file \"nope.txt\":" +
                  lookup_error);
}

TEST_F(config_node_files, includes_need_loose_files_when_no_archive_holds_them) {
    write("a.txt", "#include \"f.txt\"\n");
    write("f.txt", "j 2\n");
    const std::string text = "#include \"f.txt\"\n";
    loose_files_allowed = false;
    std::string result;
    try {
        config_node root;
        std::map<std::string, std::string> macros;
        config_node_parser::parse_root(root, text, testing_support::file_named(path("a.txt")),
                                       macros);
    } catch (const exceptions::contextual_exception& error) {
        result = error.what();
    }
    loose_files_allowed = true;
    EXPECT_TRUE(result.starts_with(path("a.txt") + " line 2 column 1:\ncannot open include file \"f.txt\":"))
        << result;
}

} // namespace
} // namespace vyre
