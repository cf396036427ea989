// The data tools run as a user runs them: help, bad command lines, sizes they refuse, and
// outputs that are not regular files. Every refusal leaves the working folder as it was; a
// fifo stands in for a device, which a test cannot make.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/ui/child_process.h"
#include "tests/support/scratch_dir.h"

namespace vyre::tools::testing {
namespace {

namespace fs = std::filesystem;
using ui::testing::child_process;

// The case tables keep pointers to these strings, so they live at namespace scope and outlast the
// tests.
const std::string generate_scene = VYRE_GENERATE_SCENE;
const std::string dds_make_assets = VYRE_DDS_MAKE_ASSETS;
const std::string make_data_set = VYRE_MAKE_DATA_SET;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Lets the last two tests skip themselves: one would run too slowly under a sanitizer, the other
// caps the address space that sanitizers reserve in bulk.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

struct run_result {
    // Stays -1 when wait() yields no value, so a child without an exit status cannot pass for the
    // expected 0, 1 or 2.
    int status = -1;
    std::string out, err;
};

run_result run(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder) {
    child_process child(program, arguments, folder.string());
    // Closed before anything is read, so a child that reads standard input meets its end instead
    // of waiting for text.
    child.close_input();
    run_result result;
    result.out = child.read_all_output();
    result.err = child.read_all_errors();
    result.status = child.wait().value_or(-1);
    return result;
}

// What the folder holds: every entry by relative path, with its kind or a digest of its
// bytes (short enough to print when a test fails).
std::map<std::string, std::string> contents(const fs::path& folder) {
    // An ordered map makes two snapshots comparable whatever order the directory iterator visits
    // the entries in.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        // Tested before the branch that reads bytes: opening a fifo for reading would block until
        // some process opened it for writing, and the test would hang.
        if (entry.is_fifo()) found[name] = "<fifo>";
        else if (entry.is_directory()) found[name] = "<folder>";
        else {
            const std::string bytes = vyre::testing::read_file(entry.path());
            // std::hash promises equal results only within one execution of a program. That is
            // enough here, since both snapshots of a comparison are taken by the same test process
            // and none is stored.
            found[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
        }
    }
    return found;
}

// ASSERT_EQ needs a function returning void and leaves only this helper, so after a failed mkfifo
// the calling test still goes on, already marked as failed. The parent folders are made first, as
// mkfifo does not create them.
void make_fifo(const fs::path& path) {
    fs::create_directories(path.parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// One run that must be refused. The setup fills the scratch folder before the program starts.
// Status 2 stands for a bad command line and also demands the usage text; status 1 stands for a
// well-formed command that could not be carried out.
struct tool_case {
    const char* name;
    const std::string* program;
    std::vector<std::string> arguments;
    std::function<void(const vyre::testing::scratch_dir&)> setup;
    int status;
    std::vector<std::string> messages;  // each must appear on standard error
};

void PrintTo(const tool_case& c, std::ostream* out) { *out << c.name; }

// The setup for cases that start from an empty folder. The test calls setup without checking it,
// and an empty std::function would throw.
void none(const vyre::testing::scratch_dir&) {}

class refused_run : public ::testing::TestWithParam<tool_case> {};

TEST_P(refused_run, says_why_and_writes_nothing) {
    const tool_case& c = GetParam();
    const vyre::testing::scratch_dir folder;
    c.setup(folder);
    // Taken after the setup, so a planted fifo, file or folder belongs to the expected state. The
    // program gets this folder as its working folder, which is where the relative paths in the
    // tables lead.
    const auto before = contents(folder.path());
    const run_result result = run(*c.program, c.arguments, folder.path());
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, "");
    const std::string tool = fs::path(*c.program).filename().string();
    EXPECT_EQ(result.err.rfind(tool + ": ", 0), 0u) << result.err;
    for (const std::string& message : c.messages) {
        EXPECT_NE(result.err.find(message), std::string::npos) << "missing: " << message << "\n" << result.err;
    }
    // The usage is asked for only with status 2; for status 1 the prefix and the listed messages
    // are enough.
    if (c.status == 2) {
        EXPECT_NE(result.err.find("\nUsage: " + tool + " "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Try '" + tool + " --help'."), std::string::npos) << result.err;
    }
    // Catches leftovers such as partial files or new folders, and also a planted file whose bytes
    // were changed.
    EXPECT_EQ(contents(folder.path()), before);
}

// Builds the wording the range errors share: range("SEED", "0 to 4294967295", "-3") gives: SEED
// must be a whole number from 0 to 4294967295, not "-3".
std::string range(const std::string& name, const std::string& range, const std::string& value) {
    return name + " must be a whole number from " + range + ", not \"" + value + "\"";
}

// The returned setup captures the path by value, because the outer call has long ended when the
// test runs it.
const auto fifo_at = [](std::string relative) {
    return [relative](const vyre::testing::scratch_dir& folder) { make_fifo(folder / relative); };
};
const auto folder_at = [](std::string relative) {
    return [relative](const vyre::testing::scratch_dir& folder) { fs::create_directories(folder / relative); };
};
// The text "keep" enters the snapshot as 4 bytes and a hash, so a tool that truncated or replaced
// the file would be noticed.
const auto file_at = [](std::string relative) {
    return [relative](const vyre::testing::scratch_dir& folder) { folder.write(relative, "keep"); };
};

// After "--" an argument is positional even with a leading dash, which is how "-x.vscs" and
// "--help" reach the check on FILE. In beyond_the_reader both numbers are within their own ranges,
// but 100000 groups of 1000 quads make 100000000 quads, and the file size is what gets refused. In
// file_as_the_folder "data" is a regular file, so data/out.vscs.partial cannot be created and the
// message names that path.
INSTANTIATE_TEST_SUITE_P(generate_scene, refused_run, ::testing::Values(
    tool_case{"no_file", &generate_scene, {}, none, 2, {"FILE is missing"}},
    tool_case{"groups_not_a_number", &generate_scene, {"x.vscs", "a", "b", "c"}, none, 2,
              {range("GROUPS", "1 to 1000000", "a")}},
    tool_case{"negative_seed", &generate_scene, {"x.vscs", "10", "10", "-3"}, none, 2,
              {range("SEED", "0 to 4294967295", "-3")}},
    tool_case{"negative_groups", &generate_scene, {"scene.bin", "-1"}, none, 2,
              {range("GROUPS", "1 to 1000000", "-1")}},
    tool_case{"no_quads", &generate_scene, {"x.vscs", "5", "0"}, none, 2, {range("QUADS", "1 to 1000000000", "0")}},
    tool_case{"surplus_argument", &generate_scene, {"x.vscs", "1", "2", "3", "4"}, none, 2, {"too many positional"}},
    tool_case{"unknown_option", &generate_scene, {"--level=9", "x.vscs"}, none, 2, {"unrecognised option '--level=9'"}},
    tool_case{"file_like_an_option", &generate_scene, {"--", "-x.vscs"}, none, 2,
              {"FILE \"-x.vscs\" starts with '-'"}},
    tool_case{"help_as_a_file", &generate_scene, {"--", "--help"}, none, 2, {"FILE \"--help\" starts with '-'"}},
    tool_case{"beyond_the_reader", &generate_scene, {"big.bin", "100000", "1000"}, none, 2,
              {"the scene file would take about 10", "the scene reader reads files below 2 GiB (2147483648 bytes)"}},
    tool_case{"one_stage_option", &generate_scene, {"x.vscs", "--stage-size", "2048"}, none, 2,
              {"--stage-size and --stage-length go together"}},
    tool_case{"stage_size_0", &generate_scene, {"x.vscs", "--stage-size", "0", "--stage-length", "900"}, none, 2,
              {range("--stage-size", "1 to 2147483647", "0")}},
    tool_case{"group_above_the_stage", &generate_scene,
              {"x.vscs", "5", "3000", "--stage-size", "2048", "--stage-length", "900"}, none, 2,
              {"Group 0 holds 3000 greebles, more than the stage Size 2048"}},
    tool_case{"fifo_as_the_file", &generate_scene, {"out.vscs", "2", "16"}, fifo_at("out.vscs"), 1,
              {"out.vscs: is a fifo, not a regular file; refusing to write over it"}},
    tool_case{"fifo_as_the_counts", &generate_scene, {"out.vscs", "2", "16"}, fifo_at("out.vscs.counts"), 1,
              {"out.vscs.counts: is a fifo, not a regular file"}},
    tool_case{"folder_as_the_file", &generate_scene, {"out.vscs"}, folder_at("out.vscs"), 1,
              {"out.vscs: is a folder, not a regular file"}},
    tool_case{"file_as_the_folder", &generate_scene, {"data/out.vscs"}, file_at("data"), 1,
              {"data/out.vscs.partial"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In fifo_as_an_image the fifo sits where one of the images would go. As the folder must end up
// unchanged, the refusal may not leave any other image or asset behind.
INSTANTIATE_TEST_SUITE_P(dds_make_assets, refused_run, ::testing::Values(
    tool_case{"no_folder", &dds_make_assets, {}, none, 2, {"FOLDER is missing"}},
    tool_case{"two_folders", &dds_make_assets, {"a", "b"}, none, 2, {"too many positional"}},
    tool_case{"folder_like_an_option", &dds_make_assets, {"--", "-h"}, none, 2, {"FOLDER \"-h\" starts with '-'"}},
    tool_case{"file_as_the_folder", &dds_make_assets, {"data"}, file_at("data"), 1,
              {"data: is a regular file, not a folder; refusing to write into it"}},
    tool_case{"fifo_as_an_image", &dds_make_assets, {"data"}, fifo_at("data/images/hud/hud.dds"), 1,
              {"data/images/hud/hud.dds: is a fifo, not a regular file"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tool runs with a scratch folder as its working folder, so a relative path here would not
// lead to the font.
const std::string font = VYRE_LATO_FONT;

// The command-line cases pass the real font, so only the fault in the case name can stop them. A
// missing font file gives 1, not 2, because the arguments themselves are well formed. The last
// cases block the output at different depths: the archive, the manifest, a data folder and the
// root itself.
INSTANTIATE_TEST_SUITE_P(make_data_set, refused_run, ::testing::Values(
    tool_case{"no_preset", &make_data_set, {"--root", "r", "--font", font}, none, 2, {"--preset is missing"}},
    tool_case{"unknown_preset", &make_data_set, {"--preset", "medium", "--root", "r", "--font", font}, none, 2,
              {"--preset must be full or ci, not \"medium\""}},
    tool_case{"no_root", &make_data_set, {"--preset", "ci", "--font", font}, none, 2, {"--root is missing"}},
    tool_case{"root_like_an_option", &make_data_set, {"--preset", "ci", "--root=-r", "--font", font}, none, 2,
              {"--root \"-r\" starts with '-'"}},
    tool_case{"surplus_argument", &make_data_set, {"--preset", "ci", "--root", "r", "--font", font, "x"}, none, 2,
              {"too many positional"}},
    tool_case{"missing_font", &make_data_set, {"--preset", "ci", "--root", "r", "--font", "none.ttf"}, none, 1,
              {"none.ttf"}},
    tool_case{"fifo_as_the_archive", &make_data_set, {"--preset", "ci", "--root", "r", "--font", font},
              fifo_at("r/tessarin.dat"), 1, {"r/tessarin.dat: is a fifo, not a regular file"}},
    tool_case{"fifo_as_the_manifest", &make_data_set, {"--preset", "ci", "--root", "r", "--font", font},
              fifo_at("r/data_set_manifest.txt"), 1, {"r/data_set_manifest.txt: is a fifo, not a regular file"}},
    tool_case{"file_as_the_data_folder", &make_data_set, {"--preset", "ci", "--root", "r", "--font", font},
              file_at("r/bin/pimberlo"), 1, {"r/bin/pimberlo: is a regular file, not a folder"}},
    tool_case{"file_as_the_root", &make_data_set, {"--preset", "ci", "--root", "r", "--font", font},
              file_at("r"), 1, {"r: is a regular file, not a folder"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter pairs a program with a spelling of the help option; Combine makes 3 x 2 = 6 runs.
class helped_run : public ::testing::TestWithParam<std::tuple<const std::string*, const char*>> {};

TEST_P(helped_run, prints_the_usage_and_writes_nothing) {
    const auto& [program, option] = GetParam();
    const vyre::testing::scratch_dir folder;
    const run_result result = run(*program, {option}, folder.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind("Usage: " + fs::path(*program).filename().string() + " ", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("-h [ --help ]"), std::string::npos) << result.out;
    EXPECT_TRUE(contents(folder.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(tools, helped_run,
                         ::testing::Combine(::testing::Values(&generate_scene, &dds_make_assets, &make_data_set),
                                            ::testing::Values("--help", "-h")),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dashes of the option are replaced by a suffix, as in
                             // generate_scene_short.
                             return fs::path(*std::get<0>(info.param)).filename().string() +
                                    (std::string(std::get<1>(info.param)) == "-h" ? "_short" : "_long");
                         });

TEST(tool_runs, write_what_they_are_asked_for_quietly) {
    const vyre::testing::scratch_dir folder;
    // Standard error must stay empty for this small scene, so progress lines are for longer
    // generations only.
    ASSERT_EQ(run(generate_scene, {"scene.vscs", "2", "16"}, folder.path()).err, "");
    // The quads follow from the arguments: 2 groups of 16 make 32.
    EXPECT_EQ(vyre::testing::read_file(folder / "scene.vscs.counts"),
              "items 7\ngeometries 2\nmaterials 1\nquads 32\n");
    ASSERT_EQ(run(dds_make_assets, {"data"}, folder.path()).status, 0);
    EXPECT_TRUE(fs::is_regular_file(folder / "data/images/hud/hud.vyreasset"));
    const run_result made = run(make_data_set, {"--preset", "ci", "--root", "root", "--font", font}, folder.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.err.find("make_data_set: 1984 greebles in 5 groups"), std::string::npos) << made.err;
    // Compares names, sizes and hashes of the whole tree with the reference data, so the output
    // must be reproducible byte for byte, and a surplus or lacking file fails too.
    EXPECT_EQ(contents(folder / "root"), contents(VYRE_CI_DATA_ROOT));
}

TEST(tool_runs, generate_scene_reports_progress_on_a_long_generation) {
    if (sanitized) GTEST_SKIP() << "too slow under a sanitizer";
    const vyre::testing::scratch_dir folder;
    const run_result result = run(generate_scene, {"big.vscs", "1", "300000"}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // Searched for as one string, so nothing may be printed between the final progress line and
    // the line about writing.
    EXPECT_NE(result.err.find("generate_scene: 100% of the groups made\ngenerate_scene: writing big.vscs\n"),
              std::string::npos) << result.err;
}

TEST(tool_runs, generate_scene_refuses_a_scene_that_would_not_fit_in_memory) {
    if (sanitized) GTEST_SKIP() << "sanitizers reserve more address space than the limit";
    const vyre::testing::scratch_dir folder;
    // The shell takes the limit in KiB, so 400000 is about 390 MiB. The first argument after the
    // script becomes $0, which passes the tool's path without quoting trouble, and exec replaces
    // the shell, so the status and messages are the tool's own. One group of 1000000 quads is
    // within the accepted ranges, so only the memory estimate can refuse it.
    const run_result result =
        run("/bin/sh", {"-c", "ulimit -v 400000 && exec \"$0\" x.vscs 1 1000000", generate_scene}, folder.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("generate_scene: generating the scene would take about 1"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("bytes of memory; "), std::string::npos) << result.err;
    EXPECT_TRUE(contents(folder.path()).empty());
}

} // namespace
} // namespace vyre::tools::testing
