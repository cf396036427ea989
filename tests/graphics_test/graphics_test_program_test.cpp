// The real program driven over its standard streams, each run in a data root of its own.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/ui/child_process.h"
#include "tests/graphics_test/runs/run_root.h"
#include "tests/support/scratch_dir.h"

namespace graphics_test {
namespace {

using testing::run_root;
using vyre::ui::testing::child_process;

// The path of the program under test is set by the build through this macro.
const std::string program = VYRE_GRAPHICS_TEST_PROGRAM;
const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";
// Has to follow cast_error: within one file, such constants are initialised in the order they are
// written.
const std::string no_height = cast_error + " (setting \"screen_height\" is missing)";

// Each line of the document needs its own settings_more prefix, and body must already consist of
// such lines, each ending in a line break, as setting_line makes them.
std::string settings_block(const std::string& body) {
    return "settings_begin\nsettings_more <settings>\n" + body + "settings_more </settings>\nsettings_end\n";
}

std::string setting_line(const std::string& key, const std::string& value) {
    return "settings_more <setting><name>" + key + "</name><value>" + value + "</value></setting>\n";
}

// Sends one long conversation and compares the whole reply text, so a missing, extra or reordered
// line fails it.
TEST(graphics_test_program, every_command_and_bad_input) {
    // Declared before the child, so it is destroyed after it and the working folder outlasts the
    // process.
    const run_root root;
    child_process child(program, {}, root.working().string());
    // Commands are case-sensitive, so INIT is unknown, while a carriage return before the line
    // break is accepted, as singleinit shows. An exit inside a settings block does not end the
    // program: it gives 901 SettingsError and the commands after it are still answered. The last
    // block sets a width but no height, so singleinit, init, work and deinit all report the same
    // error, yet results still prints a document with 0. Neither cancel nor finish gets a reply
    // here. The watchdog is given the id of the test's own process, which is alive throughout.
    child.send("work\nstatus\nINIT\n\r\n" + std::string(2 << 20, 'x') + "\n" +
               "settings_begin\nsettings_more <a\nsettings_end\n" +
               "settings_begin\nsettings_more <s/>\nexit\n" +
               settings_block(setting_line("screen_width", "640")) +
               "singleinit\r\ninit\nwork\nresults\ncancel\ndeinit\nfinish\n"
               "watchdog " + std::to_string(::getpid()) + "\nexit\n");
    EXPECT_EQ(child.read_all_output(),
              "1 Ready\n"
              "300 WorkBegin\n303 No stage is loaded.\n"
              "500 Status\n"
              "0 Unknown command\n"
              "0 Unknown command\n"
              "901 Error parsing start element tag (offset 3)\n"
              "901 SettingsError\n"
              "900 SettingsOK\n"
              "100 SingleInitBegin\n103 " + no_height + "\n"
              "200 InitBegin\n203 " + no_height + "\n"
              "300 WorkBegin\n303 " + no_height + "\n"
              "700 ResultBegin\n701 <workload_result>\n"
              "701     <primary_result unit=\"FPS\">0</primary_result>\n"
              "701 </workload_result>\n702 ResultEnd\n"
              "400 DeinitBegin\n402 " + no_height + "\n"
              "800 WatchdogOK\n"
              "1000 Bye\n");
    // A conversation full of errors still ends with exit code 0.
    EXPECT_EQ(child.wait(), 0);
}

// One case: the setting lines to send and the replies expected after the greeting.
struct setting_error_case {
    std::string name;
    std::string settings;
    std::string replies;
};

class graphics_test_setting_errors : public ::testing::TestWithParam<setting_error_case> {};

// The conversion text comes first, as before, and the setting's name follows it.
TEST_P(graphics_test_setting_errors, name_the_setting) {
    const run_root root;
    child_process child(program, {}, root.working().string());
    child.send(settings_block(GetParam().settings) + "singleinit\n");
    // No exit command is sent, so the end of the input ends the program: no Bye line appears and
    // the exit code is still 0.
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "1 Ready\n" + GetParam().replies);
    EXPECT_EQ(child.wait(), 0);
}

const std::string width = setting_line("screen_width", "640");
// Has no line break at the end, because each case appends the setting's name to it.
const std::string init_fails = "100 SingleInitBegin\n103 " + cast_error;

// A bad window_message_id is refused when the block ends, with 901. The other three blocks are
// accepted with 900 and fail only at singleinit, when the value is read. The text says "is
// missing" for an absent setting and gives just the name for one that does not convert, such as
// true for a boolean or 1280 with a blank before it.
INSTANTIATE_TEST_SUITE_P(
    documents, graphics_test_setting_errors,
    ::testing::Values(
        setting_error_case{"bad_window_message_id", setting_line("window_message_id", "abc"),
                           "901 " + cast_error + " (setting \"window_message_id\")\n" + init_fails +
                               " (setting \"screen_width\" is missing)\n"},
        setting_error_case{"missing_height", setting_line("window_message_id", "3") + width,
                           "900 SettingsOK\n" + init_fails + " (setting \"screen_height\" is missing)\n"},
        setting_error_case{"boolean_as_true", setting_line("enable_window_mode", "true") + width,
                           "900 SettingsOK\n" + init_fails + " (setting \"enable_window_mode\")\n"},
        setting_error_case{"padded_number", setting_line("screen_width", " 1280"),
                           "900 SettingsOK\n" + init_fails + " (setting \"screen_width\")\n"}),
    [](const auto& info) { return info.param.name; });

// Settings and feature configuration come from the archive alone (the root has no loose
// data folder); Vulkan then needs the display that the run does not have.
TEST(graphics_test_program, vulkan_without_a_display_answers_the_initialisation_failure) {
    const run_root root;
    // Overrides DISPLAY for the child alone, so the outcome does not depend on the machine running
    // the test.
    child_process child(program, {}, root.working().string(), {"DISPLAY="});
    child.send(settings_block(setting_line("screen_width", "640") + setting_line("screen_height", "480") +
                              setting_line("platform", "vulkan")) +
               "singleinit\nwork\nexit\n");
    // The work command repeats the message of the failed initialisation instead of giving one of
    // its own.
    EXPECT_EQ(child.read_all_output(),
              "1 Ready\n900 SettingsOK\n100 SingleInitBegin\n"
              "103 Error! Vulkan needs an X display (DISPLAY is unset or cannot be opened).\n"
              "300 WorkBegin\n303 Error! Vulkan needs an X display (DISPLAY is unset or cannot be opened).\n"
              "1000 Bye\n");
    EXPECT_EQ(child.wait(), 0);
    EXPECT_FALSE(root.exists("bin/pimberlo"));
}

// With -e the settings come from a file and the command link is not used, so standard output stays
// empty, without even the Ready line. The failure goes to the error stream and the exit code is
// 255, where the link answers the same failure and exits with 0.
TEST(graphics_test_program, emulator_reports_the_initialisation_failure) {
    const run_root root;
    const std::string settings = root.write_settings({{"platform", "vulkan"}, {"screen_width", "64"}, {"screen_height", "48"}});
    child_process child(program, {"-e", settings}, root.working().string(), {"DISPLAY="});
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "");
    const std::string errors = child.read_all_errors();
    EXPECT_NE(errors.find("Error! Vulkan needs an X display"), std::string::npos) << errors;
    EXPECT_NE(errors.find("workload::init()"), std::string::npos) << errors;
    EXPECT_EQ(child.wait(), 255);
    // A failed run must not leave a result file that could be taken for a real one.
    EXPECT_FALSE(root.exists("bin/x64/emulator_result.xml"));
}

