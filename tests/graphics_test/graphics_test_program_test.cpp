// The real program driven over its standard streams, in the run layout of the build.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/ui/child_process.h"
#include "tests/support/scratch_dir.h"

namespace graphics_test {
namespace {

using vyre::ui::testing::child_process;

const std::string program = VYRE_GRAPHICS_TEST_PROGRAM;
const std::string run_directory = VYRE_RUN_DIRECTORY;
const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";

std::string settings_block(const std::string& body) {
    return "settings_begin\nsettings_more <settings>\n" + body + "settings_more </settings>\nsettings_end\n";
}

std::string setting_line(const std::string& key, const std::string& value) {
    return "settings_more <setting><name>" + key + "</name><value>" + value + "</value></setting>\n";
}

TEST(graphics_test_program, every_command_and_bad_input) {
    child_process child(program, {}, run_directory);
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
              "100 SingleInitBegin\n103 " + cast_error + "\n"
              "200 InitBegin\n203 " + cast_error + "\n"
              "300 WorkBegin\n303 " + cast_error + "\n"
              "700 ResultBegin\n701 <workload_result>\n"
              "701     <primary_result unit=\"FPS\">0</primary_result>\n"
              "701 </workload_result>\n702 ResultEnd\n"
              "400 DeinitBegin\n402 " + cast_error + "\n"
              "800 WatchdogOK\n"
              "1000 Bye\n");
    EXPECT_EQ(child.wait(), 0);
}

TEST(graphics_test_program, settings_without_screen_height_fail_singleinit) {
    child_process child(program, {}, run_directory);
    child.send(settings_block(setting_line("window_message_id", "3") + setting_line("screen_width", "640")) +
               "singleinit\n");
    child.close_input();
    EXPECT_EQ(child.read_all_output(),
              "1 Ready\n900 SettingsOK\n100 SingleInitBegin\n103 " + cast_error + "\n");
    EXPECT_EQ(child.wait(), 0);
}

// Settings and feature configuration read and checked, the program stops at the graphics
// step, which is not built yet.
void expect_reaches_the_graphics_step(const std::string& directory) {
    child_process child(program, {}, directory);
    child.send(settings_block(setting_line("screen_width", "640") + setting_line("screen_height", "480") +
                              setting_line("platform", "vulkan")) +
               "singleinit\nexit\n");
    EXPECT_EQ(child.read_all_output(), "1 Ready\n900 SettingsOK\n100 SingleInitBegin\n"
                                       "103 Graphics initialisation is not built yet.\n1000 Bye\n");
    EXPECT_EQ(child.wait(), 0);
}

TEST(graphics_test_program, generated_data_reaches_the_graphics_step) {
    expect_reaches_the_graphics_step(run_directory);
}

// The shared layout's loose folder would hide a native read: here the data root holds
// nothing but the archive.
TEST(graphics_test_program, reads_the_generated_configuration_from_the_archive_alone) {
    const vyre::testing::scratch_dir root;
    const std::filesystem::path shared = std::filesystem::path(run_directory) / "../..";
    std::filesystem::create_symlink(std::filesystem::canonical(shared / "tessarin.dat"), root / "tessarin.dat");
    std::filesystem::create_directories(root / "bin");
    std::filesystem::copy(run_directory, root / "bin/x64");
    expect_reaches_the_graphics_step((root / "bin/x64").string());
    EXPECT_FALSE(std::filesystem::exists(root / "bin/pimberlo"));
}

TEST(graphics_test_program, emulator_on_generated_data_reports_the_initialisation_failure) {
    child_process child(program, {"--emulate"}, run_directory);
    child.close_input();
    EXPECT_EQ(child.read_all_output(), "");
    const std::string errors = child.read_all_errors();
    EXPECT_NE(errors.find("Graphics initialisation is not built yet."), std::string::npos) << errors;
    EXPECT_NE(errors.find("workload::init()"), std::string::npos) << errors;
    EXPECT_EQ(child.wait(), 255);
}

TEST(graphics_test_program, emulator_with_a_missing_settings_file) {
    child_process child(program, {"-e", "no_such_settings.txt"}, run_directory);
    child.close_input();
    const std::string errors = child.read_all_errors();
    EXPECT_NE(errors.find("no_such_settings.txt"), std::string::npos) << errors;
    EXPECT_EQ(child.wait(), 255);
}

} // namespace
} // namespace graphics_test
