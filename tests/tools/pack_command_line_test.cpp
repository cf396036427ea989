/*
 * Runs the pack command line inside the test process, with string streams in place of the console,
 * so exit code, standard output and standard error can be compared separately. Help must succeed,
 * a table of bad argument lists must end with code 2, and a real run packs a scratch folder,
 * mounts the archive and reads the entry back. The same test then provokes a pack error, which has
 * its own code, 1. The arguments leave out the program name.
 */
#include "tools/pack_command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/archive.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/utf8.h"
#include "tests/engine/core/stream_test_support.h"
#include "tests/support/case_name.h"

namespace vyre::tools {
namespace {

struct run_result {
    int code;
    std::string out;
    std::string err;
};

run_result run(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = run_pack_command_line(arguments, out, err);
    return {code, out.str(), err.str()};
}

TEST(pack_command_line, help_prints_the_usage_and_succeeds) {
    for (const std::string help : {"--help", "-h"}) {
        // The line has no --version, --output or input, so success shows that help is answered
        // before the required options are checked.
        const auto result = run({"--root", "r", help});
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.out, pack_usage());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with this line.
        EXPECT_EQ(result.out.rfind("Usage: pack_archive --root DIR --version 42|43 --output FILE PATH...\n", 0), 0u);
        EXPECT_NE(result.out.find("  --output FILE "), std::string::npos) << result.out;
    }
}

struct usage_case {
    std::vector<std::string> arguments;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the message for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const usage_case& c, std::ostream* out) { *out << c.message; }

class bad_command_line : public ::testing::TestWithParam<usage_case> {};

TEST_P(bad_command_line, exits_with_2_and_says_why) {
    const auto result = run(GetParam().arguments);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "pack_archive: " + GetParam().message +
                              "\nUsage: pack_archive --root DIR --version 42|43 --output FILE PATH...\n"
                              "Try 'pack_archive --help'.\n");
    EXPECT_EQ(result.out, "");
}

// The message also supplies the test name, so two rows with the same message would get the same
// name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(table, bad_command_line, ::testing::Values(
    usage_case{{}, "--root is missing"},
    usage_case{{"--root", "r", "--output", "o", "in"}, "--version is missing"},
    usage_case{{"--root", "r", "--version", "42", "in"}, "--output is missing"},
    usage_case{{"--root", "r", "--version", "42", "--output", "o"}, "no input files or folders"},
    usage_case{{"--root", "r", "--version", "44", "--output", "o", "in"},
               "--version must be 42 (stored) or 43 (compressed), not \"44\""},
    usage_case{{"--root"}, "the required argument for option '--root' is missing"},
    usage_case{{"--root", "r", "--root", "s"}, "option '--root' cannot be specified more than once"},
    usage_case{{"--level", "9"}, "unrecognised option '--level'"},
    usage_case{{"--ro", "r"}, "unrecognised option '--ro'"},
    usage_case{{"--root", "r", "--version", "42", "--output", "-o", "in"},
               "the path \"-o\" starts with '-'; write ./-o if that is its name"},
    usage_case{{"--root=-r", "--version", "42", "--output", "o", "in"},
               "the path \"-r\" starts with '-'; write ./-r if that is its name"},
    usage_case{{"--root", "r", "--version", "42", "--output", "o", "--", "-"},
               "the path \"-\" starts with '-'; write ./- if that is its name"}),
    [](const auto& info) { return vyre::testing::case_name(info.param.message); });

TEST(pack_command_line, packs_what_it_is_given_and_reports_pack_errors) {
    testing::scratch_folder folder;
    folder.write("data/x/Y.txt", "why");
    const std::string root = (folder.path() / "data").string();
    const std::string output = (folder.path() / "out.dat").string();

    const auto packed = run({"--root=" + root, "--version", "43", "--output", output, root + "/x"});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_EQ(packed.out, "pack_archive: packed 1 entry (" +
                              std::to_string(std::filesystem::file_size(output)) + " bytes, version 43) into " +
                              output + "\n");
    {
        // The lookup differs from the packed x/Y.txt in letter case. On a case-sensitive file
        // system no such file exists on disk, so the three bytes of "why" must come from the
        // archive.
        const archive mounted(from_utf8(output), from_utf8(root));
        file_input_stream stream(from_utf8(root + "/X/y.TXT"));
        EXPECT_EQ(read_whole_stream(stream).size(), 3u);
    }

    // A missing input is no directory, so it is treated as a file and the error comes from opening
    // it.
    const auto failed = run({"--root", root, "--version", "42", "--output", output, root + "/none"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("none: attempt_open() 2: No such file or directory"), std::string::npos)
        << failed.err;
}

} // namespace
} // namespace vyre::tools
