// The event builder on a headless window: messages in, events out, and what reaches the
// default procedure.
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/ui/workload_window_event_handler.h"
#include "platform/window_layer.h"
#include "player/ui/event_builder.h"
#include "player/ui/native_window.h"
#include "tests/engine/graphics/support/log_capture.h"
#include "tests/player/ui/recording_window.h"

namespace player::ui::testing {
namespace {

namespace events = vyre::ui::events;

// Sends Win32 messages to a headless window and checks which events the builder makes of them. The
// native window passes its messages to the builder, which translates them and hands the events to
// a recording target; input state such as the mouse position and pressed buttons is shared through
// the context. The builder needs its target before the native window is created, and the native
// window is destroyed before the headless environment is torn down. Some tests make the target's
// handler throw, refuse an event or send further messages from inside it.
class event_builder_test : public headless_test {
protected:
    void SetUp() override {
        headless_test::SetUp();
        builder.set_window(&target);
        native = std::make_unique<native_window>(0, 0, 1040, 807, nullptr, builder);
        builder.set_native_window(native.get());
        // Creating the window may already have produced events, so each test starts from an empty
        // list.
        target.events.clear();
    }
    void TearDown() override {
        native.reset();
        headless_test::TearDown();
    }

    // Sending is synchronous: the builder has finished with the message when this returns, and the
    // result is what it answered.
    win32::LRESULT send(win32::UINT message, win32::WPARAM w = 0, win32::LPARAM l = 0) {
        return win32::SendMessageW(native->handle(), message, w, l);
    }

    recording_window target;
    events::input_context context{&target};
    event_builder builder{context};
    std::unique_ptr<native_window> native;
};

TEST_F(event_builder_test, paints_become_draw_events_of_the_update_rectangle) {
    struct row {
        win32::RECT update;
        bool drawn;
        std::vector<int> rect;
    };
    // The draw event holds the centre and the half extents in whole numbers. For 10,20 to 31,41
    // the size is 21x21, the halves are 10, and the centre is 10+10=20, 20+10=30. A width of 1
    // halves to 0, so that row draws nothing.
    const row rows[] = {
        {{0, 0, 1024, 768}, true, {512, 384, 512, 384}},
        {{10, 20, 31, 41}, true, {20, 30, 10, 10}},
        {{0, 0, 1, 768}, false, {}},
    };
    for (const row& r : rows) {
        target.events.clear();
        win32::InvalidateRect(native->handle(), &r.update, win32::FALSE);
        EXPECT_EQ(send(win32::WM_PAINT), 0);
        EXPECT_EQ(target.events, r.drawn ? std::vector<std::string>{"draw"} : std::vector<std::string>{});
        if (r.drawn) {
            EXPECT_EQ(std::vector<int>(target.draw, target.draw + 4), r.rect);
        }
        // The update area is validated even when it was too narrow to draw; otherwise the paint
        // would be asked for again and again.
        EXPECT_FALSE(win32::GetUpdateRect(native->handle(), nullptr, win32::FALSE));
    }
    vyre::graphics::testing::log_capture log;
    // The last row left nothing to repaint, so this paint finds an empty rectangle.
    EXPECT_EQ(send(win32::WM_PAINT), 0);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"WM_PAINT with empty update rect."});
}

TEST_F(event_builder_test, a_nested_paint_gets_the_default_and_an_unhandled_draw_validates) {
    win32::ShowWindow(native->handle(), win32::SW_SHOW);
    target.on_window_event = [&](events::window_event& event) {
        if (name_of(event) == "draw") {
            // Sent while the outer paint is still in progress. It is answered without a second
            // draw event, so the handler does not call itself without end.
            EXPECT_EQ(send(win32::WM_PAINT), 0);
        }
    };
    target.events.clear();
    send(win32::WM_PAINT);
    EXPECT_EQ(target.events, std::vector<std::string>{"draw"});
    win32::MSG message;
    // Windows keeps offering a paint message while part of the window is invalid, so an empty
    // queue shows that the area was validated.
    EXPECT_FALSE(win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_NOREMOVE));
}

TEST_F(event_builder_test, alt_f4_is_a_key_then_a_close_that_a_handler_may_refuse) {
    events::workload_window_event_handler workload(false);
    // The workload handler visits the events and refuses the close, which leaves the window alive
    // and a reason stored.
    target.on_window_event = [&](events::window_event& event) { event.accept(workload); };
    send(win32::WM_SYSKEYDOWN, win32::VK_F4, 0x203E0001);
    EXPECT_EQ(target.last_key, 86);
    EXPECT_EQ(target.last_modifiers, events::alt_modifier.bits());
    EXPECT_EQ(target.events, (std::vector<std::string>{"key down", "close"}));
    EXPECT_TRUE(win32::IsWindow(native->handle()));
    EXPECT_EQ(workload.reason, "Close requested");
    // Without the handler nobody refuses, and the same key press destroys the window.
    target.on_window_event = nullptr;
    send(win32::WM_SYSKEYDOWN, win32::VK_F4, 0x203E0001);
    EXPECT_FALSE(win32::IsWindow(native->handle()));
}

