#pragma once
// The window of the Direct3D 12 device: a Win32 window and the presenter that owns the swap
// chain on the device's queue. Full screen is a borderless window covering the monitor: the
// swap chain stays windowed and keeps the size it was made with. Draw events wait for the
// frame's fence, let the contents draw into its back buffer, submit and present.
#include <memory>

#include "engine/graphics/viewport.h"
#include "engine/ui/window.h"
#include "player/ui/win32_window.h"
#include "player/ui/window_settings.h"

namespace vyre::graphics::dx12 {
class dx12_device;
class dx12_single_device_presenter;
} // namespace vyre::graphics::dx12

namespace player::ui {

class dx12_window : public vyre::ui::window {
public:
    // A swap-chain size component of 0 or less takes the desktop size in full screen, the
    // client size windowed; `screen_size` is the rendering resolution, each component at
    // least 1; `ring_size` frames may be in flight.
    dx12_window(const window_settings& settings, vyre::graphics::dx12::dx12_device& device,
                const int swap_chain_size[2], const int screen_size[2], bool windowed, bool stretched, int ring_size);
    // Shows the cursor and gives the window its frame back first, then drops the contents
    // once the queue is idle, the presenter and the window.
    ~dx12_window() override;
    dx12_window(const dx12_window&) = delete;
    dx12_window& operator=(const dx12_window&) = delete;

    void on_display_resolution_changed(vyre::ui::events::display_resolution_changed& event) override;
    void on_keyboard_focus(vyre::ui::events::keyboard_focus_event& event) override;
    void on_window_show(vyre::ui::events::window_show_event& event) override;
    void on_activate(vyre::ui::events::activate_event& event) override;
    void on_size(vyre::ui::events::size_event& event) override;
    void on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& event) override;
    // Nothing is drawn, presented or handled while the swap chain is occluded.
    void on_draw(vyre::ui::events::draw_event& event) override;
    void on_window_close(vyre::ui::events::window_close_event& event) override;

    win32::HWND native_handle() override { return m_window->native_handle(); }
    void dispatch_input_event(vyre::ui::events::input_event& event) override;
    vyre::ui::window_state& state() override { return m_window->state(); }
    std::pair<int, int> client_size() override { return m_window->client_size(); }
    void show_cursor(bool show) override;
    // New contents only after the queue ran dry: no recorded frame still uses the old ones.
    void set_contents(std::shared_ptr<vyre::ui::window_contents> contents) override;
    void clear_contents() override;
    std::shared_ptr<vyre::ui::window_contents> contents() override { return m_contents; }
    bool has_failed() override { return m_window->has_failed(); }
    std::string error_message() override { return m_window->error_message(); }
    void invalidate() override { m_window->invalidate(); }

    const vyre::graphics::viewport& viewport() const { return m_viewport; }
    vyre::graphics::pixel_size swap_chain_size() const { return {m_swap_chain_size[0], m_swap_chain_size[1]}; }
    vyre::graphics::pixel_size rendering_resolution() const { return {m_rendering[0], m_rendering[1]}; }
    vyre::graphics::dx12::dx12_single_device_presenter& presenter() { return *m_presenter; }

private:
    void bring_to_front();
    void update_viewport();
    void wait_for_queue();

    vyre::graphics::dx12::dx12_device* m_device;
    std::unique_ptr<win32_window> m_window;
    std::unique_ptr<vyre::graphics::dx12::dx12_single_device_presenter> m_presenter;
    vyre::graphics::viewport m_viewport{0, 0, 0, 0, 0, 1};
    int m_rendering[2] = {1, 1};
    int m_swap_chain_size[2] = {0, 0};
    int m_reference[2] = {0, 0};
    int m_client[2] = {0, 0};
    int m_desktop[2] = {0, 0};
    bool m_windowed;
    bool m_stretched;
    std::shared_ptr<vyre::ui::window_contents> m_contents;
};

} // namespace player::ui
