/*
 * Runs a Direct3D 11 window with a DXGI swap chain, either windowed or in exclusive full screen.
 * The constructor works in a fixed order: pick an output, describe both kinds of chain from it,
 * create the one asked for, then derive the viewport from the chain that resulted. Each draw event
 * fetches the back buffer through a cache of wrappers, clears it, lets the contents draw and
 * presents. Those wrappers hold references to the chain's buffers, so they are dropped on a size
 * change and before the chain is released. Teardown leaves full screen first.
 */
#include "player/ui/dx_window.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/logger.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/dx/dx_conversions.h"
#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/dx/dx_native_objects.h"
#include "engine/graphics/dxgi/adapter.h"
#include "engine/graphics/dxgi/dxgi_error.h"
#include "engine/graphics/dxgi/factory.h"
#include "engine/graphics/dxgi/output.h"
#include "engine/graphics/dxgi/swap_chain.h"
#include "platform/cursor.h"
#include "platform/focus.h"
#include "platform/monitors.h"
#include "platform/time.h"
#include "platform/window_constants.h"

namespace player::ui {

namespace events = vyre::ui::events;
namespace graphics = vyre::graphics;

namespace {

// Refresh rate in hertz for when the display's current mode cannot be read.
constexpr int fallback_refresh = 60;
// The swap chains' format: R8G8B8A8_UNORM.
constexpr win32::DXGI_FORMAT chain_format = 28;

// Primary first, then those attached to the desktop, then the rest.
int output_rank(const vyre::dxgi::output& output) {
    // Primary is tested first, so its rank is 0 whatever AttachedToDesktop says.
    if (output.is_primary()) return 0;
    return output.desc().AttachedToDesktop ? 1 : 2;
}

int current_refresh(const vyre::dxgi::output& output) {
    win32::DEVMODEW settings;
    // EnumDisplaySettingsW expects the structure's size to be filled in by the caller.
    settings.dmSize = sizeof(win32::DEVMODEW);
    if (!win32::EnumDisplaySettingsW(output.desc().DeviceName, win32::ENUM_CURRENT_SETTINGS, &settings)) {
        return fallback_refresh;
    }
    return static_cast<int>(settings.dmDisplayFrequency);
}

// Writes two log lines; with 1280 and 720 the first is the given text followed by "1280x720".
void log_sizes(const char* what, int width, int height, const int rendering[2]) {
    vyre::logging::global_logger().log(vyre::format_message("%1%%2%x%3%", what, width, height));
    vyre::logging::global_logger().log(
        vyre::format_message("Rendering resolution: %1%x%2%", rendering[0], rendering[1]));
}

} // namespace

dx_window::dx_window(const window_settings& settings, graphics::dx::dx_device& device,
                     vyre::dxgi::factory& factory, vyre::dxgi::adapter& adapter,
                     const dx_window_options& options)
    : m_window(std::make_unique<win32_window>(settings)),
      m_device(&device),
      m_stretched(options.stretched),
      m_rendering{options.rendering_size[0], options.rendering_size[1]},
      m_windowed(options.windowed),
      m_vertical_sync(options.vertical_sync) {
    m_window->set_event_receiver(*this);
    win32::mouse_event(win32::MOUSEEVENTF_MOVE, 0, 1, 0, 0);
    // Blocks the calling thread for a full second; the client size below is the one found after
    // that pause.
    win32::Sleep(1000);
    auto [width, height] = m_window->client_size();
    choose_output(adapter);
    // A client area of 0x0 is described as 1x1, since a zero in the description would make DXGI
    // take the size from the window.
    describe_swap_chains(options, {std::max(width, 1), std::max(height, 1)});
    create_swap_chain(factory);
    update_viewport();
}

// Leaves m_output pointing at an entry of m_outputs, so that list must stay unchanged for as long
// as m_output is used.
void dx_window::choose_output(vyre::dxgi::adapter& adapter) {
    m_outputs = adapter.enumerate_outputs();
    if (m_outputs.empty()) throw vyre::exceptions::any_error("No outputs found on DXGI adapter.");
    // The sort is stable: outputs of equal rank keep the adapter's order. Ranks 2, 1, 1 put the
    // second output in front.
    std::stable_sort(m_outputs.begin(), m_outputs.end(),
                     [](const auto& a, const auto& b) { return output_rank(*a) < output_rank(*b); });
    m_output = m_outputs.front().get();
    const win32::RECT& monitor = m_output->monitor_info().rcMonitor;
    // Desktop coordinates may be negative: a monitor from -1920 to 0 is 1920 wide.
    m_monitor_size[0] = std::abs(monitor.right - monitor.left);
    m_monitor_size[1] = std::abs(monitor.bottom - monitor.top);
}

// Fills both descriptions whatever the mode; create_swap_chain picks one. It needs m_output and
// m_monitor_size from choose_output, and the window for its handle.
void dx_window::describe_swap_chains(const dx_window_options& options, std::pair<int, int> client) {
    const win32::DXGI_MODE_SCALING scaling =
        options.stretched ? win32::DXGI_MODE_SCALING_STRETCHED : win32::DXGI_MODE_SCALING_CENTERED;
    // The wish is the monitor's own size at its current refresh rate, written as a fraction: 60 Hz
    // is 60/1.
    const win32::DXGI_MODE_DESC requested{static_cast<win32::UINT>(m_monitor_size[0]),
                                          static_cast<win32::UINT>(m_monitor_size[1]),
                                          {static_cast<win32::UINT>(current_refresh(*m_output)), 1},
                                          chain_format,
                                          win32::DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
                                          scaling};
    win32::DXGI_SWAP_CHAIN_DESC& windowed = m_windowed_desc;
    // The refresh rate 0/1 leaves it unspecified, as a windowed chain sets no display mode.
    windowed.BufferDesc = {static_cast<win32::UINT>(client.first), static_cast<win32::UINT>(client.second),
                           {0, 1}, chain_format, win32::DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, scaling};
    windowed.SampleDesc = {1, 0};
    windowed.BufferUsage = win32::DXGI_USAGE_RENDER_TARGET_OUTPUT | win32::DXGI_USAGE_BACK_BUFFER;
    windowed.BufferCount = options.triple_buffering ? 3 : 2;
    windowed.OutputWindow = native_handle();
    windowed.Windowed = win32::TRUE;
    // Discard leaves a buffer's content undefined after present, so on_draw has to clear the whole
    // target each frame.
    windowed.SwapEffect = win32::DXGI_SWAP_EFFECT_DISCARD;
    windowed.Flags = win32::DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    // Copied only once every shared field is set. Windowed stays TRUE in the copy too: the chain
    // is created windowed and switched afterwards.
    m_fullscreen_desc = windowed;
    m_fullscreen_desc.BufferDesc = m_output->find_closest_display_mode(requested);
    // Both components must be at least 1 to override the mode found: 1280x0 changes nothing.
    // Refresh rate, format and scaling stay those of the mode.
    if (options.swap_chain_size[0] >= 1 && options.swap_chain_size[1] >= 1) {
        m_fullscreen_desc.BufferDesc.Width = static_cast<win32::UINT>(options.swap_chain_size[0]);
        m_fullscreen_desc.BufferDesc.Height = static_cast<win32::UINT>(options.swap_chain_size[1]);
    }
}

void dx_window::create_swap_chain(vyre::dxgi::factory& factory) {
    if (!m_windowed) {
        log_sizes("Creating full screen swap chain: ", static_cast<int>(m_fullscreen_desc.BufferDesc.Width),
                  static_cast<int>(m_fullscreen_desc.BufferDesc.Height), m_rendering);
        m_swap_chain = factory.create_swap_chain(m_device->native_device(), m_fullscreen_desc);
        const win32::HRESULT result = m_swap_chain->native()->SetFullscreenState(win32::TRUE, m_output->native());
        if (win32::FAILED(result)) throw vyre::dxgi::function_error(result, "IDXGISwapChain::SetFullscreenState");
        // Runs before back_buffer() has wrapped anything; DXGI refuses to resize buffers while
        // references to them are held.
        m_swap_chain->resize_buffers();
        win32::ShowCursor(win32::FALSE);
        win32::LockSetForegroundWindow(win32::LSFW_LOCK);
        return;
    }
    log_sizes("Creating windowed swap chain: ", static_cast<int>(m_windowed_desc.BufferDesc.Width),
              static_cast<int>(m_windowed_desc.BufferDesc.Height), m_rendering);
    m_swap_chain = factory.create_swap_chain(m_device->native_device(), m_windowed_desc);
    win32::ShowCursor(win32::TRUE);
}

// Asks the chain for its size instead of trusting the descriptions, because the switch to full
// screen may have altered it.
void dx_window::update_viewport() {
    win32::DXGI_SWAP_CHAIN_DESC desc{};
    const win32::HRESULT result = m_swap_chain->native()->GetDesc(&desc);
    if (win32::FAILED(result)) throw vyre::dxgi::function_error(result, "IDXGISwapChain::GetDesc");
    const int width = static_cast<int>(desc.BufferDesc.Width);
    const int height = static_cast<int>(desc.BufferDesc.Height);
    if (m_stretched) {
        m_viewport = {0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
        return;
    }
    // In full screen the picture is fitted for the monitor's shape, not the chain's: a 1280x720
    // chain on a 1920x1200 monitor uses 1920x1200 as reference.
    const graphics::pixel_size reference =
        m_windowed ? graphics::pixel_size{width, height} : graphics::pixel_size{m_monitor_size[0], m_monitor_size[1]};
    m_viewport = graphics::fit_viewport_keep_aspect({width, height}, reference, {m_rendering[0], m_rendering[1]});
}

// DXGI does not allow a chain to be released in full screen, so that state ends first. Contents
// and buffer wrappers go before the chain, and the window it presents to goes last.
dx_window::~dx_window() {
    leave_fullscreen();
    clear_contents();
    m_back_buffers.clear();
    m_swap_chain.reset();
    m_window.reset();
}

// A failure here is logged, not thrown: the window is going away whatever DXGI says.
void dx_window::leave_fullscreen() {
    try {
        // Also covers a chain that was never created; a windowed one returns without touching the
        // cursor.
        if (!m_swap_chain || !m_swap_chain->is_fullscreen()) return;
        vyre::logging::global_logger().log("Shutting down in full-screen mode, switching to windowed first.");
        win32::ShowCursor(win32::TRUE);
        const win32::HRESULT result = m_swap_chain->native()->SetFullscreenState(win32::FALSE, nullptr);
        if (win32::FAILED(result)) throw vyre::dxgi::function_error(result, "IDXGISwapChain::SetFullscreenState");
    } catch (const vyre::exceptions::contextual_exception& error) {
        vyre::logging::log_error(error.what());
    }
}

// Returns the wrapper for buffer 0, made on first sight and keyed by the native pointer. A cached
// wrapper holds its texture alive, so the address cannot be reused for another texture meanwhile.
// On a cache hit, the reference GetBuffer added is released with `native`.
graphics::texture& dx_window::back_buffer() {
    win32::com_ptr<win32::ID3D11Texture2D> native;
    const win32::HRESULT result = m_swap_chain->native()->GetBuffer(0, IID_PPV_ARGS(native.receive()));
    if (win32::FAILED(result)) throw vyre::dxgi::function_error(result, "IDXGISwapChain::GetBuffer");
    std::shared_ptr<graphics::texture>& entry = m_back_buffers[native.get()];
    if (!entry) {
        win32::D3D11_TEXTURE2D_DESC desc{};
        // Read before detach() below, which leaves `native` empty.
        native->GetDesc(&desc);
        // The wrapper keeps the reference GetBuffer added.
        entry = std::make_shared<graphics::texture>(*m_device, graphics::dx::texture_handle(native.detach()),
                                                    graphics::dx::engine_texture_desc(desc));
    }
    return *entry;
}

void dx_window::on_draw(events::draw_event& event) {
    if (m_swap_chain->is_occluded()) {
        // A test present shows nothing; it lets the chain find out whether the window is visible
        // again. If it is still hidden, the event stays unhandled.
        m_swap_chain->present(0, win32::DXGI_PRESENT_TEST);
        if (m_swap_chain->is_occluded()) return;
    }
    graphics::texture& target = back_buffer();
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Opaque black also fills what lies outside the viewport when the aspect ratios differ.
    m_device->immediate_context()->clear_render_target_view(target.render_target_view(), black);
    if (m_contents) m_contents->draw(*m_device, target);
    // While m_first_frame is set the commands are flushed but not presented, so the first picture
    // to appear is that of the next draw.
    if (m_first_frame) {
        m_device->native_immediate_context()->Flush();
    } else {
        // Interval 1 waits for the vertical blank, 0 presents at once.
        m_swap_chain->present(m_vertical_sync ? 1 : 0, 0);
    }
    m_device->next_gpu();
    m_first_frame = false;
    event.handled = true;
}

void dx_window::on_size(events::size_event& event) {
    // A repeated size keeps the wrappers. A new one drops them before the window handles the
    // event, so that they do not hold on to old buffers.
    if (event.width != m_cached_size[0] || event.height != m_cached_size[1]) {
        m_back_buffers.clear();
        m_cached_size[0] = event.width;
        m_cached_size[1] = event.height;
    }
    m_window->on_size(event);
}

// This and the plain handlers below add nothing of their own; the inner window does the work.
void dx_window::on_display_resolution_changed(events::display_resolution_changed& event) {
    m_window->on_display_resolution_changed(event);
}

void dx_window::on_keyboard_focus(events::keyboard_focus_event& event) { m_window->on_keyboard_focus(event); }

void dx_window::on_window_show(events::window_show_event& event) { m_window->on_window_show(event); }

void dx_window::on_activate(events::activate_event& event) { m_window->on_activate(event); }

void dx_window::on_mouse_capture_lost(events::mouse_capture_lost_event& event) {
    m_window->on_mouse_capture_lost(event);
}

void dx_window::on_window_close(events::window_close_event& event) { m_window->on_window_close(event); }

void dx_window::dispatch_input_event(events::input_event& event) { m_window->dispatch_input_event(event); }

void dx_window::set_contents(std::shared_ptr<vyre::ui::window_contents> contents) {
    if (contents == m_contents) return;
    m_contents = std::move(contents);
    m_window->set_contents(m_contents);
    // Contents get the viewport computed at construction, and null contents skip the resize.
    if (m_contents) m_contents->resize(*m_device, m_viewport, m_rendering);
}

void dx_window::clear_contents() {
    m_contents.reset();
    // The destructor and callers may come here without a window; m_contents is dropped either way.
    if (m_window) m_window->clear_contents();
}

} // namespace player::ui
