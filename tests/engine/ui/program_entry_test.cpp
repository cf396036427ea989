// The program's entry run out of process over the scripted workload: what a host sees on
// the pipes.
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/engine/ui/child_process.h"
#include "tests/engine/ui/scratch_directory.h"

namespace vyre::ui {
namespace {

using testing::child_process;
using testing::scratch_directory;

const std::string program = VYRE_SCRIPTED_PROGRAM;

TEST(program_entry, closed_input_gives_the_ready_line_and_exit_zero) {
    child_process child(program, {});
    // The end of input is a normal way to stop: the exit code is 0, and no Bye line is sent
    // because no exit command came.
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "1 Ready\n");
    EXPECT_EQ(child.wait(), 0);
}

TEST(program_entry, crlf_commands_get_the_same_replies_as_lf) {
    const std::string commands = "singleinit\nwork\nresults\ndeinit\nexit\n";
    std::string crlf;
    for (const char c : commands) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::string outputs[2];
    int i = 0;
    for (const auto& input : {commands, crlf}) {
        // The result reaches the program with a backslash and an n in place of the line break. It
        // comes back as two lines, each with its own 701 prefix.
        child_process child(program, {}, "", {"VYRE_SCRIPTED_RESULT=<r>\\n</r>"});
        child.send(input);
        outputs[i++] = child.read_all_output();
        EXPECT_EQ(child.wait(), 0);
    }
    EXPECT_EQ(outputs[0],
              "1 Ready\n100 SingleInitBegin\n101 SingleInitOK\n300 WorkBegin\n301 WorkOK\n"
              "700 ResultBegin\n701 <r>\n701 </r>\n702 ResultEnd\n400 DeinitBegin\n401 DeinitOK\n"
              "1000 Bye\n");
    EXPECT_EQ(outputs[1], outputs[0]);
}

TEST(program_entry, stray_output_goes_to_standard_error) {
    child_process child(program, {}, "", {"VYRE_SCRIPTED_NOISE=1"});
    child.send("work\nexit\n");
    EXPECT_EQ(child.read_all_output(), "1 Ready\n300 WorkBegin\n301 WorkOK\n1000 Bye\n");
    // The three ways of writing are looked for separately: redirecting only the buffer of
    // std::cout would leave printf and a plain write on the pipe, where the host would read them
    // as replies.
    const std::string errors = child.read_all_errors();
    EXPECT_NE(errors.find("noise from std::cout"), std::string::npos);
    EXPECT_NE(errors.find("noise from printf"), std::string::npos);
    EXPECT_NE(errors.find("noise from write"), std::string::npos);
    EXPECT_EQ(child.wait(), 0);
}

TEST(program_entry, ends_when_the_watched_process_has_ended) {
    int gate[2];
    // Close-on-exec keeps the gate's write end out of the program started below. If the program
    // held a copy, closing it here would not end the read in the watched process, which would then
    // never exit.
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    const pid_t watched = ::fork();
    if (watched == 0) {
        char byte;
        ::close(gate[1]);
        // Blocks until every write end of the gate is closed, which keeps the process alive for as
        // long as the test needs it.
        [[maybe_unused]] auto got = ::read(gate[0], &byte, 1);
        ::_exit(0);
    }
    ::close(gate[0]);
    child_process child(program, {});
    child.send("watchdog " + std::to_string(watched) + "\n");
    // The reply must arrive before the gate is closed, so that the program starts watching a
    // process that is still running.
    EXPECT_EQ(child.read_lines(2), "1 Ready\n800 WatchdogOK\n");
    ::close(gate[1]);
    ::waitpid(watched, nullptr, 0);
    // The input stays open: the program notices the host's end while it waits for a
    // command, not only after the next one.
    EXPECT_EQ(child.read_all_output(), "");
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(child.read_all_errors(), "");
}

TEST(program_entry, watchdog_without_a_number_answers_and_exits_255) {
    child_process child(program, {});
    child.send("watchdog\nstatus\n");
    // The bad command ends the program: the status command sent with it gets no reply.
    EXPECT_EQ(child.read_all_output(),
              "1 Ready\n801 bad lexical cast: source type value could not be interpreted as target "
              "(watchdog process id \"watchdog\")\n");
    EXPECT_EQ(child.wait(), 255);
}

TEST(program_entry, host_that_stopped_reading_gives_255_not_a_signal) {
    child_process child(program, {});
    // Writing to a pipe nobody reads raises SIGPIPE, which by default kills the process. The
    // program has to turn the failed write into exit code 255 instead, so the test checks the
    // signal as well.
    child.close_output();
    child.send("status\nstatus\n");
    child.close_input();
    EXPECT_EQ(child.wait(), 255);
    EXPECT_EQ(child.signal(), 0);
}

TEST(program_entry, unknown_option_exits_255_naming_it_on_standard_error) {
    child_process child(program, {"-h"});
    child.close_input();
    // The options are checked before the ready line, so a host sees no output at all.
    EXPECT_EQ(child.read_all_output(), "");
    EXPECT_EQ(child.read_all_errors(), "unrecognised option '-h'; --help lists the options\n");
    EXPECT_EQ(child.wait(), 255);
}

TEST(program_entry, broken_data_archive_exits_255_before_the_ready_line) {
    scratch_directory scratch;
    scratch.write("tessarin.dat", "not an archive");
    std::filesystem::create_directories(scratch.path() / "bin/x64");
    // The program runs in bin/x64 under the scratch folder and finds the archive two levels up;
    // the error names it by its full path.
    child_process child(program, {}, (scratch.path() / "bin/x64").string());
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "");
    const std::string errors = child.read_all_errors();
    EXPECT_NE(errors.find((scratch.path() / "tessarin.dat").string() + ": "), std::string::npos) << errors;
    EXPECT_EQ(child.wait(), 255);
}

TEST(program_entry, emulator_writes_the_result_file) {
    scratch_directory scratch;
    scratch.write("settings.txt", "<settings/>");
    // The settings path is relative to the working directory, which is also where the result file
    // appears.
    child_process child(program, {"-e", "settings.txt"}, scratch.path().string(),
                        {"VYRE_SCRIPTED_RESULT=<workload_result>\\n    <a>1</a>\\n</workload_result>"});
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "");
    EXPECT_EQ(child.wait(), 0);
    // The file is not a plain copy of the result: an XML declaration is put in front, the
    // four-space indent becomes a tab, and the text ends with a line break.
    EXPECT_EQ(scratch.read("emulator_result.xml"),
              "<?xml version=\"1.0\"?>\n<workload_result>\n\t<a>1</a>\n</workload_result>\n");
}

} // namespace
} // namespace vyre::ui
