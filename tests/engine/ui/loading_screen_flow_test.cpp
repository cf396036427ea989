// The loading screen's decisions with a fake clock, window and pump: the throttles of its
// redraws, its fades and the checks that end a load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/focus_lost.h"
#include "engine/ui/key_codes.h"
#include "engine/ui/loading_screen.h"
#include "engine/ui/user_abort.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/engine/graphics/support/tools_registry.h"
#include "tests/engine/ui/frame_recording_device.h"
#include "tests/engine/ui/project_loading_screen.h"
#include "tests/support/scratch_dir.h"
#include "tools/dds_assets.h"

namespace vyre::ui {
namespace {

// Records the time of every redraw request.
class fake_window : public invalidatable {
public:
    // Keeps a reference to the clock, not a copy, so each request is stamped with the time at
    // which it is made.
    explicit fake_window(const double& now) : m_now(now) {}
    void invalidate() override { requests.push_back(m_now); }

    std::vector<double> requests;

private:
    const double& m_now;
};

class fake_pump : public message_pump {
public:
    pump_result pump(message_pump_listener& listener) override {
        ++passes;
        // The screen has to report that it has no more idle work; a true here would ask the pump
        // for further idle calls.
        EXPECT_FALSE(listener.on_idle());
        // Runs inside the pass, which is where a real window would deliver its events.
        if (during_pass) during_pass();
        return {};
    }
    void request_stop() override {}

    int passes = 0;
    std::function<void()> during_pass;
};

class loading_screen_flow : public ::testing::Test {
protected:
    loading_screen_flow() {
        tools::write_project_texture_assets(data.path());
        auto contents = std::make_unique<loading_screen_contents>(device, services.registry,
                                                                  testing::project_loading_screen(1920));
        // Each pause is a millisecond of the fake clock.
        screen = std::make_unique<loading_screen>(std::move(contents), window, pump, true,
                                                  loading_clock{[this] { return now; },
                                                                [this] { now += 1.0; }});
    }

    // Runs `act` during the pass at or after `at` ms.
    void at_time(double at, std::function<void()> act) {
        // The clock moves in whole steps and passes may skip the exact time, hence the comparison
        // with >=. The flag is set before the action runs, so the action happens once even if it
        // leads to another pass.
        pump.during_pass = [this, at, act, done = false]() mutable {
            if (!done && now >= at) {
                done = true;
                act();
            }
        };
    }

