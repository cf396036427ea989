/*
 * Takes the timeline_test workload through initialisation, run and deinit, and checks what its
 * host would see: the broadcast progress codes, the result text and code, and the error detail.
 * The base fixture writes a feature configuration into a scratch folder, applies settings as XML
 * and then initialises, in that order, because initialisation reads both. Sessions come from a
 * factory, so most tests use a recording device that notes events in a journal, while a derived
 * fixture swaps in the real Direct3D ones. Failures do not reach the tests as exceptions: the
 * workload turns them into flags and a detail string, which are read after the call.
 */
#include "graphics_test/timeline_test.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/core/logger.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/threading_config.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "engine/ui/focus_lost.h"
#include "engine/ui/user_abort.h"
#include "graphics_test/timeline_test_window_contents.h"
#include "platform/faults.h"
#include "platform/com.h"
#include "platform/message_queue.h"
#include "platform/time.h"
#include "platform/window_constants.h"
#include "platform/window_messages.h"
#include "platform/window_objects.h"
#include "tests/engine/ui/scratch_directory.h"
#include "tests/graphics_test/recording_session.h"
#include "tests/graphics_test/runs/draw_call_oracle.h"

namespace graphics_test {
namespace {

using vyre::ui::testing::scratch_directory;

// Only the first part of the message: the workload adds the name of the setting that could not be
// read.
const std::string cast_error = "bad lexical cast: source type value could not be interpreted as target";

// Key and value are pasted in without escaping, so neither may hold characters that XML reserves.
std::string setting(const std::string& key, const std::string& value) {
    return "<setting><name>" + key + "</name><value>" + value + "</value></setting>";
}

// The body of a fade without its enclosing tag, so that the same text serves as FadeIn and as
// FadeOut.
const std::string fade = "<Color>0xFF000000</Color><Duration>0.5</Duration><BadgeDelay>0</BadgeDelay>"
                         "<BadgeDuration>0.5</BadgeDuration>";

// The fade blocks come from the caller so that a test can leave one out. The paths are
// placeholders that satisfy the parser; no image stands behind them in the scratch folder.
std::string screen(const std::string& fades) {
    return "<LoadingScreen><LoadingScreenPath>s</LoadingScreenPath><LoadingScreenBadgePath>b"
           "</LoadingScreenBadgePath><LoadingBarPath>p</LoadingBarPath><ProgressBarTickCount>1"
           "</ProgressBarTickCount><BackgroundColor>0</BackgroundColor>" + fades + "</LoadingScreen>";
}

// Complete as far as the configuration checks go: with one_stage beside it, initialisation gets
// past them and fails later, while loading.
const std::string complete_screen = screen("<FadeIn>" + fade + "</FadeIn><FadeOut>" + fade + "</FadeOut>");
const std::string one_stage = "<TimelineStages><Stage><Length>60</Length><Size>4</Size></Stage></TimelineStages>";

// Owns one workload and everything that observes it. A test writes its configuration with
// configure or use_ci_data, calls initialise, and then reads the workload, the notifications or
// the journal.
class timeline_test_workload : public ::testing::Test {
protected:
    // The pimberlo folder has to exist before use_ci_data, since creating a symlink does not
    // create its parent folders. The factory is set before any initialisation and stays in place
    // for repeated ones, unless a test replaces it.
    void SetUp() override {
        std::filesystem::create_directories(scratch.path() / "pimberlo/configs");
        test.set_session_factory(testing::recording_sessions(journal));
    }
    // Injected faults live outside the fixture, so one that was armed but not used up would
    // otherwise hit the next test.
    void TearDown() override { win32::faults::clear(); }

    // The CI data set's scene, timeline and images under the scratch data folder, with a
    // feature configuration of `stages` stages of 60 frames; the loading screen of stage
    // `missing_image_stage` (when not negative) names an image that does not exist.
    void use_ci_data(int stages = 1, int missing_image_stage = -1) {
        // Only the read-only folders are linked. The configs folder stays a real one in the
        // scratch directory, so writing a configuration cannot change the CI data set. Creating a
        // link that already exists throws, so this may run once per test; later changes go through
        // configure_ci_stages.
        for (const char* folder : {"images", "scenes", "timelines"}) {
            std::filesystem::create_directory_symlink(ci_data_folder / folder, scratch.path() / "pimberlo" / folder);
        }
        configure_ci_stages(stages, missing_image_stage);
    }

