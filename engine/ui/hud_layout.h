#pragma once
// What the HUD shows and where: the slide of its panel, the panel's rectangle and the
// three texts.
#include <cstdint>
#include <string>

#include "engine/graphics/platform.h"

namespace vyre::ui {

// Pixels below its resting place at `time` seconds of playback: the panel's height at 0
// and before, nothing from `slide_duration` on.
float hud_slide_offset(float time, double slide_duration, int panel_height);

struct hud_panel {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const hud_panel&, const hud_panel&) = default;
};

// Centred at the bottom of the target, each half width rounded toward zero; a texture
// wider than the target gives a negative left edge.
hud_panel hud_panel_rectangle(int target_width, int target_height, int texture_width,
                              int texture_height);

// "Vulkan", "DirectX 11 MT" / "DirectX 11 ST", "DirectX 11.1 MT" / "DirectX 11.1 ST",
// "DirectX 12", "OpenGL ES3", "Metal"; any other value raises any_error
// "Unknown platform type".
std::string hud_platform_name(graphics::platform target, bool multithreaded);

// "%6.1f": one decimal, padded with blanks to six characters.
std::string format_frame_rate(float frame_rate);
// The whole number, however many digits.
std::string format_draw_calls(std::int64_t draw_calls);

} // namespace vyre::ui