// The error only has to mention the file name, so the wording around it is free to change.
TEST(graphics_test_program, emulator_with_a_missing_settings_file) {
    const run_root root;
    child_process child(program, {"-e", "no_such_settings.txt"}, root.working().string());
    child.close_input();
    const std::string errors = child.read_all_errors();
    EXPECT_NE(errors.find("no_such_settings.txt"), std::string::npos) << errors;
    EXPECT_EQ(child.wait(), 255);
}

// The second argument list shows that --help wins over -e: the settings file is not complained
// about and the error stream stays empty.
TEST(graphics_test_program, help_lists_the_options_and_starts_no_link) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--help", "-e", "x.txt"}}) {
        const run_root root;
        child_process child(program, arguments, root.working().string());
        const std::string output = child.read_all_output();
        // Searching backwards from position 0 can match only at position 0, so this checks that
        // the output starts with the usage line.
        EXPECT_EQ(output.rfind("Usage: graphics_test [-e [FILE]]\n", 0), 0u) << output;
        EXPECT_NE(output.find("All options:\n  --help "), std::string::npos) << output;
        EXPECT_NE(output.find("This help message."), std::string::npos) << output;
        EXPECT_NE(output.find("-e [ --emulate ]"), std::string::npos) << output;
        EXPECT_EQ(output.find("Ready"), std::string::npos) << output;
        EXPECT_EQ(child.read_all_errors(), "");
        EXPECT_EQ(child.wait(), 0);
    }
}

// The content written to the settings file and the parser's reason expected for it.
struct settings_file_case {
    std::string name;
    std::string content;
    std::string reason;
};

class graphics_test_settings_file : public ::testing::TestWithParam<settings_file_case> {};

TEST_P(graphics_test_settings_file, that_does_not_parse_is_named_with_the_reason) {
    vyre::testing::scratch_dir folder;
    folder.write("settings.txt", GetParam().content);
    // The same string is passed to the program and expected at the start of its error, so the path
    // must be echoed exactly as given.
    const std::string file = (folder / "settings.txt").string();
    const run_root root;
    child_process child(program, {"-e", file}, root.working().string());
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "");
    EXPECT_EQ(child.read_all_errors(), file + ": Error parsing settings: " + GetParam().reason + "\n");
    EXPECT_EQ(child.wait(), 255);
}

// Offsets count bytes from 0: the malformed text has 19 characters, and 18 is its last one. The
// binary content needs its length of 10 spelled out, because a string made from the literal alone
// would stop at the first zero byte. The literal is split after \x7f, as the E that follows would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    files, graphics_test_settings_file,
    ::testing::Values(
        settings_file_case{"empty", "", "No document element found (offset 0)"},
        settings_file_case{"malformed", "<settings><setting>", "Start-end tags mismatch (offset 18)"},
        settings_file_case{"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
                           "No document element found (offset 10)"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace graphics_test
