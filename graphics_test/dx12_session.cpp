/*
 * Probes for the Direct3D 12 runtime, then creates, initialises and registers the device and opens
 * its window. The hooks at the end let the workload change stages: work is submitted and waited
 * for before old contents go, and the device's memory is reset once they are gone.
 */
#include "graphics_test/dx12_session.h"

#include "engine/core/globals.h"
#include "engine/graphics/dx12/dx12_device.h"
#include "engine/graphics/graphics_error.h"
#include "platform/d3dcommon.h"
#include "platform/modules.h"
#include "platform/window_objects.h"
#include "player/ui/dx12_window.h"

namespace graphics_test {
namespace {

// The library is loaded only to learn whether it is there, and its handle is released at once.
// Calling this first means a missing runtime throws before a device exists or the registry has
// been touched.
void require_dx12_runtime() {
    const win32::HMODULE runtime = win32::LoadLibraryW(L"d3d12.dll");
    if (runtime == nullptr) {
        throw vyre::graphics::graphics_error("Error! DirectX 12 not supported.");
    }
    win32::FreeLibrary(runtime);
}

} // namespace

dx12_session::dx12_session(const session_request& request) : m_registry(request.registry) {
    require_dx12_runtime();
    win32::use_headless_windows();
    const run_settings& settings = request.settings;
    m_device = std::make_unique<vyre::graphics::dx12::dx12_device>(&request.registry);
    const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
    // The 1 is the number of levels passed, here the single local value.
    m_device->initialize(settings.use_warp ? win32::D3D_DRIVER_TYPE_WARP : win32::D3D_DRIVER_TYPE_HARDWARE, 1, &level,
                         settings.debug_layer());
    // Registered after initialize has returned, so a failure there leaves no entry behind.
    m_registry.set<vyre::graphics::dx12::dx12_device>(m_device.get());
    m_registry.set<vyre::graphics::device>(m_device.get());
    const window_sizes sizes = window_sizes_of(settings);
    player::ui::window_settings placement;
    placement.width = sizes.screen[0];
    placement.height = sizes.screen[1];
    m_window = std::make_unique<player::ui::dx12_window>(placement, *m_device, sizes.swap_chain, sizes.screen,
                                                         runs_windowed(settings),
                                                         settings.scaling_mode == "stretched", request.ring_size);
}

dx12_session::~dx12_session() {
    // The window was built on the device, so it must go while the device is alive.
    m_window.reset();
    m_registry.set<vyre::graphics::device>(nullptr);
    m_registry.set<vyre::graphics::dx12::dx12_device>(nullptr);
}

vyre::graphics::device& dx12_session::device() { return *m_device; }

vyre::ui::window& dx12_session::window() { return *m_window; }

void dx12_session::wait_after_load() { m_device->submit_and_wait(); }

// Pairs with after_contents_cleared: submitted work may still use the old contents, so it has to
// finish before they are released.
void dx12_session::before_contents_cleared() { m_device->submit_and_wait(); }

void dx12_session::after_contents_cleared() { m_device->reset_memory(); }

} // namespace graphics_test
