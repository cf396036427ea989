#pragma once
// Recorders for the window tests: a window that notes every event it receives, and
// contents that do the same. Both run headless windows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/viewport.h"
#include "engine/ui/window.h"

namespace player::ui::testing {

// The name of an event's kind, for comparisons.
std::string name_of(vyre::ui::events::window_event& event);
std::string name_of(vyre::ui::events::input_event& event);

// A vyre::ui::window that records events; `on_event` may mark them handled or throw.
class recording_window : public vyre::ui::window {
public:
    std::vector<std::string> events;
    std::function<void(vyre::ui::events::window_event&)> on_window_event;
    std::function<void(vyre::ui::events::input_event&)> on_input_event;
    vyre::ui::window_state window_state;
    // The last draw event's rectangle.
    int draw[4] = {0, 0, 0, 0};
    int last_key = 0;
    unsigned last_modifiers = 0;
    float last_x = 0;
    float last_y = 0;
    float last_delta = 0;
    int last_notches = 0;
    std::string last_process;
    int last_size_kind = -1;

    void on_display_resolution_changed(vyre::ui::events::display_resolution_changed& e) override { note(e); }
    void on_keyboard_focus(vyre::ui::events::keyboard_focus_event& e) override;
    void on_window_show(vyre::ui::events::window_show_event& e) override { note(e); }
    void on_activate(vyre::ui::events::activate_event& e) override { note(e); }
    void on_size(vyre::ui::events::size_event& e) override;
    void on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& e) override { note(e); }
    void on_draw(vyre::ui::events::draw_event& e) override;
    void on_window_close(vyre::ui::events::window_close_event& e) override { note(e); }

    win32::HWND native_handle() override { return nullptr; }
    void dispatch_input_event(vyre::ui::events::input_event& event) override;
    vyre::ui::window_state& state() override { return window_state; }
    std::pair<int, int> client_size() override { return {0, 0}; }
    void show_cursor(bool) override {}
    void set_contents(std::shared_ptr<vyre::ui::window_contents>) override {}
    void clear_contents() override {}
    std::shared_ptr<vyre::ui::window_contents> contents() override { return nullptr; }
    bool has_failed() override { return false; }
    std::string error_message() override { return {}; }
    void invalidate() override {}

private:
    void note(vyre::ui::events::window_event& event);
};

// Contents that record what reaches them and pass events to optional handlers.
class recording_contents : public vyre::ui::window_contents {
public:
    std::vector<std::string> events;
    int draws = 0;
    int resizes = 0;
    std::function<void(vyre::ui::events::window_event&)> on_window;
    std::function<void(vyre::ui::events::input_event&)> on_input;
    std::function<void(vyre::graphics::device&, vyre::graphics::texture&)> on_draw;

    void on_input_event(vyre::ui::events::input_event& event) override;
    void on_window_event(vyre::ui::events::window_event& event) override;
    void resize(vyre::graphics::device&, const vyre::graphics::viewport&, const int[2]) override;
    void draw(vyre::graphics::device& device, vyre::graphics::texture& target) override;

    std::size_t count(const std::string& name) const;
    vyre::graphics::viewport last_viewport{};
    int last_size[2] = {0, 0};
};

// Chooses headless windows before each test.
class headless_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace player::ui::testing
