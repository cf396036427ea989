/*
 * Checks the text protocol between a host and the workload by feeding whole conversations through
 * string streams and comparing the replies byte for byte. Most tests go through converse(), which
 * runs the link until it stops, and then look at what the scripted workload recorded. Tables cover
 * command replies, result lines and settings blocks; single tests cover logging, limits and end of
 * input. The watchdog tests use real child processes, and their helper also keeps the text of an
 * exception that leaves the link.
 */
#include "engine/ui/standard_io_communication.h"

#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/lexical_cast.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/logger.h"
#include "engine/core/win32_error.h"
#include "engine/ui/host_line.h"
#include "tests/engine/ui/scripted_workload.h"

namespace vyre::ui {
namespace {

using testing::outcome;
using testing::scripted_workload;

// Runs passes until the link stops, as the application's run loop does.
std::string converse(scripted_workload& driven, const std::string& input) {
    // The streams are declared before the link that works on them, so they are destroyed after it.
    // Reaching the end of the input stops the link, so a conversation needs no "exit" to end this
    // loop.
    std::istringstream in(input);
    std::ostringstream out;
    standard_io_communication link(in, out);
    while (!link.should_stop()) {
        link.run(driven);
    }
    return out.str();
}

// One conversation: the input is sent as it stands, line ends included, and the expected text is
// the complete output. An operation missing from the outcomes succeeds.
struct dispatch_case {
    std::string name;
    std::string input;
    std::map<std::string, outcome> outcomes;
    std::string expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in place of
// the object's raw bytes.
void PrintTo(const dispatch_case& c, std::ostream* os) { *os << c.name; }

class dispatch_table : public ::testing::TestWithParam<dispatch_case> {};

TEST_P(dispatch_table, replies_as_the_protocol_defines) {
    scripted_workload driven;
    driven.outcomes = GetParam().outcomes;
    // The line feed shows that a reply stays on one line: a failing "init" has to answer "203
    // x///y", with "///" where the line feed was.
    driven.failure_detail = "x\ny";
    EXPECT_EQ(converse(driven, GetParam().input), GetParam().expected);
}

const std::map<std::string, outcome> none;

// When an operation both fails and is cancelled, the failure is what gets reported. "deinit" has
// no cancel reply of its own: after "cancel" it answers 402, with "N/A" because the workload holds
// no error text. In "cancel_holds_until_work" the cancellation is still set at "singleinit", which
// answers 102, and is cleared when "work" enters run(), which answers 301.
INSTANTIATE_TEST_SUITE_P(
    commands, dispatch_table,
    ::testing::Values(
        dispatch_case{"singleinit_ok", "singleinit\n", none, "100 SingleInitBegin\n101 SingleInitOK\n"},
        dispatch_case{"singleinit_cancelled", "singleinit\n", {{"init_synchronous", outcome::cancelled}},
                      "100 SingleInitBegin\n102 SingleInitCancel\n"},
        dispatch_case{"singleinit_failed", "singleinit\n", {{"init_synchronous", outcome::failed}},
                      "100 SingleInitBegin\n103 x///y\n"},
        dispatch_case{"singleinit_failed_cancelled", "singleinit\n",
                      {{"init_synchronous", outcome::failed_cancelled}},
                      "100 SingleInitBegin\n103 x///y\n"},
        dispatch_case{"init_ok", "init\n", none, "200 InitBegin\n201 InitOK\n"},
        dispatch_case{"init_cancelled", "init\n", {{"init", outcome::cancelled}},
                      "200 InitBegin\n202 InitCancel\n"},
        dispatch_case{"init_failed", "init\n", {{"init", outcome::failed}}, "200 InitBegin\n203 x///y\n"},
        dispatch_case{"init_failed_cancelled", "init\n", {{"init", outcome::failed_cancelled}},
                      "200 InitBegin\n203 x///y\n"},
        dispatch_case{"work_ok", "work\n", none, "300 WorkBegin\n301 WorkOK\n"},
        dispatch_case{"work_cancelled", "work\n", {{"run", outcome::cancelled}},
                      "300 WorkBegin\n302 WorkCancel\n"},
        dispatch_case{"work_failed", "work\n", {{"run", outcome::failed}}, "300 WorkBegin\n303 x///y\n"},
        dispatch_case{"work_failed_cancelled", "work\n", {{"run", outcome::failed_cancelled}},
                      "300 WorkBegin\n303 x///y\n"},
        dispatch_case{"deinit_ok", "deinit\n", none, "400 DeinitBegin\n401 DeinitOK\n"},
        dispatch_case{"deinit_after_cancel", "cancel\ndeinit\n", none, "400 DeinitBegin\n402 N/A\n"},
        dispatch_case{"deinit_failed", "deinit\n", {{"deinit", outcome::failed}},
                      "400 DeinitBegin\n402 x///y\n"},
        dispatch_case{"status", "status\n", none, "500 Status\n"},
        dispatch_case{"cancel_and_finish_are_silent", "cancel\nfinish\n", none, ""},
        dispatch_case{"cancel_holds_until_work", "cancel\nsingleinit\nwork\n", none,
                      "100 SingleInitBegin\n102 SingleInitCancel\n300 WorkBegin\n301 WorkOK\n"},
        dispatch_case{"upper_case_is_unknown", "INIT\n", none, "0 Unknown command\n"},
        dispatch_case{"trailing_blank_is_unknown", "init \n", none, "0 Unknown command\n"},
        dispatch_case{"leading_blank_is_unknown", " init\n", none, "0 Unknown command\n"},
        dispatch_case{"empty_lines_are_ignored", "\n\r\nstatus\n", none, "500 Status\n"},
        dispatch_case{"crlf_commands", "singleinit\r\nstatus\r\n", none,
                      "100 SingleInitBegin\n101 SingleInitOK\n500 Status\n"},
        dispatch_case{"last_line_without_line_feed", "status", none, "500 Status\n"},
        dispatch_case{"exit_ends_the_conversation", "exit\nstatus\n", none, "1000 Bye\n"},
        dispatch_case{"empty_settings_block_reaches_the_workload", "settings_begin\nsettings_end\n", none, "900 SettingsOK\n"}),
    [](const auto& info) { return info.param.name; });

// The link enforces no order of commands: "work" goes straight to run(), with no initialisation
// put in front of it.
TEST(standard_io_communication, work_before_singleinit_still_calls_run) {
    scripted_workload driven;
    EXPECT_EQ(converse(driven, "work\n"), "300 WorkBegin\n301 WorkOK\n");
    EXPECT_EQ(driven.calls, std::vector<std::string>{"run"});
}

// "finish" is accepted without a reply and calls no workload method, so "cancel" is the only
// entry.
TEST(standard_io_communication, cancel_and_finish_call_what_they_should) {
    scripted_workload driven;
    converse(driven, "cancel\nfinish\n");
    EXPECT_EQ(driven.calls, std::vector<std::string>{"cancel"});
}

TEST(standard_io_communication, end_of_input_stops_the_link) {
    scripted_workload driven;
    std::istringstream in("status\n");
    std::ostringstream out;
    standard_io_communication link(in, out);
    // A single pass is enough: it answers the last command and also leaves the link stopped, with
    // no further pass to discover the end of the input.
    link.run(driven);
    EXPECT_TRUE(link.should_stop());
    EXPECT_EQ(out.str(), "500 Status\n");
}

// Keeps just the message text of each entry, in the order of arrival.
class capturing_listener : public logging::log_listener {
public:
    void write(const logging::log_entry& entry) override { messages.push_back(entry.message); }
    std::vector<std::string> messages;
};

TEST(standard_io_communication, logs_every_line_received_and_sent) {
    auto listener = std::make_shared<capturing_listener>();
    // The logger is global, so the listener is attached only around the conversation; otherwise it
    // would gather messages from elsewhere too.
    logging::global_logger().attach(listener);
    scripted_workload driven;
    converse(driven, "status\nsettings_begin\nsettings_more <a/>\nsettings_end\n");
    logging::global_logger().detach(listener);
    // Lines read inside a settings block are logged as "in:" but get no "Command:" entry, because
    // the block takes them in itself. Replies are logged without a prefix.
    EXPECT_EQ(listener->messages,
              (std::vector<std::string>{"in: status", "Command: status", "500 Status", "in: settings_begin",
                                        "Command: settings_begin", "in: settings_more <a/>",
                                        "in: settings_end", "900 SettingsOK", "Host input ended."}));
}

TEST(standard_io_communication, over_long_line_is_unknown_and_reading_goes_on) {
    scripted_workload driven;
    // Ten characters past the limit, yet just one "Unknown command" comes back: the rest of the
    // long line is discarded and not read as a second command.
    const std::string input = std::string(max_host_line_length + 10, 'w') + "\nstatus\n";
    EXPECT_EQ(converse(driven, input), "0 Unknown command\n500 Status\n");
}

struct results_case {
    std::string name;
    std::string text;
    std::string expected;
};

void PrintTo(const results_case& c, std::ostream* os) { *os << c.name; }

class results_table : public ::testing::TestWithParam<results_case> {};

TEST_P(results_table, sends_each_piece_between_line_feeds) {
    scripted_workload driven;
    driven.result_text = GetParam().text;
    // Every line feed separates two pieces, so n of them give n + 1 lines of 701. "a\n" therefore
    // ends with an empty "701 ", and an empty text still sends one such line. A carriage return is
    // part of the piece and passes through.
    EXPECT_EQ(converse(driven, "results\n"),
              "700 ResultBegin\n" + GetParam().expected + "702 ResultEnd\n");
}

INSTANTIATE_TEST_SUITE_P(
    texts, results_table,
    ::testing::Values(results_case{"empty", "", "701 \n"},
                      results_case{"two_lines", "a\nb", "701 a\n701 b\n"},
                      results_case{"final_line_feed", "a\n", "701 a\n701 \n"},
                      results_case{"carriage_returns_stay", "a\r\nb", "701 a\r\n701 b\n"}),
    [](const auto& info) { return info.param.name; });

// One full session in the usual order, checking the replies together with the calls and the
// document behind them.
TEST(standard_io_communication, golden_transcript) {
    scripted_workload driven;
    driven.result_text = "<r>\n</r>\n";
    const std::string output =
        converse(driven, "settings_begin\nsettings_more <s/>\nsettings_end\nsingleinit\nwork\n"
                         "results\ndeinit\nexit\n");
    EXPECT_EQ(output,
              "900 SettingsOK\n"
              "100 SingleInitBegin\n101 SingleInitOK\n"
              "300 WorkBegin\n301 WorkOK\n"
              "700 ResultBegin\n701 <r>\n701 </r>\n701 \n702 ResultEnd\n"
              "400 DeinitBegin\n401 DeinitOK\n"
              "1000 Bye\n");
    // Every "settings_more" line adds a carriage return and line feed before its text, so the
    // document begins with a line break and has none at its end.
    EXPECT_EQ(driven.documents, std::vector<std::string>{"\r\n<s/>"});
    EXPECT_EQ(driven.calls, (std::vector<std::string>{"apply_settings", "init_synchronous", "run",
                                                      "deinit"}));
}

struct settings_case {
    std::string name;
    std::string block;
    std::string document;
};

void PrintTo(const settings_case& c, std::ostream* os) { *os << c.name; }

class settings_table : public ::testing::TestWithParam<settings_case> {};

// Each block has to reach the workload as exactly one document, with the single reply 900.
TEST_P(settings_table, hands_over_the_document) {
    scripted_workload driven;
    EXPECT_EQ(converse(driven, "settings_begin\n" + GetParam().block), "900 SettingsOK\n");
    EXPECT_EQ(driven.documents, std::vector<std::string>{GetParam().document});
}

// Exactly one blank after "settings_more" is removed, so of two blanks the second stays in the
// text. Without a blank the line is no prefix match and is kept whole, which puts the word itself
// into the document. A line that starts with a blank is left out altogether, as are empty lines. A
// block with no lines hands over an empty document.
INSTANTIATE_TEST_SUITE_P(
    blocks, settings_table,
    ::testing::Values(
        settings_case{"lf", "settings_more <a>\nsettings_more </a>\nsettings_end\n", "\r\n<a>\r\n</a>"},
        settings_case{"crlf", "settings_more <a>\r\nsettings_more </a>\r\nsettings_end\r\n",
                      "\r\n<a>\r\n</a>"},
        settings_case{"bare_settings_more", "settings_more\nsettings_end\n", "\r\nsettings_more"},
        settings_case{"two_blanks", "settings_more  x\nsettings_end\n", "\r\n x"},
        settings_case{"leading_blank_is_dropped", " settings_more x\nsettings_more y\nsettings_end\n",
                      "\r\ny"},
        settings_case{"empty_lines_are_skipped", "\n\r\nsettings_more y\nsettings_end\n", "\r\ny"},
        settings_case{"no_lines", "settings_end\n", ""}),
    [](const auto& info) { return info.param.name; });

TEST(standard_io_communication, exit_inside_the_block_breaks_it_and_is_consumed) {
    scripted_workload driven;
    // "exit" breaks the block and is used up in doing so: there is no "1000 Bye", and "status" is
    // still answered.
    EXPECT_EQ(converse(driven, "settings_begin\nsettings_more <a/>\nexit\nstatus\n"),
              "901 SettingsError\n500 Status\n");
    // A broken block does not reach apply_settings(), so the lines already gathered are lost.
    EXPECT_TRUE(driven.documents.empty());
}

TEST(standard_io_communication, end_of_input_inside_the_block_breaks_it) {
    scripted_workload driven;
    // The missing "settings_end" is answered with an error; the part read so far is not applied.
    EXPECT_EQ(converse(driven, "settings_begin\nsettings_more <a/>\n"), "901 SettingsError\n");
}

TEST(standard_io_communication, over_long_settings_line_breaks_the_block) {
    scripted_workload driven;
    // The prefix takes 14 characters, so this line is 14 over the limit although its text alone
    // would fit.
    const std::string input = "settings_begin\nsettings_more " +
                              std::string(max_host_line_length, 'x') + "\nsettings_end\nstatus\n";
    // The "settings_end" after the broken block is a command of its own.
    EXPECT_EQ(converse(driven, input), "901 SettingsError\n0 Unknown command\n500 Status\n");
}

// settings_more lines that make a document of exactly `size` bytes.
std::string settings_lines_of_size(std::size_t size) {
    // A line adds its text plus 2 bytes for the line break, so size 10 gives one line with 8
    // characters. Text is cut at 524288 characters to keep lines within the host line limit. The
    // size must not leave a remainder of 1 after whole chunks of 524290, since left - 2 would then
    // wrap around.
    std::string lines;
    for (std::size_t left = size; left > 0;) {
        const std::size_t text = std::min<std::size_t>(left - 2, 1 << 19);
        lines += "settings_more " + std::string(text, 'x') + "\n";
        left -= text + 2;
    }
    return lines;
}

TEST(standard_io_communication, settings_block_past_the_size_limit_is_dropped_and_reading_goes_on) {
    scripted_workload driven;
    const std::string largest = settings_lines_of_size(max_settings_document_size);
    // The first lines stop 3 bytes short of the limit and "xx" adds 4, a line break and two
    // characters, which makes the document one byte too large.
    const std::string past = settings_lines_of_size(max_settings_document_size - 3) + "settings_more xx\n";
    // The limit itself is still accepted. After the overflow the link keeps reading to
    // "settings_end" and answers the whole block with one 901, so the remaining lines and the end
    // marker are not taken for commands. An over-long line differs: it ends the block at once.
    EXPECT_EQ(converse(driven, "settings_begin\n" + largest + "settings_end\n"
                               "settings_begin\n" + past + largest + "settings_end\nstatus\n"),
              "900 SettingsOK\n901 SettingsError\n500 Status\n");
    ASSERT_EQ(driven.documents.size(), 1u);
    EXPECT_EQ(driven.documents[0].size(), max_settings_document_size);
}

// The workload's own error text replaces the general "SettingsError" when the block was complete
// but refused.
TEST(standard_io_communication, refused_settings_answer_with_the_reason) {
    scripted_workload driven;
    driven.settings_accepted = false;
    driven.settings_refusal = "No document element found (offset 2)";
    EXPECT_EQ(converse(driven, "settings_begin\nsettings_end\n"),
              "901 No document element found (offset 2)\n");
}

// The watchdog replies, then what the link raises (if anything).
struct watchdog_outcome {
    // Complete output, including the replies sent before an exception.
    std::string output;
    // Empty when the link stopped without an exception.
    std::string raised;
};

// Like converse(), but a std::exception from the link is caught here, so its message and the
// replies sent before it can be compared.
watchdog_outcome watchdog_conversation(const std::string& input) {
    scripted_workload driven;
    std::istringstream in(input);
    std::ostringstream out;
    standard_io_communication link(in, out);
    try {
        while (!link.should_stop()) {
            link.run(driven);
        }
    } catch (const std::exception& error) {
        return {out.str(), error.what()};
    }
    return {out.str(), ""};
}

TEST(process_watchdog_command, own_process_is_watched_and_the_link_goes_on) {
    const auto pid = std::to_string(::getpid());
    // The second line shows that the command is also recognised with another word in front of it.
    // The test process outlives the conversation, so the watchdogs do not stop the link before
    // "status".
    const auto result = watchdog_conversation("watchdog " + pid + "\nfoo watchdog " + pid + "\nstatus\n");
    EXPECT_EQ(result.output, "800 WatchdogOK\n800 WatchdogOK\n500 Status\n");
    EXPECT_EQ(result.raised, "");
}

TEST(process_watchdog_command, bad_arguments_answer_801_naming_the_argument_and_raise) {
    const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";
    // The argument is what follows "watchdog" and one blank, taken without trimming, so further
    // blanks reach the number conversion and make it fail. With no blank, or a tab in its place,
    // the whole line is shown as the argument. An argument of 40 digits is cut to 32 and "..." in
    // the message.
    const std::pair<std::string, std::string> cases[] = {
        {"watchdog", "watchdog"}, {"watchdog abc", "abc"},   {"watchdog  12", " 12"},
        {"watchdog 12 ", "12 "},  {"watchdog\t12", "watchdog\t12"},
        {"watchdog " + std::string(40, '9'), std::string(32, '9') + "..."}};
    for (const auto& [line, shown] : cases) {
        const std::string error = cast_error + " (watchdog process id \"" + shown + "\")";
        const auto result = watchdog_conversation(line + "\nstatus\n");
        // "status" gets no answer, because the exception ends the conversation right after the 801
        // reply.
        EXPECT_EQ(result.output, "801 " + error + "\n") << line;
        EXPECT_EQ(result.raised, error) << line;
    }
}

// Returns the id of a child that has ended and been waited for, so no process has it. The system
// may hand the number out again later, so it should be used at once. The child leaves through
// _exit() to skip the exit handlers and stream buffers it inherited from the test program.
pid_t reaped_child() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(process_watchdog_command, process_that_does_not_exist_answers_the_open_process_text) {
    const auto result = watchdog_conversation("watchdog " + std::to_string(reaped_child()) + "\n");
    // Only the line feed is replaced in the reply; the carriage return before it stays. The
    // exception text keeps both characters.
    EXPECT_EQ(result.output, "801 Trying to use the object for synchronization.: OpenProcess failed: "
                             "The parameter is incorrect.\r///\n");
    EXPECT_EQ(result.raised, "Trying to use the object for synchronization.: OpenProcess failed: "
                             "The parameter is incorrect.\r\n");
}

TEST(process_watchdog, sees_a_child_exit_before_and_after_it_is_reaped) {
    int gate[2];
    // The pipe holds the child alive: its read blocks until every write end is closed. The child
    // closes its own copy first, as it would otherwise keep itself waiting after the parent has
    // closed the other.
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char byte;
        ::close(gate[1]);
        [[maybe_unused]] auto got = ::read(gate[0], &byte, 1);
        ::_exit(0);
    }
    ::close(gate[0]);
    process_watchdog watched(child);
    EXPECT_FALSE(watched.has_exited());
    ::close(gate[1]);
    // Wait for the exit without reaping, so the child stays a zombie.
    siginfo_t info{};
    // WNOWAIT reports the exit but leaves the child to be waited for again. A zombie still owns
    // its process id, so merely finding the id in use does not show that the process runs.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_TRUE(watched.has_exited());
    ::waitpid(child, nullptr, 0);
    // The id is free now, and the watchdog has to keep reporting the exit.
    EXPECT_TRUE(watched.has_exited());
}

TEST(process_watchdog, a_watched_process_that_ends_stops_the_link) {
    int gate[2];
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    const pid_t runner = ::fork();
    if (runner == 0) {
        char byte;
        ::close(gate[1]);
        [[maybe_unused]] auto got = ::read(gate[0], &byte, 1);
        ::_exit(0);
    }
    ::close(gate[0]);
    scripted_workload driven;
    // "status" stays unread after the one pass below, so the end of the input cannot be what stops
    // the link.
    std::istringstream in("watchdog " + std::to_string(runner) + "\n\nstatus\n");
    std::ostringstream out;
    standard_io_communication link(in, out);
    link.run(driven);
    EXPECT_FALSE(link.should_stop());
    ::close(gate[1]);
    ::waitpid(runner, nullptr, 0);
    // No pass runs between the two checks: should_stop() itself notices that the process has
    // ended.
    EXPECT_TRUE(link.should_stop());
    EXPECT_EQ(out.str(), "800 WatchdogOK\n");
}

} // namespace
} // namespace vyre::ui