    void configure_ci_stages(int stages, int missing_image_stage = -1) {
        std::string screens;
        std::string stage_list;
        for (int i = 0; i < stages; ++i) {
            // Stages count from 0, and the default of -1 matches none of them. With stages = 2 and
            // missing_image_stage = 1, stage 0 gets the good image and stage 1 the one that does
            // not exist.
            const std::string image = i == missing_image_stage ? "images/loading/missing.vyreasset"
                                                               : "images/loading/screen.vyreasset";
            screens += "<LoadingScreen><LoadingScreenPath>" + image +
                       "</LoadingScreenPath><LoadingScreenBadgePath>images/loading/badge.vyreasset"
                       "</LoadingScreenBadgePath><LoadingBarPath>images/loading/bar.vyreasset</LoadingBarPath>"
                       "<ProgressBarTickCount>100</ProgressBarTickCount><BackgroundColor>0xFF000000</BackgroundColor>"
                       "<FadeIn>" + quick_fade + "</FadeIn><FadeOut>" + quick_fade + "</FadeOut></LoadingScreen>";
            stage_list += "<Stage><Length>60</Length><Size>4096</Size></Stage>";
        }
        // Screens and stages are built in the same loop because a configuration with fewer screens
        // than stages is rejected.
        configure("<FeatureTest/><LoadingScreens>" + screens + "</LoadingScreens><TimelineStages>" + stage_list +
                  "</TimelineStages>");
    }

    // Taking the notifications also empties the recorder, so each call returns just the codes sent
    // since the last one. The code travels in l_param; w_param carries the window message id from
    // the settings.
    std::vector<int> progress_codes() {
        std::vector<int> codes;
        for (const auto& message : notifications.take()) codes.push_back(static_cast<int>(message.l_param));
        return codes;
    }

    // Needs a window that was made by the recording session, so call it only after an
    // initialisation that succeeded.
    testing::recording_api_window& window() { return *journal.last_window; }

    // Replaces the whole file. The workload sees the new text at its next initialisation, which
    // lets one test try several configurations in turn.
    void configure(const std::string& body) {
        scratch.write("pimberlo/configs/pimberlo.xml", "<FeatureConfiguration>" + body + "</FeatureConfiguration>");
    }

    // Initialises with the window message id 7, the data folder in the scratch directory, no
    // draw-call cap (a stage always plays to its length) and `extra` settings; returns the
    // detail.
    std::string initialise(const std::string& extra = "") {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(test.apply_settings("<s>" + setting("window_message_id", "7") +
                                        setting("data_folder", "pimberlo") + setting("screen_width", "64") +
                                        setting("screen_height", "48") + setting("draw_call_cap", "-1") +
                                        extra + "</s>"));
        // A failure here does not throw but shows in the detail. "N/A" means that no failure was
        // recorded, which is also the case after a user abort, so tests of that path look at
        // is_cancelled too.
        test.init_synchronous();
        return test.error_message();
    }

