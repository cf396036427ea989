/*
 * Chooses everything that depends on the platform: the session class, the constant ring size and
 * whether the run is windowed. A new platform needs a case in both switches, because the ring size
 * would silently fall back to 3 while session creation would throw.
 */
#include "graphics_test/graphics_session.h"

#include "engine/core/exceptions.h"
#include "graphics_test/dx11_session.h"
#include "graphics_test/dx12_session.h"
#include "graphics_test/vulkan_session.h"

namespace graphics_test {

int constant_ring_size_for(vyre::graphics::platform api) {
    switch (api) {
    case vyre::graphics::platform::directx11:
    case vyre::graphics::platform::directx11_1:
        return 2;
    case vyre::graphics::platform::directx12:
        return 4;
    default:
        return 3;
    }
}

bool runs_windowed(const run_settings& settings) {
    // Returns before the rasteriser flags are looked at, so use_warp has no effect on a Vulkan
    // run's window mode.
    if (settings.platform == vyre::graphics::platform::vulkan) {
        return settings.enable_window_mode;
    }
    return settings.enable_window_mode || settings.use_refrast || settings.use_warp;
}

window_sizes window_sizes_of(const run_settings& settings) {
    // The initialiser is positional: screen comes first, and swapping the pairs would still
    // compile.
    return {{settings.screen_width, settings.screen_height}, {settings.swapchain_width, settings.swapchain_height}};
}

std::unique_ptr<graphics_session> create_graphics_session(const session_request& request) {
    switch (request.settings.platform) {
    case vyre::graphics::platform::vulkan:
        return std::make_unique<vulkan_session>(request);
    case vyre::graphics::platform::directx11:
    case vyre::graphics::platform::directx11_1:
        return std::make_unique<dx11_session>(request);
    case vyre::graphics::platform::directx12:
        return std::make_unique<dx12_session>(request);
    default:
        throw vyre::exceptions::any_error("This graphics API is not built yet.");
    }
}

} // namespace graphics_test
