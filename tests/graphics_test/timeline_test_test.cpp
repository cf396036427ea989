#include "graphics_test/timeline_test.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/logger.h"
#include "platform/window_messages.h"
#include "tests/engine/ui/scratch_directory.h"

namespace graphics_test {
namespace {

using vyre::ui::testing::scratch_directory;

const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";

std::string setting(const std::string& key, const std::string& value) {
    return "<setting><name>" + key + "</name><value>" + value + "</value></setting>";
}

const std::string fade = "<Color>0xFF000000</Color><Duration>0.5</Duration><BadgeDelay>0</BadgeDelay>"
                         "<BadgeDuration>0.5</BadgeDuration>";

std::string screen(const std::string& fades) {
    return "<LoadingScreen><LoadingScreenPath>s</LoadingScreenPath><LoadingScreenBadgePath>b"
           "</LoadingScreenBadgePath><LoadingBarPath>p</LoadingBarPath><ProgressBarTickCount>1"
           "</ProgressBarTickCount><BackgroundColor>0</BackgroundColor>" + fades + "</LoadingScreen>";
}

const std::string complete_screen = screen("<FadeIn>" + fade + "</FadeIn><FadeOut>" + fade + "</FadeOut>");
const std::string one_stage = "<TimelineStages><Stage><Length>60</Length><Size>4</Size></Stage></TimelineStages>";

class timeline_test_workload : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(scratch.path() / "pimberlo/configs"); }

    void configure(const std::string& body) {
        scratch.write("pimberlo/configs/pimberlo.xml", "<FeatureConfiguration>" + body + "</FeatureConfiguration>");
    }

    // Initialises with the window message id 7, the data folder in the scratch directory and
    // `extra` settings; returns the detail.
    std::string initialise(const std::string& extra = "") {
        EXPECT_TRUE(test.apply_settings("<s>" + setting("window_message_id", "7") +
                                        setting("data_folder", "pimberlo") + setting("screen_width", "64") +
                                        setting("screen_height", "48") + extra + "</s>"));
        test.init_synchronous();
        return test.error_message();
    }

    scratch_directory scratch;
    win32::broadcast_recorder notifications;
    timeline_test test{nullptr};
};

TEST_F(timeline_test_workload, starts_with_no_result_and_no_error) {
    const auto result = test.result();
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.detail, "N/A");
    EXPECT_STREQ(test.error_message(), "N/A");
    EXPECT_FALSE(test.has_failed());
    EXPECT_FALSE(test.is_cancelled());
    EXPECT_EQ(test.window_message(), win32::RegisterWindowMessageW(L"qorvextessarinmessage"));
}

TEST_F(timeline_test_workload, registers_its_services) {
    EXPECT_NE(test.registry().get<vyre::symbol_table>(), nullptr);
    EXPECT_NE(test.registry().get<vyre::profiler>(), nullptr);
    EXPECT_EQ(test.registry().get<vyre::graphics::platform>(), nullptr);
    initialise(setting("platform", "dx12"));
    ASSERT_NE(test.registry().get<vyre::graphics::platform>(), nullptr);
    EXPECT_EQ(*test.registry().get<vyre::graphics::platform>(), vyre::graphics::platform::directx12);
}

TEST_F(timeline_test_workload, missing_screen_height_fails_after_notification_zero) {
    ASSERT_TRUE(test.apply_settings("<s>" + setting("window_message_id", "7") + setting("screen_width", "1") + "</s>"));
    test.init_synchronous();
    EXPECT_TRUE(test.has_failed());
    EXPECT_EQ(test.error_message(), cast_error + " (setting \"screen_height\" is missing)");
    EXPECT_EQ(test.result().code, 1);
    EXPECT_EQ(notifications.take(), (std::vector<win32::broadcast_message>{{test.window_message(), 7, 0}}));
}

