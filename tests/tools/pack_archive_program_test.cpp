// The real pack_archive, run in a scratch folder: what a user sees, and that a refused run
// writes and replaces nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/engine/ui/child_process.h"
#include "tests/support/scratch_dir.h"

namespace vyre::tools {
namespace {

namespace fs = std::filesystem;
using vyre::ui::testing::child_process;

const std::string program = VYRE_PACK_ARCHIVE_PROGRAM;
const std::string usage_line = "Usage: pack_archive --root DIR --version 42|43 --output FILE PATH...\n";

// Every path below the folder, with its type, so that a replaced fifo or a stray
// temporary file shows.
std::set<std::pair<std::string, fs::file_type>> contents(const fs::path& folder) {
    std::set<std::pair<std::string, fs::file_type>> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // symlink_status does not follow links, so a link is recorded as a link and not as its
        // target.
        found.emplace(fs::relative(entry.path(), folder).string(), entry.symlink_status().type());
    }
    return found;
}

class pack_archive_program : public ::testing::Test {
protected:
    // One file to pack, and a fifo and a folder that the refusal cases name as the output.
    pack_archive_program() {
        folder.write("data/x/a.txt", "a");
        ::mkfifo((folder / "fifo").c_str(), 0600);
        fs::create_directories(folder / "folder");
    }

    struct result {
        int code;
        std::string out;
        std::string err;
    };

    result run(const std::vector<std::string>& arguments) {
        // The scratch folder is the child's working folder, so the relative paths in the cases
        // resolve inside it.
        child_process child(program, arguments, folder.path().string());
        child.close_input();
        // Both streams are read before the wait, since a child stuck on a full pipe would never
        // exit. A wait that yields no exit code becomes -1, which no case expects.
        result r{0, child.read_all_output(), child.read_all_errors()};
        r.code = child.wait().value_or(-1);
        return r;
    }

    vyre::testing::scratch_dir folder;
};

struct refused_case {
    std::string name;
    std::vector<std::string> arguments;
    // 2 for a command line that cannot be used, 1 for a run that is refused later on.
    int code;
    std::string error;
};

// Adds the parameter through WithParamInterface because the base already derives from Test, and
// TestWithParam would bring in a second one.
class pack_archive_refuses : public pack_archive_program,
                             public ::testing::WithParamInterface<refused_case> {};

TEST_P(pack_archive_refuses, writes_nothing_and_says_why) {
    const auto before = contents(folder.path());
    const result r = run(GetParam().arguments);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.out, "");
    // rfind from position 0 can only match at 0, so this is a prefix test.
    EXPECT_EQ(r.err.rfind("pack_archive: " + GetParam().error, 0), 0u) << r.err;
    // A bad command line shows the usage; a refused output does not.
    EXPECT_EQ(r.err.find(usage_line) != std::string::npos, GetParam().code == 2) << r.err;
    // The same names and types as before: no out.dat, and the fifo is still a fifo.
    EXPECT_EQ(contents(folder.path()), before);
}

const std::vector<std::string> pack = {"--root", "data", "--version", "43"};

// Puts the common options in front: with({"data/x"}) gives --root data --version 43 data/x.
std::vector<std::string> with(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), pack.begin(), pack.end());
    return arguments;
}

// Opening a fifo for writing waits for a reader, so a program that did not look at the type first
// would hang in fifo_output. In input_like_an_option, -x after -- is taken as a path and still
// refused. The duplicate is named x/a.txt because entry names are relative to the root, data.
INSTANTIATE_TEST_SUITE_P(
    cases, pack_archive_refuses,
    ::testing::Values(
        refused_case{"unknown_option", with({"--bogus", "--output", "out.dat", "data/x"}), 2,
                     "unrecognised option '--bogus'"},
        refused_case{"missing_output", with({"data/x"}), 2, "--output is missing"},
        refused_case{"output_like_an_option", with({"--output", "-o", "data/x"}), 2,
                     "the path \"-o\" starts with '-'"},
        refused_case{"input_like_an_option", with({"--output", "out.dat", "--", "-x"}), 2,
                     "the path \"-x\" starts with '-'"},
        refused_case{"fifo_output", with({"--output", "fifo", "data/x"}), 1,
                     "fifo: is a fifo, not a regular file; refusing to write over it"},
        refused_case{"folder_output", with({"--output", "folder", "data/x"}), 1,
                     "folder: is a folder, not a regular file; refusing to write over it"},
        refused_case{"same_input_twice", with({"--output", "out.dat", "data/x", "data/x"}), 1,
                     "Archive entry name \"x/a.txt\" occurs twice"}),
    [](const auto& info) { return info.param.name; });

TEST_F(pack_archive_program, help_goes_to_standard_output) {
    const result r = run({"-h"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind(usage_line, 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(pack_archive_program, success_is_one_line_naming_the_archive) {
    const result r = run(with({"--output", "out.dat", "data/x"}));
    // Stops here on failure, as file_size below throws when the archive is absent.
    ASSERT_EQ(r.code, 0) << r.err;
    const fs::path archive = folder / "out.dat";
    // The argument was relative, but the line must give the path below the scratch folder.
    EXPECT_EQ(r.out, "pack_archive: packed 1 entry (" + std::to_string(fs::file_size(archive)) +
                         " bytes, version 43) into " + archive.string() + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(pack_archive_program, through_a_link_the_file_it_points_at_is_replaced) {
    folder.write("real.dat", "old");
    fs::create_symlink("real.dat", folder / "link.dat");
    ASSERT_EQ(run(with({"--output", "link.dat", "data/x"})).code, 0);
    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    // Renaming a new file over the link would leave "old" here and turn link.dat into a regular
    // file; the two checks catch both.
    EXPECT_NE(vyre::testing::read_file(folder / "real.dat"), "old");
}

} // namespace
} // namespace vyre::tools
