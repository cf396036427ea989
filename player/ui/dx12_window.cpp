/*
 * Ties a Win32 window to a Direct3D 12 presenter and scales the contents' picture into a swap
 * chain whose size is settled once, in the constructor. Window events arrive here first; drawing
 * is handled in place and the others go on to the inner window. Contents are swapped or dropped
 * only after the queue has been waited for, since recorded frames may still use their resources.
 * The viewport is worked out from chain, reference and rendering sizes, and handed to new contents
 * together with the rendering resolution.
 */
#include "player/ui/dx12_window.h"

#include <algorithm>

#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/dx12/dx12_presenter.h"
#include "engine/graphics/dx12/dxgi_utility.h"
#include "engine/graphics/dx12/native_utility.h"
#include "platform/cursor.h"
#include "platform/focus.h"
#include "platform/window_constants.h"
#include "platform/window_geometry.h"
#include "platform/window_objects.h"

namespace player::ui {

namespace events = vyre::ui::events;
namespace graphics = vyre::graphics;
namespace dx12 = vyre::graphics::dx12;

namespace {

// Windowed and waitable: full screen is the window's, never the chain's.
constexpr int presenter_flags = dx12::presenter_waitable;

} // namespace

dx12_window::dx12_window(const window_settings& settings, dx12::dx12_device& device, const int swap_chain_size[2],
                         const int screen_size[2], bool windowed, bool stretched, int ring_size)
    : m_device(&device), m_windowed(windowed), m_stretched(stretched) {
    m_window = std::make_unique<win32_window>(settings);
    m_window->set_event_receiver(*this);
    // A zero or negative resolution becomes 1, so the aspect computation never gets an empty
    // picture.
    m_rendering[0] = std::max(screen_size[0], 1);
    m_rendering[1] = std::max(screen_size[1], 1);
    m_swap_chain_size[0] = swap_chain_size[0];
    m_swap_chain_size[1] = swap_chain_size[1];
    const auto [client_width, client_height] = m_window->client_size();
    // The client size doubles as the desktop size until an output is found; without one, full
    // screen starts from the client size.
    m_client[0] = m_desktop[0] = client_width;
    m_client[1] = m_desktop[1] = client_height;
    {
        const auto factory = dx12::create_factory();
        const auto adapter = dx12::get_adapter(factory.get());
        if (const auto output = dx12::select_output(adapter.get())) {
            const auto desktop = dx12::desktop_aspect_ratio(output.get());
            m_desktop[0] = desktop[0];
            m_desktop[1] = desktop[1];
        }
    }
    const int* reference = windowed ? m_client : m_desktop;
    m_reference[0] = reference[0];
    m_reference[1] = reference[1];
    // One unusable component replaces both: a request of 1280x0 with an 800x600 reference gives
    // 800x600, not 1280x600.
    if (m_swap_chain_size[0] <= 0 || m_swap_chain_size[1] <= 0) {
        m_swap_chain_size[0] = m_reference[0];
        m_swap_chain_size[1] = m_reference[1];
    }
    m_presenter = std::make_unique<dx12::dx12_single_device_presenter>(
        &device, vyre::math::vector<int, 2>{m_swap_chain_size[0], m_swap_chain_size[1]}, native_handle(),
        presenter_flags, static_cast<unsigned>(ring_size));
    win32::ShowCursor(windowed ? win32::TRUE : win32::FALSE);
    win32::SetWindowLongPtrW(native_handle(), win32::GWL_STYLE,
                             static_cast<win32::LONG_PTR>(windowed ? win32::WS_OVERLAPPEDWINDOW : win32::WS_POPUP));
    // Has to be set before the ShowWindow call below, which reads it back to choose between
    // maximized and normal.
    m_window->set_maximize_on_show(!windowed);
    bring_to_front();
    if (!state().shown) {
        win32::ShowWindow(native_handle(), m_window->maximize_on_show() ? win32::SW_MAXIMIZE : win32::SW_SHOW);
        state().shown = true;
    }
    // Comes last because full screen reads the client size again, and the new style and the
    // maximized show may have changed it.
    update_viewport();
}

// native_handle() and clear_contents() both go through m_window, so this work has to happen while
// the window still exists.
dx12_window::~dx12_window() {
    win32::ShowCursor(win32::TRUE);
    win32::SetWindowLongPtrW(native_handle(), win32::GWL_STYLE, static_cast<win32::LONG_PTR>(win32::WS_OVERLAPPEDWINDOW));
    m_window->set_maximize_on_show(false);
    clear_contents();
    // The swap chain goes before the window it presents to.
    m_presenter.reset();
    m_window.reset();
}

// Each call ends by locking the foreground, so the next one must unlock it first or its own
// SetForegroundWindow could be refused.
void dx12_window::bring_to_front() {
    win32::LockSetForegroundWindow(win32::LSFW_UNLOCK);
    win32::SetForegroundWindow(native_handle());
    win32::SetActiveWindow(native_handle());
    win32::SetFocus(native_handle());
    win32::LockSetForegroundWindow(win32::LSFW_LOCK);
}

void dx12_window::update_viewport() {
    // Full screen follows the window's present client size; windowed keeps the reference taken in
    // the constructor, whatever size the window has since.
    if (!m_windowed) {
        const auto [width, height] = m_window->client_size();
        m_reference[0] = width;
        m_reference[1] = height;
    }
    // Stretched ignores reference and rendering sizes: a 1920x1080 chain gives a viewport from 0,0
    // of 1920x1080 with depth 0 to 1.
    if (m_stretched) {
        m_viewport = {0, 0, static_cast<float>(m_swap_chain_size[0]), static_cast<float>(m_swap_chain_size[1]), 0, 1};
        return;
    }
    m_viewport = graphics::fit_viewport_keep_aspect({m_swap_chain_size[0], m_swap_chain_size[1]},
                                                    {m_reference[0], m_reference[1]}, {m_rendering[0], m_rendering[1]});
}

void dx12_window::wait_for_queue() { dx12::wait_for_command_queue(m_device->native(), m_device->command_queue()); }

void dx12_window::on_display_resolution_changed(events::display_resolution_changed& event) {
    m_window->on_display_resolution_changed(event);
}

void dx12_window::on_keyboard_focus(events::keyboard_focus_event& event) { m_window->on_keyboard_focus(event); }

void dx12_window::on_window_show(events::window_show_event& event) { m_window->on_window_show(event); }

void dx12_window::on_activate(events::activate_event& event) { m_window->on_activate(event); }

// Only the inner window learns of the new size; the swap chain and m_viewport stay as they are.
void dx12_window::on_size(events::size_event& event) { m_window->on_size(event); }

void dx12_window::on_mouse_capture_lost(events::mouse_capture_lost_event& event) { m_window->on_mouse_capture_lost(event); }

void dx12_window::on_window_close(events::window_close_event& event) { m_window->on_window_close(event); }

void dx12_window::on_draw(events::draw_event& event) {
    if (m_presenter->is_occluded()) return;
    graphics::texture* target = m_presenter->next_render_target();
    // Without contents the frame is still submitted and presented.
    if (m_contents) m_contents->draw(*m_device, *target);
    // The drawing must reach the queue before present, or the buffer would be shown ahead of its
    // own commands.
    m_device->submit_executed();
    m_presenter->present();
    event.handled = true;
}

void dx12_window::dispatch_input_event(events::input_event& event) { m_window->dispatch_input_event(event); }

void dx12_window::show_cursor(bool show) { win32::ShowCursor(show ? win32::TRUE : win32::FALSE); }

void dx12_window::set_contents(std::shared_ptr<vyre::ui::window_contents> contents) {
    // Setting the same contents again, or null over null, costs no wait and no resize.
    if (contents == m_contents) return;
    wait_for_queue();
    // Refreshed before the resize below, which passes m_viewport to the new contents.
    update_viewport();
    m_contents = std::move(contents);
    m_window->set_contents(m_contents);
    if (m_contents) m_contents->resize(*m_device, m_viewport, m_rendering);
    bring_to_front();
}

void dx12_window::clear_contents() {
    // With no window left this returns early, without waiting and without touching m_contents.
    if (m_window == nullptr) return;
    wait_for_queue();
    m_contents.reset();
    m_window->clear_contents();
}

} // namespace player::ui
