/*
 * Owns the Vulkan device and the window built on it, and lists the device in the shared registry
 * while the session lives. The waiting and clearing calls are the hooks that timeline_test places
 * around loading, changing and releasing a stage.
 */
#include "graphics_test/vulkan_session.h"

#include "engine/core/globals.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_device.h"
#include "platform/modules.h"
#include "player/ui/vulkan_window.h"

namespace graphics_test {
namespace {

void require_vulkan_runtime() {
    // Loaded only as a probe, so that a machine without the runtime gets a readable error before a
    // device is made; the handle is given back at once.
    const win32::HMODULE runtime = win32::LoadLibraryW(L"vulkan-1.dll");
    if (runtime == nullptr) {
        throw vyre::graphics::graphics_error("Error! Vulkan not supported.");
    }
    win32::FreeLibrary(runtime);
}

} // namespace

vulkan_session::vulkan_session(const session_request& request) : m_registry(request.registry) {
    require_vulkan_runtime();
    const run_settings& settings = request.settings;
    m_device = std::make_unique<vyre::graphics::vulkan::vulkan_device>(&request.registry, settings.debug_layer(),
                                                                       settings.use_secondary_command_buffers);
    // Entered under both types, so that either can be looked up.
    m_registry.set<vyre::graphics::vulkan::vulkan_device>(m_device.get());
    m_registry.set<vyre::graphics::device>(m_device.get());
    const window_sizes sizes = window_sizes_of(settings);
    m_window = std::make_unique<player::ui::vulkan_window>(*m_device, sizes.swap_chain, sizes.screen,
                                                           runs_windowed(settings),
                                                           settings.scaling_mode == "stretched", request.ring_size);
}

vulkan_session::~vulkan_session() {
    // The window refers to the device and has to go first. The device is released after this body,
    // when the registry no longer points to it.
    m_window.reset();
    m_registry.set<vyre::graphics::device>(nullptr);
    m_registry.set<vyre::graphics::vulkan::vulkan_device>(nullptr);
}

vyre::graphics::device& vulkan_session::device() { return *m_device; }

vyre::ui::window& vulkan_session::window() { return *m_window; }

void vulkan_session::wait_after_load() { m_device->submit_and_wait(); }

void vulkan_session::before_contents_cleared() { m_device->submit_and_wait(); }

void vulkan_session::after_contents_cleared() { m_device->clear_framebuffer_cache(); }

void vulkan_session::wait_until_idle() {
    // Without a native handle there is no device to wait for.
    if (m_device->native_device() != VK_NULL_HANDLE) {
        vyre::graphics::vulkan::wait_for_device(m_device->native_device());
    }
}

std::optional<vulkan_result> vulkan_session::vulkan_details() const {
    return vulkan_result{m_device->vendor_name(), m_device->uses_secondary_command_buffers()};
}

} // namespace graphics_test
