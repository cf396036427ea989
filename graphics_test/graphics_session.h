#pragma once
// The device and the window of the graphics API a run uses, made together at
// initialisation and released together (the window first) at deinit. Each API has its
// own kind; the workload sees them through this interface, which also carries the waits
// the APIs differ in between stages and at the end.
#include <functional>
#include <memory>
#include <optional>

#include "engine/graphics/platform.h"
#include "graphics_test/result_text.h"
#include "graphics_test/run_settings.h"

namespace vyre {
class globals;
}

namespace vyre::graphics {
class device;
}

namespace vyre::ui {
class window;
}

namespace graphics_test {

class graphics_session {
public:
    virtual ~graphics_session() = default;

    virtual vyre::graphics::device& device() = 0;
    virtual vyre::ui::window& window() = 0;

    // After a stage loaded, before it is shown: everything the load recorded has run.
    virtual void wait_after_load() {}
    // Between stages, around the release of the old stage's contents.
    virtual void before_contents_cleared() {}
    virtual void after_contents_cleared() {}
    // At deinit, before anything is released.
    virtual void wait_until_idle() {}
    // The elements a Vulkan run adds to the result.
    virtual std::optional<vulkan_result> vulkan_details() const { return std::nullopt; }
};

// What a session is made from. The registry already holds the platform, the threading
// configuration, the concurrency tools, the multi-GPU information and the ring size; the
// session registers its device (and, on Direct3D 11, the resource factory) and removes
// them again when it goes.
struct session_request {
    const run_settings& settings;
    vyre::globals& registry;
    int ring_size;
};

using session_factory = std::function<std::unique_ptr<graphics_session>(const session_request&)>;

// The session of the request's platform. Throws graphics_error when the API's runtime is
// missing, and the device's and window's errors; any_error for a platform without a
// back-end.
std::unique_ptr<graphics_session> create_graphics_session(const session_request& request);

// Frames in flight of the constant data: 2 on Direct3D 11 and 11.1, 4 on Direct3D 12,
// 3 on Vulkan.
int constant_ring_size_for(vyre::graphics::platform api);

// Direct3D also runs in a window for the reference and software rasterisers; Vulkan only
// with enable_window_mode.
bool runs_windowed(const run_settings& settings);

// The window's rendering resolution and the swap chain's requested size.
struct window_sizes {
    int screen[2];
    int swap_chain[2];
};
window_sizes window_sizes_of(const run_settings& settings);

} // namespace graphics_test
