#pragma once
// The window of the Vulkan device: a Win32 window around which the device's swap chain is
// made, borderless and maximised in full screen. The device is initialised here, for this
// window, so it is usable only once the window exists; a failed initialisation leaves no
// window. Draw events acquire a back buffer, let the contents draw into it and present it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/graphics/viewport.h"
#include "engine/ui/window.h"
#include "player/ui/win32_window.h"

namespace vyre::graphics::vulkan {
class vulkan_device;
class vulkan_swapchain;
} // namespace vyre::graphics::vulkan

namespace player::ui {

class vulkan_window : public vyre::ui::window {
public:
    // `swap_chain_size` with width 0 falls back (swap_chain_size_for); `screen_size` is the
    // rendering resolution, each component at least 1. Without an X display it throws
    // vyre::graphics::graphics_error before making anything.
    vulkan_window(vyre::graphics::vulkan::vulkan_device& device, const int swap_chain_size[2],
                  const int screen_size[2], bool windowed, bool stretched, int ring_size);
    ~vulkan_window() override;
    vulkan_window(const vulkan_window&) = delete;
    vulkan_window& operator=(const vulkan_window&) = delete;

    void on_display_resolution_changed(vyre::ui::events::display_resolution_changed& event) override;
    void on_keyboard_focus(vyre::ui::events::keyboard_focus_event& event) override;
    void on_window_show(vyre::ui::events::window_show_event& event) override;
    void on_activate(vyre::ui::events::activate_event& event) override;
    void on_size(vyre::ui::events::size_event& event) override;
    void on_mouse_capture_lost(vyre::ui::events::mouse_capture_lost_event& event) override;
    // Acquires, draws the contents and presents; without contents nothing is acquired and
    // the event stays unhandled.
    void on_draw(vyre::ui::events::draw_event& event) override;
    void on_window_close(vyre::ui::events::window_close_event& event) override;

    win32::HWND native_handle() override { return m_window->native_handle(); }
    void dispatch_input_event(vyre::ui::events::input_event& event) override;
    vyre::ui::window_state& state() override { return m_window->state(); }
    std::pair<int, int> client_size() override { return m_window->client_size(); }
    void show_cursor(bool show) override;
    void set_contents(std::shared_ptr<vyre::ui::window_contents> contents) override;
    void clear_contents() override;
    std::shared_ptr<vyre::ui::window_contents> contents() override { return m_contents; }
    bool has_failed() override { return m_window->has_failed(); }
    std::string error_message() override { return m_window->error_message(); }
    void invalidate() override { m_window->invalidate(); }

    const vyre::graphics::viewport& viewport() const { return m_viewport; }
    // How many frames were presented; for tests.
    int presents() const { return m_presents; }

private:
    void bring_to_front();
    void update_viewport();
    void wrap_back_buffers();
    void prepare_back_buffer_framebuffers();
    void follow_swap_chain();
    void restore_cursor();
    void release_window();

    vyre::graphics::vulkan::vulkan_device* m_device;
    vyre::graphics::vulkan::vulkan_swapchain* m_swapchain = nullptr;
    std::unique_ptr<win32_window> m_window;
    std::shared_ptr<vyre::ui::window_contents> m_contents;
    vyre::graphics::viewport m_viewport{0, 0, 0, 0, 0, 1};
    int m_rendering[2] = {1, 1};
    int m_swap_chain_size[2] = {0, 0};
    int m_reference[2] = {0, 0};
    bool m_windowed;
    bool m_stretched;
    bool m_cursor_restored = false;
    // One engine texture per swap-chain image, rebuilt with the chain.
    std::vector<std::unique_ptr<vyre::graphics::texture>> m_back_buffers;
    std::uint64_t m_back_buffer_generation = 0;
    int m_presents = 0;
};

// The swap chain's size: the requested one unless its width is 0, then the rendering
// resolution when windowed and the monitor (`reference`) in full screen.
vyre::graphics::pixel_size swap_chain_size_for(vyre::graphics::pixel_size requested,
                                               vyre::graphics::pixel_size rendering,
                                               vyre::graphics::pixel_size reference, bool windowed);

} // namespace player::ui
