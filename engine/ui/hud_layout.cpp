#include "engine/ui/hud_layout.h"

#include <cstdio>

#include "engine/core/exceptions.h"

namespace vyre::ui {

float hud_slide_offset(float time, double slide_duration, int panel_height) {
    double progress = time / slide_duration;
    if (!(progress > 0.0)) progress = 0.0;
    if (!(progress < 1.0)) progress = 1.0;
    return static_cast<float>(panel_height * (1.0 - progress));
}

hud_panel hud_panel_rectangle(int target_width, int target_height, int texture_width,
                              int texture_height) {
    return {target_width / 2 - texture_width / 2, target_height - texture_height, texture_width,
            texture_height};
}

std::string hud_platform_name(graphics::platform target, bool multithreaded) {
    const char* threading = multithreaded ? " MT" : " ST";
    switch (target) {
    case graphics::platform::vulkan: return "Vulkan";
    case graphics::platform::directx11: return std::string("DirectX 11") + threading;
    case graphics::platform::directx11_1: return std::string("DirectX 11.1") + threading;
    case graphics::platform::directx12: return "DirectX 12";
    case graphics::platform::plain_glsl: return "OpenGL ES3";
    case graphics::platform::hud_only: return "Metal";
    }
    throw exceptions::any_error("Unknown platform type");
}

std::string format_frame_rate(float frame_rate) {
    char text[64];
    std::snprintf(text, sizeof text, "%6.1f", static_cast<double>(frame_rate));
    return text;
}

std::string format_draw_calls(std::int64_t draw_calls) { return std::to_string(draw_calls); }

} // namespace vyre::ui
