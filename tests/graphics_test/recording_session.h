#pragma once
// The device and window of a run on no graphics API at all: a recording device that loads
// the data set's DDS textures, and a headless Win32 window that draws its contents into a
// back buffer of that device on every paint, as an API window does, and presents nothing.
// What the workload does with them goes into a shared list. Test-only.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/ui/window.h"
#include "graphics_test/graphics_session.h"
#include "player/ui/win32_window.h"
#include "tests/engine/ui/frame_recording_device.h"

namespace graphics_test::testing {

class recording_api_window : public vyre::ui::window {
public:
    recording_api_window(vyre::graphics::device& device, int width, int height);
    ~recording_api_window() override;

    void on_display_resolution_changed(vyre::ui::events::display_resolution_changed& event) override;
    void on_keyboard_focus(vyre::ui::events::keyboard_focus_event& event) override;
    void on_window_show(vyre::ui::events::window_show_event& event) override;
    void on_activate(vyre::ui::events::activate_event& event) override;
    void on_size(vyre::ui::events::size_event& event) override;
    void on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& event) override;
    void on_draw(vyre::ui::events::draw_event& event) override;
    void on_window_close(vyre::ui::events::window_close_event& event) override;

    win32::HWND native_handle() override { return m_window->native_handle(); }
    void dispatch_input_event(vyre::ui::events::input_event& event) override { m_window->dispatch_input_event(event); }
    vyre::ui::window_state& state() override { return m_window->state(); }
    std::pair<int, int> client_size() override { return m_window->client_size(); }
    void show_cursor(bool show) override { m_window->show_cursor(show); }
    void set_contents(std::shared_ptr<vyre::ui::window_contents> contents) override;
    void clear_contents() override;
    std::shared_ptr<vyre::ui::window_contents> contents() override { return m_contents; }
    bool has_failed() override { return m_window->has_failed(); }
    std::string error_message() override { return m_window->error_message(); }
    void invalidate() override { m_window->invalidate(); }

    int presents = 0;
    int contents_set = 0;
    // Runs after each frame's draw, where a real window presents; may throw.
    std::function<void()> on_present;

private:
    vyre::graphics::device* m_device;
    int m_size[2];
    std::unique_ptr<player::ui::win32_window> m_window;
    vyre::graphics::texture m_back_buffer;
    std::shared_ptr<vyre::ui::window_contents> m_contents;
};

// Every session made, with what happened to it, in order.
struct session_journal {
    std::vector<std::string> events;
    int live_devices = 0;
    int live_windows = 0;
    recording_api_window* last_window = nullptr;
    // Deferred contexts finish this many lists, then the next finish throws (once); never
    // while negative. Render threads finish lists, so it is atomic.
    std::atomic<int> finishes_before_failure{-1};
};

// The recording device whose deferred contexts count down the journal's finishes.
class session_device : public vyre::ui::testing::frame_recording_device {
public:
    explicit session_device(session_journal& journal) : m_journal(journal) {}
    std::unique_ptr<vyre::graphics::device_context> create_device_context() override;

private:
    session_journal& m_journal;
};

class recording_session : public graphics_session {
public:
    recording_session(const session_request& request, session_journal& journal);
    ~recording_session() override;

    vyre::graphics::device& device() override { return m_device; }
    vyre::ui::window& window() override { return *m_window; }
    void wait_after_load() override { m_journal.events.push_back("wait_after_load"); }
    void before_contents_cleared() override { m_journal.events.push_back("before_contents_cleared"); }
    void after_contents_cleared() override { m_journal.events.push_back("after_contents_cleared"); }
    void wait_until_idle() override { m_journal.events.push_back("wait_until_idle"); }

    recording_api_window& api_window() { return *m_window; }

private:
    session_journal& m_journal;
    vyre::globals& m_registry;
    session_device m_device;
    std::unique_ptr<recording_api_window> m_window;
};

// A factory for timeline_test::set_session_factory.
session_factory recording_sessions(session_journal& journal);

} // namespace graphics_test::testing