    const std::filesystem::path ci_data_folder = std::filesystem::path(VYRE_CI_DATA_ROOT) / "bin/pimberlo";
    // Fades of 0.02 seconds keep the loading screens of whole runs short; the parser tests use 0.5
    // because they do not get as far as playing one.
    const std::string quick_fade =
        "<Color>0xFF000000</Color><Duration>0.02</Duration><BadgeDelay>0</BadgeDelay><BadgeDuration>0.02</BadgeDuration>";
    // Order matters: members are destroyed in reverse, so the workload goes first, while the
    // journal its sessions write to, the recorder and the scratch folder still exist.
    scratch_directory scratch;
    win32::broadcast_recorder notifications;
    testing::session_journal journal;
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
    // Registering the same string again returns the same message id, so the test can work out the
    // expected value by itself.
    EXPECT_EQ(test.window_message(), win32::RegisterWindowMessageW(L"qorvextessarinmessage"));
}

TEST_F(timeline_test_workload, registers_its_services) {
    EXPECT_NE(test.registry().get<vyre::symbol_table>(), nullptr);
    EXPECT_NE(test.registry().get<vyre::profiler>(), nullptr);
    EXPECT_EQ(test.registry().get<vyre::graphics::platform>(), nullptr);
    // No configuration was written, so this initialisation fails. The platform is registered all
    // the same, which shows that it happens before the configuration is needed.
    initialise(setting("platform", "dx12"));
    ASSERT_NE(test.registry().get<vyre::graphics::platform>(), nullptr);
    EXPECT_EQ(*test.registry().get<vyre::graphics::platform>(), vyre::graphics::platform::directx12);
}

TEST_F(timeline_test_workload, missing_screen_height_fails_after_notification_zero) {
    // The message id is given although the height is not: the notification must already carry 7 in
    // w_param when the height is found to be absent.
    ASSERT_TRUE(test.apply_settings("<s>" + setting("window_message_id", "7") + setting("screen_width", "1") + "</s>"));
    test.init_synchronous();
    EXPECT_TRUE(test.has_failed());
    EXPECT_EQ(test.error_message(), cast_error + " (setting \"screen_height\" is missing)");
    EXPECT_EQ(test.result().code, 1);
    EXPECT_EQ(notifications.take(), (std::vector<win32::broadcast_message>{{test.window_message(), 7, 0}}));
}

TEST_F(timeline_test_workload, configuration_errors_become_the_detail) {
    // Only a FadeOut block is present. Each step below gets past the check before it and stops at
    // the next one.
    configure("<LoadingScreens>" + screen("<FadeOut>" + fade + "</FadeOut>") + "</LoadingScreens>" + one_stage);
    EXPECT_EQ(initialise(), "FadeIn-block not found in configuration XML.");
    configure("<LoadingScreens>" + complete_screen + "</LoadingScreens>");
    EXPECT_EQ(initialise(), "No timeline stage found in configuration XML.");
    // Zero screens against one stage. With loading screens switched off the same configuration
    // passes this check, and the failure moves on to the first file the player reads.
    configure(one_stage);
    EXPECT_EQ(initialise(), "Configuration XML holds fewer loading screens than timeline stages.");
    // The player's HUD reads its font first.
    EXPECT_THAT(initialise(setting("draw_loading_screen", "0")), ::testing::HasSubstr("images/hud/font_lato_20.dat"));
}

TEST_F(timeline_test_workload, missing_configuration_names_the_file) {
    const std::string detail = initialise();
    EXPECT_NE(detail.find("pimberlo/configs/pimberlo.xml"), std::string::npos) << detail;
}

TEST_F(timeline_test_workload, a_failed_stage_load_sends_no_notification_one) {
    // The configuration is complete but the CI data is not linked, so the failure comes from
    // loading and not from parsing.
    configure("<FeatureTest/><LoadingScreens>" + complete_screen + "</LoadingScreens>" + one_stage);
    EXPECT_NE(initialise(), "N/A");
    EXPECT_TRUE(test.has_failed());
    // Notification 1 only follows a successful initialisation.
    EXPECT_EQ(notifications.take(), (std::vector<win32::broadcast_message>{{test.window_message(), 7, 0}}));
    // A stage that failed to load must not stay behind, or a later run would try to play it.
    EXPECT_EQ(test.stage_contents(), nullptr);
}

TEST_F(timeline_test_workload, run_without_a_stage_fails_with_the_zero_result) {
    // A cancel from before the run must not count: run clears it and then fails for its own
    // reason, that no stage is loaded.
    test.cancel();
    test.run();
    EXPECT_FALSE(test.is_cancelled());
    EXPECT_TRUE(test.has_failed());
    EXPECT_STREQ(test.error_message(), "No stage is loaded.");
    EXPECT_EQ(test.result().text, zero_result_text);
    // The id in w_param is 0 because no settings were applied. The run still announces its start
    // and its end, so a waiting host is not left hanging.
    EXPECT_EQ(notifications.take(), (std::vector<win32::broadcast_message>{{test.window_message(), 0, 2},
                                                                         {test.window_message(), 0, 3}}));
}

TEST_F(timeline_test_workload, run_after_a_failed_init_keeps_its_reason) {
    configure(one_stage);
    const std::string reason = initialise();
    test.run();
    // Without a stage, run would report "No stage is loaded."; an earlier failure has to win
    // because it tells the host the real cause.
    EXPECT_EQ(test.error_message(), reason);
    EXPECT_EQ(test.result().code, 1);
}

// Each run's log takes the first free name, so earlier runs' logs are never overwritten.
TEST(debug_log_file, takes_the_first_free_number) {
    scratch_directory scratch;
    const std::wstring folder = (scratch.path() / "logs").wstring();
    // The first log has no number and the next ones count from 1. The logs folder does not exist
    // yet either, so create_debug_log has to make it.
    for (const char* expected : {"WorkloadDebugLog.html", "WorkloadDebugLog1.html", "WorkloadDebugLog2.html"}) {
        timeline_test::create_debug_log(folder, L"html")->write("x");
        EXPECT_TRUE(scratch.exists(std::string("logs/") + expected)) << expected;
    }
    // A folder holding the next name occupies it too.
    std::filesystem::create_directories(scratch.path() / "logs/WorkloadDebugLog3.txt");
    // Names are compared with their extension: three html logs exist by now, and the first txt log
    // still gets no number.
    timeline_test::create_debug_log(folder, L"txt")->write("x");
    EXPECT_TRUE(scratch.exists("logs/WorkloadDebugLog.txt"));
    timeline_test::create_debug_log(folder, L"txt")->write("x");
    EXPECT_TRUE(scratch.exists("logs/WorkloadDebugLog1.txt"));
}

// The log holds what initialisation logged, its failure included, and nothing once deinit
// has detached it.
TEST_F(timeline_test_workload, debug_log_is_attached_at_init_and_detached_at_deinit) {
    // A stage without a loading screen makes initialisation fail, which gives the log a known
    // message to look for.
    configure(one_stage);
    initialise(setting("enable_debug_log", "1") + setting("log_path", (scratch.path() / "logs").string()));
    test.deinit();
    // Logging goes through a global function, so the workload's file must be detached or it would
    // go on collecting lines from the rest of the process.
    vyre::logging::log("after deinit");
    const std::string log = scratch.read("logs/WorkloadDebugLog.html");
    EXPECT_NE(log.find(test.error_message()), std::string::npos) << log;
    EXPECT_EQ(log.find("after deinit"), std::string::npos) << log;
}


// ---- whole runs on the recording device and a headless window ---------------------------

using testing::ci_data;
using testing::check_result;
using testing::parse_result;

const std::vector<int> init_codes{0, 1};
// Initialisation sends 0 and 1, the run 2 and 7. A test that empties the recorder in between
// therefore expects just 2 and 7.
const std::vector<int> one_stage_codes{0, 1, 2, 7};

TEST_F(timeline_test_workload, one_stage_registers_everything_and_reports_its_result) {
    use_ci_data();
    ASSERT_EQ(initialise(), "N/A");
    // Already 1 before the run, because initialisation loads stage 0 itself.
    EXPECT_EQ(test.next_stage(), 1u);
    const vyre::globals& registry = test.registry();
    EXPECT_NE(registry.get<vyre::graphics::platform>(), nullptr);
    EXPECT_NE(registry.get<vyre::symbol_table>(), nullptr);
    EXPECT_NE(registry.get<vyre::graphics::threading_config>(), nullptr);
    EXPECT_NE(registry.get<vyre::graphics::concurrency_tools>(), nullptr);
    EXPECT_NE(registry.get<vyre::graphics::tools::multi_gpu_info>(), nullptr);
    ASSERT_NE(registry.get<vyre::graphics::constant_buffer_ring_size>(), nullptr);
    // The Direct3D 12 test further down expects 4 here, so the size depends on the chosen
    // platform.
    EXPECT_EQ(registry.get<vyre::graphics::constant_buffer_ring_size>()->value, 2);
    EXPECT_NE(registry.get<vyre::graphics::device>(), nullptr);
    EXPECT_NE(registry.get<vyre::graphics::assets::texture_loader>(), nullptr);
    test.run();
    EXPECT_FALSE(test.has_failed());
    EXPECT_FALSE(test.is_cancelled());
    EXPECT_EQ(progress_codes(), one_stage_codes);
    const auto result = test.result();
    EXPECT_EQ(result.code, 0);
    const auto parsed = parse_result(result.text);
    // check_result returns an empty string when the result agrees with the oracle, and otherwise a
    // text that gtest prints. The 60 is the stage length from the configuration and -1 the absence
    // of a draw-call cap.
    EXPECT_EQ(check_result(ci_data(), {60, -1, false}, parsed), "");
    EXPECT_LE(parsed.samples.size(), 61u);
    EXPECT_EQ(parsed.draw_calls_per_frame, 264);
    // Loading screen, then the stage.
    EXPECT_EQ(window().contents_set, 2);
}

TEST_F(timeline_test_workload, two_stages_report_the_second) {
    use_ci_data(2);
    ASSERT_EQ(initialise(), "N/A");
    test.run();
    EXPECT_FALSE(test.has_failed());
    EXPECT_EQ(progress_codes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    const auto parsed = parse_result(test.result().text);
    EXPECT_EQ(check_result(ci_data(), {60, -1, false}, parsed), "");
    EXPECT_LE(parsed.samples.size(), 61u);
    // Two stages with two contents each, a loading screen and the stage itself: 2 x 2 = 4.
    EXPECT_EQ(window().contents_set, 4);
    const auto& events = journal.events;
    // The three events must follow each other directly: the old contents are cleared before the
    // wait that comes after the load, with nothing recorded in between.
    const auto before = std::find(events.begin(), events.end(), "before_contents_cleared");
    ASSERT_NE(before, events.end());
    EXPECT_EQ(*(before + 1), "after_contents_cleared");
    EXPECT_EQ(*(before + 2), "wait_after_load");
}

TEST_F(timeline_test_workload, a_later_stage_that_fails_to_load_fails_the_run) {
    // The second stage, index 1, names the image that does not exist. Initialisation still
    // succeeds because it loads only the first stage.
    use_ci_data(2, 1);
    ASSERT_EQ(initialise(), "N/A");
    test.run();
    EXPECT_TRUE(test.has_failed());
    EXPECT_THAT(test.error_message(), ::testing::HasSubstr("missing.vyreasset"));
    // Compared with a good run of two stages, 5 and 6 are left out, but the final 7 is still sent.
    EXPECT_EQ(progress_codes(), (std::vector<int>{0, 1, 2, 3, 4, 7}));
    // The first stage was played to its end, yet no part of its result is reported once the run
    // has failed.
    EXPECT_EQ(test.result().text, zero_result_text);
    // The workload still answers.
    test.deinit();
    EXPECT_EQ(journal.live_windows, 0);
}

// One window message and the outcome it must lead to. Escape counts as a cancel, with code 0 and
// no detail; a close request counts as a failure, with code 1 and a detail.
struct stop_case {
    const char* name;
    win32::UINT message;
    win32::WPARAM w_param;
    win32::LPARAM l_param;
    bool cancelled;
    bool failed;
    const char* detail;
};

// The base fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class timeline_test_stops : public timeline_test_workload, public ::testing::WithParamInterface<stop_case> {};

TEST_P(timeline_test_stops, end_the_run_with_the_zero_result) {
    use_ci_data();
    ASSERT_EQ(initialise(), "N/A");
    // Drops the 0 and 1 sent by initialisation, so that the last check sees the run's codes alone.
    notifications.take();
    // Posting only queues the message. It is waiting when run starts to read the queue, so the
    // stop does not depend on timing.
    win32::PostMessageW(window().native_handle(), GetParam().message, GetParam().w_param, GetParam().l_param);
    test.run();
    EXPECT_EQ(test.is_cancelled(), GetParam().cancelled);
    EXPECT_EQ(test.has_failed(), GetParam().failed);
    EXPECT_STREQ(test.error_message(), GetParam().detail);
    EXPECT_EQ(test.result().text, zero_result_text);
    EXPECT_EQ(test.result().code, GetParam().failed ? 1 : 0);
    EXPECT_EQ(progress_codes(), (std::vector<int>{2, 7}));
}

INSTANTIATE_TEST_SUITE_P(
    window_messages, timeline_test_stops,
    ::testing::Values(stop_case{"escape", win32::WM_KEYDOWN, win32::VK_ESCAPE, 0x00010001, true, false, "N/A"},
                      stop_case{"close", win32::WM_CLOSE, 0, 0, false, true, "Close requested"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(timeline_test_workload, without_loading_screens_only_the_stage_is_shown) {
    use_ci_data();
    ASSERT_EQ(initialise(setting("draw_loading_screen", "0")), "N/A");
    // One instead of the two that a stage with its loading screen sets. The run has not started,
    // so the stage's contents are set during initialisation.
    EXPECT_EQ(window().contents_set, 1);
}

// A render thread's failure reaches the host as the failure of the run, never as success.
TEST_F(timeline_test_workload, a_failed_command_list_fails_the_run) {
    use_ci_data();
    ASSERT_EQ(initialise(setting("force_thread_count", "2")), "N/A");
    // Set after initialisation, so that lists finished while loading do not use up the 40, and the
    // failure falls in the run.
    journal.finishes_before_failure = 40;
    test.run();
    EXPECT_TRUE(test.has_failed());
    EXPECT_THAT(test.error_message(), ::testing::HasSubstr("E_OUTOFMEMORY"));
    EXPECT_EQ(test.result().text, zero_result_text);
    EXPECT_EQ(progress_codes(), one_stage_codes);
}

TEST_F(timeline_test_workload, a_failed_present_fails_the_run) {
    use_ci_data();
    ASSERT_EQ(initialise(), "N/A");
    int presents = 0;
    window().on_present = [&presents] {
        // Only the 30th present throws, and later ones would succeed, so a single failure must be
        // enough to end the run. The hook is installed after initialisation and counts from there.
        if (++presents == 30) throw vyre::exceptions::any_error("Present failed: DXGI_ERROR_DEVICE_REMOVED");
    };
    test.run();
    EXPECT_TRUE(test.has_failed());
    EXPECT_THAT(test.error_message(), ::testing::HasSubstr("DXGI_ERROR_DEVICE_REMOVED"));
    EXPECT_EQ(test.result().text, zero_result_text);
}

struct init_failure {
    const char* name;
    // A function rather than a stored exception, because the cases throw unrelated types, among
    // them a plain int with no common base.
    std::function<void()> raise;
    bool cancelled;
    bool failed;
    const char* detail;
};

class timeline_test_init_failures : public timeline_test_workload,
                                    public ::testing::WithParamInterface<init_failure> {};

TEST_P(timeline_test_init_failures, follow_the_exception_table) {
    use_ci_data();
    test.set_session_factory([](const session_request&) -> std::unique_ptr<graphics_session> {
        // Each case throws here. The return below only gives the lambda a valid ending, and
        // GetParam is static, so nothing needs capturing.
        GetParam().raise();
        return nullptr;
    });
    initialise();
    EXPECT_EQ(test.is_cancelled(), GetParam().cancelled);
    EXPECT_EQ(test.has_failed(), GetParam().failed);
    EXPECT_STREQ(test.error_message(), GetParam().detail);
    EXPECT_EQ(test.stage_contents(), nullptr);
    // The session is made after notification 0 and before notification 1, so the host sees just
    // the first.
    EXPECT_EQ(progress_codes(), (std::vector<int>{0}));
}

INSTANTIATE_TEST_SUITE_P(
    exceptions, timeline_test_init_failures,
    ::testing::Values(
        init_failure{"user_abort", [] { throw vyre::ui::events::user_abort(); }, true, false, "N/A"},
        init_failure{"focus_lost", [] { throw vyre::ui::events::focus_lost(); }, false, true, "Window was closed"},
        init_failure{"standard", [] { throw std::runtime_error("no device"); }, false, true, "no device"},
        init_failure{"other", [] { throw 42; }, false, true, "Unknown exception"}),
    [](const auto& info) { return std::string(info.param.name); });

struct missing_runtime {
    const char* platform;
    const char* detail;
};

class timeline_test_missing_runtimes : public timeline_test_workload,
                                       public ::testing::WithParamInterface<missing_runtime> {};

TEST_P(timeline_test_missing_runtimes, fail_before_notification_one) {
    use_ci_data();
    // The recording session from SetUp would not load a graphics runtime, so the real factory is
    // needed to reach LoadLibraryW.
    test.set_session_factory(create_graphics_session);
    // Armed before initialise so that it hits the first library load of that call.
    win32::faults::fail_next("LoadLibraryW", win32::ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(initialise(setting("platform", GetParam().platform)), GetParam().detail);
    EXPECT_TRUE(test.has_failed());
    EXPECT_EQ(progress_codes(), (std::vector<int>{0}));
}

INSTANTIATE_TEST_SUITE_P(apis, timeline_test_missing_runtimes,
                         ::testing::Values(missing_runtime{"vulkan", "Error! Vulkan not supported."},
                                           missing_runtime{"dx12", "Error! DirectX 12 not supported."}),
                         [](const auto& info) { return std::string(info.param.platform); });

TEST_F(timeline_test_workload, deinit_waits_then_releases_the_window_before_the_device) {
    use_ci_data();
    ASSERT_EQ(initialise(), "N/A");
    // Forgets what initialisation recorded, so that the comparison below covers deinit alone.
    journal.events.clear();
    test.deinit();
    // The device must be idle before anything it may still be using is released, and the window
    // goes before the device it presents with.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"wait_until_idle", "window released", "device released"}));
    EXPECT_EQ(test.registry().get<vyre::graphics::device>(), nullptr);
    EXPECT_EQ(test.registry().get<vyre::graphics::assets::texture_loader>(), nullptr);
    journal.events.clear();
    // A second deinit finds nothing left to release and must not touch the device again.
    test.deinit();
    EXPECT_TRUE(journal.events.empty());
}

// The second call releases what the first made, the worker pool included: two live pools
// of 64 would not find thread indices enough.
TEST_F(timeline_test_workload, a_second_singleinit_starts_over) {
    use_ci_data();
    ASSERT_EQ(initialise(setting("force_thread_count", "64")), "N/A");
    // Uses the settings applied above, since init_synchronous can be repeated without passing them
    // again.
    test.init_synchronous();
    EXPECT_STREQ(test.error_message(), "N/A");
    // One live window and one live device show that the first pair was released and not merely
    // replaced in the registry.
    EXPECT_EQ(journal.live_windows, 1);
    EXPECT_EQ(journal.live_devices, 1);
    EXPECT_EQ(test.registry().get<vyre::graphics::concurrency_tools>()->thread_count(), 64u);
    // The recorder was not emptied between the calls, so both initialisations show up, each
    // complete.
    EXPECT_EQ(progress_codes(), (std::vector<int>{0, 1, 0, 1}));
    test.run();
    EXPECT_FALSE(test.has_failed());
    EXPECT_EQ(check_result(ci_data(), {60, -1, false}, parse_result(test.result().text)), "");
}


// ---- the same on the Direct3D 11 device, headless ----------------------------------------

class timeline_test_direct3d : public timeline_test_workload {
protected:
    void SetUp() override {
        // The base comes first: it makes the folder that use_ci_data links into, and it installs
        // the recording factory that the next line replaces.
        timeline_test_workload::SetUp();
        test.set_session_factory(create_graphics_session);
        // The window's wait for the display to settle, which a software device does not need.
        win32::set_sleep_hook([](win32::DWORD) {});
        use_ci_data();
    }
    // The workload shuts down while the sleep hook is still in place, so a wait in deinit costs no
    // time either. The hook is then taken off because it would outlast this test.
    void TearDown() override {
        test.deinit();
        win32::set_sleep_hook({});
        timeline_test_workload::TearDown();
    }
};

TEST_F(timeline_test_direct3d, registers_the_resource_factory_and_plays_the_stage) {
    ASSERT_EQ(initialise(setting("force_thread_count", "4")), "N/A");
    EXPECT_NE(test.registry().get<vyre::graphics::resource_factory>(), nullptr);
    test.run();
    EXPECT_FALSE(test.has_failed());
    EXPECT_EQ(check_result(ci_data(), {60, -1, false}, parse_result(test.result().text)), "");
}

// Between the stages the queue runs dry and the device's upload ring and resource heap are
// rewound; the second stage's uploads then land where the first stage's were.
TEST_F(timeline_test_direct3d, two_stages_on_direct3d_12_report_the_second) {
    // SetUp has already linked the data, so only the configuration is rewritten; calling
    // use_ci_data again would throw on the existing links.
    configure_ci_stages(2);
    ASSERT_EQ(initialise(setting("platform", "dx12") + setting("force_thread_count", "4")), "N/A");
    EXPECT_NE(test.registry().get<vyre::graphics::dx12::dx12_device>(), nullptr);
    EXPECT_EQ(test.registry().get<vyre::graphics::constant_buffer_ring_size>()->value, 4);
    test.run();
    EXPECT_FALSE(test.has_failed()) << test.error_message();
    EXPECT_EQ(progress_codes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    const auto parsed = parse_result(test.result().text);
    EXPECT_EQ(check_result(ci_data(), {60, -1, false}, parsed), "");
    EXPECT_EQ(parsed.draw_calls_per_frame, 264);
}

// A render thread's list that cannot be finished, and a present the device refuses, end the
// run failed, never as a success.
struct direct3d_failure {
    const char* name;
    const char* platform;
    // The name under which the call is armed in the fault table, whereas text is only looked for
    // inside the detail, which may say more.
    const char* call;
    win32::HRESULT result;
    const char* text;
};

class timeline_test_direct3d_failures : public timeline_test_direct3d,
                                        public ::testing::WithParamInterface<direct3d_failure> {};

TEST_P(timeline_test_direct3d_failures, fail_the_run) {
    ASSERT_EQ(initialise(setting("platform", GetParam().platform) + setting("force_thread_count", "4")), "N/A");
    notifications.take();
    // Armed after initialisation so that the failure falls in the run. HRESULT is signed and the
    // fault table takes a DWORD; the cast keeps the 32 bits as they are.
    win32::faults::fail_next(GetParam().call, static_cast<win32::DWORD>(GetParam().result));
    test.run();
    EXPECT_TRUE(test.has_failed());
    EXPECT_THAT(test.error_message(), ::testing::HasSubstr(GetParam().text));
    EXPECT_EQ(test.result().text, zero_result_text);
    EXPECT_EQ(progress_codes(), (std::vector<int>{2, 7}));
}

// FinishCommandList belongs to Direct3D 11 deferred contexts, so Direct3D 12 appears with Present
// alone.
INSTANTIATE_TEST_SUITE_P(
    calls, timeline_test_direct3d_failures,
    ::testing::Values(direct3d_failure{"finish_command_list", "dx11", "FinishCommandList", win32::E_OUTOFMEMORY,
                                       "FinishCommandList"},
                      direct3d_failure{"present", "dx11", "Present", static_cast<win32::HRESULT>(0x887A0005u),
                                       "Present"},
                      direct3d_failure{"present_on_direct3d_12", "dx12", "Present",
                                       static_cast<win32::HRESULT>(0x887A0005u), "Present"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace graphics_test
