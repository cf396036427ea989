/*
 * Sets up a session on a recording device and a headless window, with the journal as the shared
 * record of creation, waits and release. The window registers itself as event receiver of an inner
 * Win32 window and hands the events back to it, except draws, which it renders into its own back
 * buffer and counts. The journal is held by reference, so it must outlive the factory, the
 * sessions and the contexts their devices make.
 */
#include "tests/graphics_test/recording_session.h"

#include "engine/core/globals.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/viewport.h"
#include "platform/window_objects.h"

namespace graphics_test::testing {
namespace {

player::ui::window_settings settings_of(int width, int height) {
    player::ui::window_settings settings;
    settings.width = width;
    settings.height = height;
    return settings;
}

vyre::graphics::texture_desc back_buffer_desc(int width, int height) {
    vyre::graphics::texture_desc desc;
    desc.width = static_cast<std::uint32_t>(width);
    desc.height = static_cast<std::uint32_t>(height);
    desc.mip_levels = 1;
    desc.array_size = 1;
    desc.format = 28;
    desc.sample_count = 1;
    desc.bind_flags = vyre::graphics::bind_flags::render_target;
    return desc;
}

class counting_context : public vyre::graphics::testing::recording_context {
public:
    counting_context(vyre::graphics::testing::recording_device& owner, session_journal& journal)
        : recording_context(owner, true), m_journal(journal) {}

    void finish_command_list() override {
        // fetch_sub returns the value before the decrement: with 2 set, two finishes pass and the
        // third sees 0 and throws. The counter then goes on below zero, so just one thread gets
        // the 0.
        if (m_journal.finishes_before_failure.fetch_sub(1) == 0) {
            throw vyre::graphics::graphics_error("FinishCommandList failed: E_OUTOFMEMORY");
        }
        recording_context::finish_command_list();
    }

private:
    session_journal& m_journal;
};

} // namespace

std::unique_ptr<vyre::graphics::device_context> session_device::create_device_context() {
    log.add("create_device_context");
    return std::make_unique<counting_context>(*this, m_journal);
}

recording_api_window::recording_api_window(vyre::graphics::device& device, int width, int height)
    : m_device(&device),
      m_size{width, height},
      m_window(std::make_unique<player::ui::win32_window>(settings_of(width, height))),
      m_back_buffer(device, back_buffer_desc(width, height), nullptr) {
    // Done in the body, when all members exist, since events may reach this object from here on.
    m_window->set_event_receiver(*this);
}

recording_api_window::~recording_api_window() {
    // The contents go first, then the window; the back buffer follows as a member after this body.
    m_contents.reset();
    m_window.reset();
}

void recording_api_window::on_display_resolution_changed(vyre::ui::events::display_resolution_changed& event) {
    m_window->on_display_resolution_changed(event);
}
void recording_api_window::on_keyboard_focus(vyre::ui::events::keyboard_focus_event& event) {
    m_window->on_keyboard_focus(event);
}
void recording_api_window::on_window_show(vyre::ui::events::window_show_event& event) { m_window->on_window_show(event); }
void recording_api_window::on_activate(vyre::ui::events::activate_event& event) { m_window->on_activate(event); }
void recording_api_window::on_size(vyre::ui::events::size_event& event) { m_window->on_size(event); }
void recording_api_window::on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& event) {
    m_window->on_mouse_capture_lost(event);
}
void recording_api_window::on_window_close(vyre::ui::events::window_close_event& event) {
    m_window->on_window_close(event);
}

void recording_api_window::on_draw(vyre::ui::events::draw_event& event) {
    if (!m_contents) {
        return;
    }
    m_contents->draw(*m_device, m_back_buffer);
    // Counted before on_present, so a throw there leaves the frame counted but the event not
    // marked as handled.
    ++presents;
    if (on_present) on_present();
    event.handled = true;
}

void recording_api_window::set_contents(std::shared_ptr<vyre::ui::window_contents> contents) {
    // Null counts too, and skips the resize below.
    ++contents_set;
    m_contents = std::move(contents);
    m_window->set_contents(m_contents);
    if (m_contents) {
        // The contents get the size given at construction, which is also the back buffer's, not
        // the window's current client size.
        m_contents->resize(*m_device, vyre::graphics::viewport{0, 0, float(m_size[0]), float(m_size[1]), 0, 1}, m_size);
    }
}

void recording_api_window::clear_contents() {
    m_contents.reset();
    m_window->clear_contents();
}

recording_session::recording_session(const session_request& request, session_journal& journal)
    : m_journal(journal), m_registry(request.registry), m_device(journal) {
    // Has to come before the window is made below.
    win32::use_headless_windows();
    m_registry.set<vyre::graphics::device>(&m_device);
    const window_sizes sizes = window_sizes_of(request.settings);
    m_window = std::make_unique<recording_api_window>(m_device, sizes.screen[0], sizes.screen[1]);
    ++m_journal.live_devices;
    ++m_journal.live_windows;
    m_journal.last_window = m_window.get();
    m_journal.events.push_back("session made");
}

recording_session::~recording_session() {
    // The window goes first because it draws with the device, which as a member lives until after
    // this body.
    m_window.reset();
    --m_journal.live_windows;
    m_journal.events.push_back("window released");
    m_registry.set<vyre::graphics::device>(nullptr);
    --m_journal.live_devices;
    m_journal.events.push_back("device released");
    if (m_journal.last_window != nullptr && m_journal.live_windows == 0) m_journal.last_window = nullptr;
}

session_factory recording_sessions(session_journal& journal) {
    return [&journal](const session_request& request) { return std::make_unique<recording_session>(request, journal); };
}

} // namespace graphics_test::testing
