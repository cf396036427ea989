#pragma once
// The graphics API a run uses, and the frames in flight of its constant data. Both are
// registered in the globals by type, so each is a type of its own rather than a bare int.

namespace vyre::graphics {

enum class platform : int {
    vulkan = 0,
    directx11 = 1,
    directx11_1 = 2,
    directx12 = 3,
    plain_glsl = 4,  // plain GLSL shader variants, single-threaded rendering
    hud_only = 5,    // named by the HUD only
};

// 2 on DirectX 11 and 11.1, 3 on Vulkan, 4 on DirectX 12.
struct constant_buffer_ring_size {
    int value;
};

} // namespace vyre::graphics

namespace vyre {
class globals;
}

namespace vyre::graphics {

// The registered platform. Throws graphics_error when none is registered.
platform registered_platform(const globals& registry);

// The registered constant_buffer_ring_size. Throws graphics_error when none is registered
// or it is below 1.
int registered_ring_size(const globals& registry);

} // namespace vyre::graphics