    vyre::testing::scratch_dir data;
    testing::frame_recording_device device;
    graphics::testing::tools_registry services{device, graphics::platform::vulkan, 3, data.path()};
    // Must be declared before window, which is built with a reference to it. The screen comes last
    // so that it is destroyed first, while its window and pump still exist.
    double now = 0.0;
    fake_window window{now};
    fake_pump pump;
    std::unique_ptr<loading_screen> screen;
};

// A thousand steps one millisecond apart make up one second, so about 30 redraws are due. The
// tolerance of one allows for the first step, which redraws at once, and for intervals that
// stretch to whole milliseconds.
TEST_F(loading_screen_flow, steps_faster_than_a_thirtieth_redraw_once_per_thirtieth) {
    for (int i = 0; i < 1000; ++i) {
        screen->step(1);
        now += 1.0;
    }
    EXPECT_EQ(screen->steps(), 1000);
    EXPECT_NEAR(static_cast<double>(window.requests.size()), 30.0, 1.0);
    // Each redraw comes with exactly one pass of the pump, so throttled steps do not pump at all.
    EXPECT_EQ(pump.passes, static_cast<int>(window.requests.size()));
}

TEST_F(loading_screen_flow, a_fade_redraws_every_sixtieth_and_pumps_between) {
    screen->show();
    // The fade-in ends at max(0.5, 0.25 + 0.5) s, then the full screen is drawn once more.
    EXPECT_GE(now, 750.0);
    EXPECT_LT(now, 770.0);
    // A sixtieth of a second is 16.7 ms, but the clock only stops at whole milliseconds, so
    // redraws are 17 ms apart and 750 / 17 gives 44.
    ASSERT_GE(window.requests.size(), 44u);
    // The last gap is left out: the closing redraw of the full screen comes as soon as the fade
    // ends and may follow the one before it sooner.
    for (std::size_t i = 1; i + 1 < window.requests.size(); ++i) {
        const double gap = window.requests[i] - window.requests[i - 1];
        EXPECT_GE(gap, loading_screen::fade_redraw_ms);
        EXPECT_LT(gap, loading_screen::fade_redraw_ms + 1.0);
    }
    // The pump runs about once per millisecond of the fade, far more often than the 44 or so
    // redraws, so input is noticed between them.
    EXPECT_GT(pump.passes, 700);
    EXPECT_EQ(screen->current_frame().image, 1.0f);
    EXPECT_EQ(screen->current_frame().badge, 1.0f);
}

TEST_F(loading_screen_flow, shows_the_fade_colour_before_and_after_and_the_curves_between) {
    EXPECT_EQ(screen->current_frame().image, 0.0f);
    EXPECT_EQ(screen->current_frame().fade_colour, 0xFF204060u);
    at_time(250.0, [this] {
        // At 250 ms the image is halfway through its 0.5 s, and the curve gives 0.7071, the square
        // root of one half, where a linear fade would give 0.5. The badge starts 0.25 s later than
        // the image, so it is still at 0.
        EXPECT_NEAR(screen->current_frame().image, 0.70710678f, 0.01);
        EXPECT_NEAR(screen->current_frame().badge, 0.0f, 0.01);
    });
    screen->show();
    screen->step(960);
    EXPECT_EQ(screen->current_frame().steps, 960);
    screen->hide();
    EXPECT_EQ(screen->current_frame().image, 0.0f);
    // The colour before the load differs from the one after it, so hide() must switch to the
    // second and not return to the first.
    EXPECT_EQ(screen->current_frame().fade_colour, 0xFF000000u);
}

// An action done to the screen in the middle of its fade, and the text of the exception that must
// follow.
struct stop_case {
    const char* name;
    std::function<void(loading_screen&)> act;
    const char* expected;
};

// The shared fixture is a plain test, so the parameter comes in through WithParamInterface.
class loading_screen_stops : public loading_screen_flow,
                             public ::testing::WithParamInterface<stop_case> {};

TEST_P(loading_screen_stops, end_the_fade_with_their_reason) {
    at_time(100.0, [this] { GetParam().act(*screen); });
    try {
        screen->show();
        FAIL() << "the fade ran to its end";
    } catch (const exceptions::any_error& error) {
        EXPECT_STREQ(error.what(), GetParam().expected);
    }
    // The fade ends within 20 ms of the action instead of running to its 750 ms.
    EXPECT_LT(now, 120.0);
}

void press_escape(loading_screen& screen) {
    events::key_event key({}, nullptr, events::keys::escape, true);
    screen.on_input_event(key);
    // The screen marks the event as handled, so it counts as consumed.
    EXPECT_TRUE(key.handled);
}

void close_window(loading_screen& screen) {
    events::window_close_event close;
    screen.on_window_event(close);
    EXPECT_TRUE(close.handled);
}

INSTANTIATE_TEST_SUITE_P(
    events, loading_screen_stops,
    ::testing::Values(stop_case{"escape", press_escape, "User abort"},
                      stop_case{"close", close_window, "Window was closed"}),
    [](const auto& info) { return std::string(info.param.name); });

// One key press sets both flags, and step() must prefer the abort: the exception is user_abort,
// not the focus_lost that a closed window raises.
TEST_F(loading_screen_flow, escape_is_an_abort_though_it_also_closes) {
    press_escape(*screen);
    EXPECT_TRUE(screen->abort_requested);
    EXPECT_TRUE(screen->close_handler.closed);
    EXPECT_THROW(screen->step(1), events::user_abort);
}

TEST_F(loading_screen_flow, a_close_during_progress_ends_the_load) {
    screen->show();
    close_window(*screen);
    // A whole redraw interval has to pass, or the step could be throttled and return without
    // looking at the closed window.
    now += loading_screen::step_redraw_ms;
    EXPECT_THROW(screen->step(1), events::focus_lost);
}

TEST_F(loading_screen_flow, other_keys_and_a_released_escape_stop_nothing) {
    events::key_event released({}, nullptr, events::keys::escape, false);
    screen->on_input_event(released);
    events::key_event space({}, nullptr, events::keys::space, false);
    screen->on_input_event(space);
    EXPECT_NO_THROW(screen->show());
    EXPECT_NO_THROW(screen->hide());
}

// The clock stands still here, so the second redraw would be throttled if it were not forced.
// request_redraw() only invalidates the window: the requests go from 2 to 3 while the passes stay
// at 2.
TEST_F(loading_screen_flow, a_forced_redraw_ignores_the_throttle_and_a_request_only_asks) {
    screen->step(1);
    screen->force_redraw();
    EXPECT_EQ(window.requests.size(), 2u);
    EXPECT_EQ(pump.passes, 2);
    screen->request_redraw();
    EXPECT_EQ(window.requests.size(), 3u);
    EXPECT_EQ(pump.passes, 2);
}

TEST_F(loading_screen_flow, a_message_is_logged_and_counts_one_step) {
    graphics::testing::log_capture log;
    screen->message("Building greebles");
    EXPECT_EQ(screen->steps(), 1);
    const std::vector<std::string> messages = log.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Building greebles"), messages.end());
}

} // namespace
} // namespace vyre::ui