TEST_F(event_builder_test, message_rows) {
    // Key messages carry no Shift flag, so the modifier has to come from the key state; the mouse
    // message below brings Control in its own parameter.
    win32::set_key_state(win32::VK_SHIFT, true);
    send(win32::WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_EQ(target.last_key, 11);
    EXPECT_EQ(target.last_modifiers, 2u);
    win32::set_key_state(win32::VK_SHIFT, false);

    // The position is two signed words: 0xFFFE is -2 for x and 0xFFFB is -5 for y. Read as
    // unsigned, a point left of or above the client area would land far to the right.
    EXPECT_EQ(send(win32::WM_MOUSEMOVE, win32::MK_CONTROL, static_cast<win32::LPARAM>(0xFFFBFFFE)), 0);
    EXPECT_EQ(target.last_x, -2.0f);
    EXPECT_EQ(target.last_y, -5.0f);
    EXPECT_EQ(target.last_modifiers, 1u);
    EXPECT_EQ(context.mouse_x, -2.0f);

    // Indexed by the Win32 size type: restored (0) becomes 2, minimized (1) becomes 0 and
    // maximized (2) becomes 1, while the last two swap places.
    const int kinds[] = {2, 0, 1, 4, 3};
    for (win32::WPARAM w = 0; w < 5; ++w) {
        send(win32::WM_SIZE, w, win32::MAKELPARAM(640, 480));
        EXPECT_EQ(target.last_size_kind, kinds[w]);
    }
    target.events.clear();
    // A size type beyond 4, an unlisted show reason and a key without a mapping are dropped
    // without an event.
    send(win32::WM_SIZE, 5, 0);
    send(win32::WM_SHOWWINDOW, win32::TRUE, 5);
    send(win32::WM_KEYDOWN, win32::VK_MEDIA_PLAY_PAUSE, 0);
    EXPECT_TRUE(target.events.empty());

    send(win32::WM_CHAR, 0x1E9, 0);
    // Just the low byte of the character survives: 0x1E9 becomes 0xE9.
    EXPECT_EQ(target.last_key, 0xE9);
    EXPECT_EQ(send(win32::WM_LBUTTONDOWN, win32::MK_LBUTTON, win32::MAKELPARAM(3, 4)), 0);
    EXPECT_TRUE(context.pressed_buttons.test(0));
    send(win32::WM_RBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(target.events.back(), "double click");
    // A double click counts as a press too. Bit 0 is the left button and bit 1 the right one.
    EXPECT_TRUE(context.pressed_buttons.test(1));
    // The nonzero answer tells Windows that the background is taken care of.
    EXPECT_EQ(send(win32::WM_ERASEBKGND), 1);
}

TEST_F(event_builder_test, wheel_movement_counts_whole_notches) {
    struct row {
        std::vector<int> deltas;
        float delta;
        std::vector<int> notches;
    };
    // Delta is the movement of the last message in units of 120, while the notches come from a
    // running sum. Two steps of 60 report 0.5 each but complete one notch on the second.
    const row rows[] = {
        {{240}, 2.0f, {2}},
        {{60, 60}, 0.5f, {0, 1}},
        {{-120}, -1.0f, {-1}},
        // The remainder keeps -60 after these two, so the next -60 completes a notch.
        {{60, -120, -60}, -0.5f, {0, 0, -1}},
    };
    for (const row& r : rows) {
        // The remainder lives in the builder, so a new one per row keeps rows from affecting each
        // other.
        event_builder fresh(context);
        fresh.set_window(&target);
        std::vector<int> notches;
        for (int delta : r.deltas) {
            // The delta sits in the high word. Going through WORD turns -120 into 0xFF88 and keeps
            // its sign bits out of the upper half of the parameter.
            const auto w = static_cast<win32::WPARAM>(static_cast<win32::WORD>(delta)) << 16;
            fresh.handle_message({native->handle(), win32::WM_MOUSEWHEEL, w, win32::MAKELPARAM(700, 800)});
            notches.push_back(target.last_notches);
        }
        EXPECT_FLOAT_EQ(target.last_delta, r.delta);
        EXPECT_EQ(notches, r.notches);
        // The position is taken from the message unchanged, with no shift to the client area.
        EXPECT_EQ(target.last_x, 700.0f);
    }
}

// A copy of sleep under a path of 1100 characters.
std::filesystem::path long_sleep_path() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vyre_long_" + std::to_string(::getpid()));
    // The length is spread over folders of 200 characters because a single file name is limited to
    // 255 bytes on common Linux file systems.
    while (folder.string().size() < 1100) {
        folder /= std::string(200, 'd');
    }
    std::filesystem::create_directories(folder);
    const auto copy = folder / "sleep";
    // Overwriting lets the copy succeed when an earlier run with the same process id left its
    // folder behind.
    std::filesystem::copy_file("/usr/bin/sleep", copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

class child_process {
public:
    explicit child_process(const std::string& program) {
        std::string name = "sleep";
        std::string seconds = "30";
        char* arguments[] = {name.data(), seconds.data(), nullptr};
        if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
            // After a failed spawn the id is not reliable. Zero keeps the destructor from
            // signalling or waiting for a process that was never started.
            m_pid = 0;
        }
    }
    ~child_process() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    win32::DWORD pid() const { return static_cast<win32::DWORD>(m_pid); }

private:
    pid_t m_pid = 0;
};

TEST_F(event_builder_test, a_focus_loss_names_the_new_foreground_windows_program) {
    child_process sleeping("/usr/bin/sleep");
    const auto long_path = long_sleep_path();
    child_process far_away(long_path.string());
    struct row {
        std::optional<win32::DWORD> pid;
        std::string name;
    };
    // Three ways lead to the fallback name: a process id of 0, no foreground window at all, and a
    // program whose path is too long to be reported.
    const row rows[] = {
        {sleeping.pid(), "/usr/bin/sleep"},
        {0u, "unknown process"},
        {std::nullopt, "unknown process"},
        {far_away.pid(), "unknown process"},
    };
    for (const row& r : rows) {
        win32::set_foreground_window_for_tests(
            r.pid ? win32::foreign_window_for_tests(*r.pid) : nullptr);
        send(win32::WM_KILLFOCUS);
        EXPECT_EQ(target.last_process, r.name);
    }
    send(win32::WM_SETFOCUS);
    EXPECT_EQ(target.last_process, "unknown process");
    std::error_code ignored;
    // The copied program is still running here. Linux allows its file to be removed, and the child
    // is killed when its object goes out of scope; the error code keeps a failed cleanup from
    // throwing.
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("vyre_long_" + std::to_string(::getpid())),
                                ignored);
}

TEST_F(event_builder_test, a_throwing_handler_fails_the_window_and_quits_after_the_posted_messages) {
    target.on_window_event = [](events::window_event& event) {
        if (name_of(event) == "size") throw std::runtime_error("boom");
    };
    vyre::graphics::testing::log_capture log;
    win32::PostMessageW(native->handle(), win32::WM_USER, 0, 0);
    // The exception does not leave the window procedure: the send returns 0 and the builder keeps
    // the failure and its text.
    EXPECT_EQ(send(win32::WM_SIZE, win32::SIZE_RESTORED, win32::MAKELPARAM(10, 10)), 0);
    EXPECT_TRUE(builder.failed());
    EXPECT_EQ(builder.error_message(), "boom");
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Aborting application on exception: boom"});
    win32::MSG message;
    // The message posted before the failure comes out first, because a quit request is handed out
    // only once the posted messages are gone.
    ASSERT_TRUE(win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_REMOVE));
    EXPECT_EQ(message.message, win32::WM_USER);
    ASSERT_TRUE(win32::PeekMessageW(&message, nullptr, 0, 0, win32::PM_NOREMOVE));
    EXPECT_EQ(message.message, win32::WM_QUIT);
    // The exit code travels as an unsigned parameter and is cast back to compare it with -1.
    EXPECT_EQ(static_cast<int>(message.wParam), -1);
    // Later messages are still delivered.
    target.events.clear();
    send(win32::WM_CLOSE);
    EXPECT_EQ(target.events.back(), "close");
}

TEST_F(event_builder_test, painting_is_restored_after_a_throwing_draw) {
    win32::ShowWindow(native->handle(), win32::SW_SHOW);
    target.on_window_event = [](events::window_event& event) {
        if (name_of(event) == "draw") throw std::runtime_error("draw failed");
    };
    send(win32::WM_PAINT);
    EXPECT_TRUE(builder.failed());
    // From here the draw succeeds. If the mark for a paint in progress had survived the exception,
    // the next paint would count as nested and produce no draw.
    target.on_window_event = nullptr;
    target.events.clear();
    // A null rectangle invalidates the whole client area; with nothing invalid the paint would not
    // become a draw event.
    win32::InvalidateRect(native->handle(), nullptr, win32::FALSE);
    send(win32::WM_PAINT);
    EXPECT_EQ(target.events, std::vector<std::string>{"draw"});
}

} // namespace
} // namespace player::ui::testing
