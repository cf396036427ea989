/*
 * Creates the Direct3D 11 device on the first adapter, publishes it in the registry and opens the
 * window on it. Two helpers translate the run settings, one into device creation parameters and
 * one into window options, and the constructor feeds both results onward. Factory, device and
 * window are built in that order because each later object takes the earlier ones; teardown runs
 * the other way.
 */
#include "graphics_test/dx11_session.h"

#include "engine/core/exceptions.h"
#include "engine/core/globals.h"
#include "engine/core/logger.h"
#include "engine/graphics/dx/dx_device.h"
#include "engine/graphics/dxgi/factory.h"
#include "engine/graphics/resource_factory.h"
#include "platform/d3d11/d3d11_descs.h"
#include "platform/d3dcommon.h"
#include "platform/window_objects.h"
#include "player/ui/dx_window.h"

namespace graphics_test {
namespace {

// The result holds the adapter's address, so the adapter must outlive it.
vyre::graphics::dx::dx_device_creation_parameters creation_parameters(const run_settings& settings,
                                                                       const vyre::dxgi::adapter& adapter) {
    const bool direct3d_11_1 = settings.platform == vyre::graphics::platform::directx11_1;
    vyre::graphics::dx::dx_device_creation_parameters parameters(vyre::logging::global_logger());
    parameters.adapter = &adapter;
    // A single level is added, so no lower one stands behind it: directx11_1 asks for 11_1 and
    // does not add 11_0.
    parameters.feature_levels.push_back(direct3d_11_1 ? win32::D3D_FEATURE_LEVEL_11_1 : win32::D3D_FEATURE_LEVEL_11_0);
    if (settings.debug_layer()) {
        parameters.creation_flags |= win32::D3D11_CREATE_DEVICE_DEBUG;
    }
    parameters.multi_gpu = settings.gpu_count > 1;
    parameters.use_device1 = direct3d_11_1;
    return parameters;
}

player::ui::dx_window_options window_options(const run_settings& settings) {
    const window_sizes sizes = window_sizes_of(settings);
    player::ui::dx_window_options options;
    options.swap_chain_size[0] = sizes.swap_chain[0];
    options.swap_chain_size[1] = sizes.swap_chain[1];
    options.rendering_size[0] = sizes.screen[0];
    options.rendering_size[1] = sizes.screen[1];
    options.windowed = runs_windowed(settings);
    // An exact match: "centered", or any other spelling, gives false.
    options.stretched = settings.scaling_mode == "stretched";
    options.triple_buffering = settings.enable_triple_buffering;
    options.vertical_sync = settings.enable_vertical_sync;
    return options;
}

} // namespace

dx11_session::dx11_session(const session_request& request) : m_registry(request.registry) {
    win32::use_headless_windows();
    m_factory = std::make_unique<vyre::dxgi::factory>();
    // Adapter 0 is fetched next, so an empty adapter list has to be caught here.
    VYRE_CHECK(m_factory->adapter_count() > 0);
    vyre::dxgi::adapter& adapter = m_factory->get_adapter(0);
    auto parameters = creation_parameters(request.settings, adapter);
    m_device = std::make_unique<vyre::graphics::dx::dx_device>(request.registry, parameters);
    // The registry gets raw pointers while m_device keeps ownership. Registering under both types
    // lets a lookup by the concrete class or by the interface reach the same object.
    m_registry.set<vyre::graphics::dx::dx_device>(m_device.get());
    m_registry.set<vyre::graphics::device>(m_device.get());
    m_registry.set<vyre::graphics::resource_factory>(m_device->resource_factory());
    const window_sizes sizes = window_sizes_of(request.settings);
    player::ui::window_settings placement;
    placement.width = sizes.screen[0];
    placement.height = sizes.screen[1];
    m_window = std::make_unique<player::ui::dx_window>(placement, *m_device, *m_factory, adapter,
                                                       window_options(request.settings));
    m_device->next_gpu();
}

// The window goes first because it was built on the device and the factory. The registry entries
// are cleared while the device still exists; m_device and then m_factory are destroyed after this
// body, in reverse order of declaration.
dx11_session::~dx11_session() {
    m_window.reset();
    m_registry.set<vyre::graphics::resource_factory>(nullptr);
    m_registry.set<vyre::graphics::device>(nullptr);
    m_registry.set<vyre::graphics::dx::dx_device>(nullptr);
}

vyre::graphics::device& dx11_session::device() { return *m_device; }

vyre::ui::window& dx11_session::window() { return *m_window; }

} // namespace graphics_test
