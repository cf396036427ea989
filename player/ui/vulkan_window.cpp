#include "player/ui/vulkan_window.h"

#include <algorithm>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "engine/graphics/vulkan/vulkan_swapchain.h"
#include "platform/cursor.h"
#include "platform/focus.h"
#include "platform/monitors.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_objects.h"

namespace player::ui {

namespace events = vyre::ui::events;
namespace graphics = vyre::graphics;

namespace {

window_settings settings_for(const int rendering[2]) {
    window_settings settings;
    settings.width = rendering[0];
    settings.height = rendering[1];
    return settings;
}

graphics::pixel_size monitor_size(win32::HWND window) {
    win32::MONITORINFO info;
    info.cbSize = sizeof info;
    if (!win32::GetMonitorInfoW(win32::MonitorFromWindow(window, win32::MONITOR_DEFAULTTONEAREST), &info)) {
        return {};
    }
    return {info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top};
}

graphics::texture_desc back_buffer_desc(const VkExtent2D& extent, VkFormat format) {
    graphics::texture_desc desc;
    desc.width = extent.width;
    desc.height = extent.height;
    desc.mip_levels = 1;
    desc.array_size = 1;
    desc.format = graphics::vulkan::dxgi_format(format);
    desc.sample_count = 1;
    desc.bind_flags = graphics::bind_flags::render_target;
    return desc;
}

} // namespace

graphics::pixel_size swap_chain_size_for(graphics::pixel_size requested, graphics::pixel_size rendering,
                                         graphics::pixel_size reference, bool windowed) {
    if (requested.width != 0) {
        return requested;
    }
    return windowed ? rendering : reference;
}

vulkan_window::vulkan_window(graphics::vulkan::vulkan_device& device, const int swap_chain_size[2],
                             const int screen_size[2], bool windowed, bool stretched, int ring_size)
    : m_device(&device), m_windowed(windowed), m_stretched(stretched) {
    if (win32::headless_windows()) {
        throw graphics::graphics_error(
            "Error! Vulkan needs an X display (DISPLAY is unset or cannot be opened).");
    }
    m_rendering[0] = std::max(screen_size[0], 1);
    m_rendering[1] = std::max(screen_size[1], 1);
    m_window = std::make_unique<win32_window>(settings_for(m_rendering));
    m_window->set_event_receiver(*this);
    const auto [client_width, client_height] = m_window->client_size();
    graphics::pixel_size reference{client_width, client_height};
    if (!windowed) {
        reference = monitor_size(native_handle());
        win32::ShowCursor(win32::FALSE);
        win32::SetWindowLongPtrW(native_handle(), win32::GWL_STYLE, static_cast<win32::LONG_PTR>(win32::WS_POPUP));
        m_window->set_maximize_on_show(true);
    }
    m_reference[0] = reference.width;
    m_reference[1] = reference.height;
    bring_to_front();
    if (!state().shown) {
        win32::ShowWindow(native_handle(), m_window->maximize_on_show() ? win32::SW_MAXIMIZE : win32::SW_SHOW);
        state().shown = true;
    }
    const graphics::pixel_size size = swap_chain_size_for(
        {swap_chain_size[0], swap_chain_size[1]}, {m_rendering[0], m_rendering[1]}, reference, windowed);
    try {
        device.initialize(win32::x11_window_of(native_handle()), size.width, size.height, ring_size);
    } catch (...) {
        // The surface must not outlive the X window, and nothing of the window stays.
        release_window();
        throw;
    }
    m_swapchain = &device.swapchain();
    wrap_back_buffers();
    update_viewport();
}

vulkan_window::~vulkan_window() {
    restore_cursor();
    clear_contents();
    release_window();
}

void vulkan_window::restore_cursor() {
    if (!m_windowed && !m_cursor_restored) {
        win32::ShowCursor(win32::TRUE);
        m_cursor_restored = true;
    }
}

void vulkan_window::release_window() {
    restore_cursor();
    // The wrappers' views go before the chain's images, the chain and surface before the
    // X window.
    m_back_buffers.clear();
    m_device->release_window_resources();
    m_swapchain = nullptr;
    m_contents.reset();
    m_window.reset();
}

void vulkan_window::bring_to_front() {
    win32::LockSetForegroundWindow(win32::LSFW_UNLOCK);
    win32::SetForegroundWindow(native_handle());
    win32::SetActiveWindow(native_handle());
    win32::SetFocus(native_handle());
    win32::LockSetForegroundWindow(win32::LSFW_LOCK);
}

void vulkan_window::update_viewport() {
    const VkExtent2D extent = m_swapchain->extent();
    m_swap_chain_size[0] = static_cast<int>(extent.width);
    m_swap_chain_size[1] = static_cast<int>(extent.height);
    if (m_stretched) {
        m_viewport = {0, 0, static_cast<float>(extent.width), static_cast<float>(extent.height), 0, 1};
        return;
    }
    m_viewport = graphics::fit_viewport_keep_aspect({m_swap_chain_size[0], m_swap_chain_size[1]},
                                                    {m_reference[0], m_reference[1]},
                                                    {m_rendering[0], m_rendering[1]});
}

void vulkan_window::wrap_back_buffers() {
    m_back_buffers.clear();
    const graphics::texture_desc desc = back_buffer_desc(m_swapchain->extent(), m_swapchain->format());
    for (std::size_t i = 0; i < m_swapchain->image_count(); ++i) {
        m_back_buffers.push_back(std::make_unique<graphics::texture>(
            *m_device, graphics::native_texture{&m_swapchain->texture(i)}, desc));
    }
    m_back_buffer_generation = m_swapchain->generation();
    prepare_back_buffer_framebuffers();
}

void vulkan_window::prepare_back_buffer_framebuffers() {
    // The wrappers' views are the device's, not the chain's own: a framebuffer-cache miss
    // inside a render pass would throw.
    for (const auto& back_buffer : m_back_buffers) {
        m_device->get_framebuffer(back_buffer->render_target_view(), {});
    }
}

void vulkan_window::follow_swap_chain() {
    if (m_back_buffers.empty() || m_swapchain->generation() != m_back_buffer_generation) {
        wrap_back_buffers();
    }
    if (static_cast<int>(m_swapchain->extent().width) != m_swap_chain_size[0] ||
        static_cast<int>(m_swapchain->extent().height) != m_swap_chain_size[1]) {
        // The rebuild waited for the device, so the contents may replace what they hold.
        update_viewport();
        m_contents->resize(*m_device, m_viewport, m_rendering);
    }
}

void vulkan_window::on_display_resolution_changed(events::display_resolution_changed& event) {
    m_window->on_display_resolution_changed(event);
}

void vulkan_window::on_keyboard_focus(events::keyboard_focus_event& event) { m_window->on_keyboard_focus(event); }

void vulkan_window::on_window_show(events::window_show_event& event) { m_window->on_window_show(event); }

void vulkan_window::on_activate(events::activate_event& event) { m_window->on_activate(event); }

void vulkan_window::on_size(events::size_event& event) { m_window->on_size(event); }

void vulkan_window::on_mouse_capture_lost(events::mouse_capture_lost_event& event) {
    m_window->on_mouse_capture_lost(event);
}

void vulkan_window::on_window_close(events::window_close_event& event) { m_window->on_window_close(event); }

void vulkan_window::on_draw(events::draw_event& event) {
    if (!m_contents || m_swapchain == nullptr) {
        return;
    }
    if (m_swapchain->recreation_pending()) {
        // Their views must die before the images the rebuild destroys.
        m_back_buffers.clear();
    }
    m_swapchain->get_next_backbuffer_texture();
    follow_swap_chain();
    m_contents->draw(*m_device, *m_back_buffers.at(m_swapchain->image_index()));
    m_device->submit_executed();
    m_swapchain->present();
    ++m_presents;
    event.handled = true;
}

void vulkan_window::dispatch_input_event(events::input_event& event) { m_window->dispatch_input_event(event); }

void vulkan_window::show_cursor(bool show) { win32::ShowCursor(show ? win32::TRUE : win32::FALSE); }

void vulkan_window::set_contents(std::shared_ptr<vyre::ui::window_contents> contents) {
    if (contents == m_contents) {
        return;
    }
    graphics::vulkan::wait_for_device(m_device->native_device());
    if (!contents) {
        // Nothing to size or draw: only the window hides.
        m_contents.reset();
        m_window->set_contents(nullptr);
        return;
    }
    // A stage change dropped every framebuffer, the back buffers' too.
    m_swapchain->prepare_framebuffers();
    prepare_back_buffer_framebuffers();
    update_viewport();
    m_contents = std::move(contents);
    m_window->set_contents(m_contents);
    m_contents->resize(*m_device, m_viewport, m_rendering);
    bring_to_front();
}

void vulkan_window::clear_contents() {
    if (m_window == nullptr) {
        return;
    }
    graphics::vulkan::wait_for_device(m_device->native_device());
    m_contents.reset();
    m_window->clear_contents();
}

} // namespace player::ui