TEST_F(timeline_test_workload, configuration_errors_become_the_detail) {
    configure("<LoadingScreens>" + screen("<FadeOut>" + fade + "</FadeOut>") + "</LoadingScreens>" + one_stage);
    EXPECT_EQ(initialise(), "FadeIn-block not found in configuration XML.");
    configure("<LoadingScreens>" + complete_screen + "</LoadingScreens>");
    EXPECT_EQ(initialise(), "No timeline stage found in configuration XML.");
    configure(one_stage);
    EXPECT_EQ(initialise(), "Configuration XML holds fewer loading screens than timeline stages.");
    EXPECT_EQ(initialise(setting("draw_loading_screen", "0")), "Graphics initialisation is not built yet.");
}

TEST_F(timeline_test_workload, missing_configuration_names_the_file) {
    const std::string detail = initialise();
    EXPECT_NE(detail.find("pimberlo/configs/pimberlo.xml"), std::string::npos) << detail;
}

TEST_F(timeline_test_workload, a_complete_configuration_reaches_the_graphics_step) {
    configure("<FeatureTest/><LoadingScreens>" + complete_screen + "</LoadingScreens>" + one_stage);
    EXPECT_EQ(initialise(), "Graphics initialisation is not built yet.");
    EXPECT_TRUE(test.has_failed());
    // Notification 1 only follows a successful initialisation.
    EXPECT_EQ(notifications.take(), (std::vector<win32::broadcast_message>{{test.window_message(), 7, 0}}));
}

TEST_F(timeline_test_workload, run_without_a_stage_fails_with_the_zero_result) {
    test.cancel();
    test.run();
    EXPECT_FALSE(test.is_cancelled());
    EXPECT_TRUE(test.has_failed());
    EXPECT_STREQ(test.error_message(), "No stage is loaded.");
    EXPECT_EQ(test.result().text, zero_result_text);
    EXPECT_EQ(notifications.take(), (std::vector<win32::broadcast_message>{{test.window_message(), 0, 2},
                                                                         {test.window_message(), 0, 3}}));
}

TEST_F(timeline_test_workload, run_after_a_failed_init_keeps_its_reason) {
    configure(one_stage);
    const std::string reason = initialise();
    test.run();
    EXPECT_EQ(test.error_message(), reason);
    EXPECT_EQ(test.result().code, 1);
}

// Each run's log takes the first free name, so earlier runs' logs are never overwritten.
TEST(debug_log_file, takes_the_first_free_number) {
    scratch_directory scratch;
    const std::wstring folder = (scratch.path() / "logs").wstring();
    for (const char* expected : {"WorkloadDebugLog.html", "WorkloadDebugLog1.html", "WorkloadDebugLog2.html"}) {
        timeline_test::create_debug_log(folder, L"html")->write("x");
        EXPECT_TRUE(scratch.exists(std::string("logs/") + expected)) << expected;
    }
    // A folder holding the next name occupies it too.
    std::filesystem::create_directories(scratch.path() / "logs/WorkloadDebugLog3.txt");
    timeline_test::create_debug_log(folder, L"txt")->write("x");
    EXPECT_TRUE(scratch.exists("logs/WorkloadDebugLog.txt"));
    timeline_test::create_debug_log(folder, L"txt")->write("x");
    EXPECT_TRUE(scratch.exists("logs/WorkloadDebugLog1.txt"));
}

// The log holds what initialisation logged, its failure included, and nothing once deinit
// has detached it.
TEST_F(timeline_test_workload, debug_log_is_attached_at_init_and_detached_at_deinit) {
    configure(one_stage);
    initialise(setting("enable_debug_log", "1") + setting("log_path", (scratch.path() / "logs").string()));
    test.deinit();
    vyre::logging::log("after deinit");
    const std::string log = scratch.read("logs/WorkloadDebugLog.html");
    EXPECT_NE(log.find(test.error_message()), std::string::npos) << log;
    EXPECT_EQ(log.find("after deinit"), std::string::npos) << log;
}

} // namespace
} // namespace graphics_test
