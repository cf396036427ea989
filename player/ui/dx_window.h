#pragma once
// The window of the Direct3D 11 and 11.1 device: a Win32 window with a DXGI swap chain, full
// screen on the adapter's primary output or windowed. Draw events clear the back buffer,
// let the contents draw into it and present it; the first frame is only flushed. An
// occluded swap chain is tested with each draw event and drawn to again once it shows.
#include <map>
#include <memory>
#include <string>

#include "engine/graphics/texture.h"
#include "engine/graphics/viewport.h"
#include "engine/ui/window.h"
#include "platform/d3d11/d3d11_api.h"
#include "player/ui/win32_window.h"

namespace vyre::graphics::dx {
class dx_device;
}

namespace vyre::dxgi {
class adapter;
class factory;
class output;
class swap_chain;
} // namespace vyre::dxgi

namespace player::ui {

struct dx_window_options {
    // Used only when both are at least 1.
    int swap_chain_size[2] = {0, 0};
    // The rendering resolution: the screen size of the run settings.
    int rendering_size[2] = {1024, 768};
    bool windowed = false;
    bool stretched = false;
    bool triple_buffering = false;
    bool vertical_sync = false;
};

class dx_window : public vyre::ui::window {
public:
    // Throws vyre::exceptions::any_error "No outputs found on DXGI adapter." before making
    // the swap chain, and vyre::dxgi errors for failed DXGI calls.
    dx_window(const window_settings& settings, vyre::graphics::dx::dx_device& device,
              vyre::dxgi::factory& factory, vyre::dxgi::adapter& adapter,
              const dx_window_options& options);
    // Leaves full screen first, then releases the contents, the chain and the window.
    ~dx_window() override;
    dx_window(const dx_window&) = delete;
    dx_window& operator=(const dx_window&) = delete;

    void on_display_resolution_changed(vyre::ui::events::display_resolution_changed& event) override;
    void on_keyboard_focus(vyre::ui::events::keyboard_focus_event& event) override;
    void on_window_show(vyre::ui::events::window_show_event& event) override;
    void on_activate(vyre::ui::events::activate_event& event) override;
    // A changed client size drops the cached back-buffer textures.
    void on_size(vyre::ui::events::size_event& event) override;
    void on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& event) override;
    void on_draw(vyre::ui::events::draw_event& event) override;
    void on_window_close(vyre::ui::events::window_close_event& event) override;

    win32::HWND native_handle() override { return m_window->native_handle(); }
    void dispatch_input_event(vyre::ui::events::input_event& event) override;
    vyre::ui::window_state& state() override { return m_window->state(); }
    std::pair<int, int> client_size() override { return m_window->client_size(); }
    void show_cursor(bool show) override { m_window->show_cursor(show); }
    void set_contents(std::shared_ptr<vyre::ui::window_contents> contents) override;
    void clear_contents() override;
    std::shared_ptr<vyre::ui::window_contents> contents() override { return m_contents; }
    bool has_failed() override { return m_window->has_failed(); }
    std::string error_message() override { return m_window->error_message(); }
    void invalidate() override { m_window->invalidate(); }

    const vyre::graphics::viewport& viewport() const { return m_viewport; }
    vyre::dxgi::swap_chain& swap_chain() { return *m_swap_chain; }
    const vyre::dxgi::output& chosen_output() const { return *m_output; }
    std::size_t cached_back_buffers() const { return m_back_buffers.size(); }

private:
    void choose_output(vyre::dxgi::adapter& adapter);
    void describe_swap_chains(const dx_window_options& options, std::pair<int, int> client);
    void create_swap_chain(vyre::dxgi::factory& factory);
    void update_viewport();
    vyre::graphics::texture& back_buffer();
    void leave_fullscreen();

    std::unique_ptr<win32_window> m_window;
    vyre::graphics::dx::dx_device* m_device;
    int m_monitor_size[2] = {0, 0};
    std::shared_ptr<vyre::dxgi::swap_chain> m_swap_chain;
    vyre::graphics::viewport m_viewport{0, 0, 0, 0, 0, 1};
    win32::DXGI_SWAP_CHAIN_DESC m_windowed_desc{};
    win32::DXGI_SWAP_CHAIN_DESC m_fullscreen_desc{};
    bool m_stretched;
    int m_rendering[2];
    bool m_windowed;
    bool m_vertical_sync;
    // The client size the cache was filled for, and a texture per back-buffer object.
    int m_cached_size[2] = {0, 0};
    std::map<win32::ID3D11Texture2D*, std::shared_ptr<vyre::graphics::texture>> m_back_buffers;
    std::shared_ptr<vyre::ui::window_contents> m_contents;
    // One of the adapter's outputs, kept alive by m_outputs.
    std::vector<std::shared_ptr<vyre::dxgi::output>> m_outputs;
    const vyre::dxgi::output* m_output = nullptr;
    bool m_first_frame = true;
};

} // namespace player::ui
