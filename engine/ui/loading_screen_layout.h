#pragma once
// What a loading screen shows at a moment: the fade curves of its image and badge, where
// image, badge and bar go, how much of the bar is filled and the colour behind it all.
#include <array>
#include <cstdint>

#include "engine/ui/loading_screen_description.h"

namespace vyre::ui {

// The reference screen of the layout and the bar's width in reference pixels, which is
// also the most slices the bar is cut into.
inline constexpr float loading_reference_width = 2560.0f;
inline constexpr float loading_reference_height = 1440.0f;
inline constexpr int bar_reference_width = 545;

// sin(v pi/2) with v = clamp(from + (to - from) t, 0, 1) and t = clamp(elapsed / duration,
// 0, 1). Before the start (negative elapsed) t is 0; a duration that is not positive and
// finite is complete at once (t = 1), so no fade can hang.
float fade_curve(float elapsed, float duration, bool fading_in);
// The image's curve of the fade at `elapsed` seconds.
float image_fade(const fade_description& fade, float elapsed, bool fading_in);
// The badge's curve: the same fade, BadgeDelay later, over BadgeDuration.
float badge_fade(const fade_description& fade, float elapsed, bool fading_in);
// True once both curves have ended: elapsed >= max(Duration, BadgeDelay + BadgeDuration),
// each part that is not positive and finite counting as 0.
bool fade_complete(const fade_description& fade, float elapsed);

struct layout_rectangle {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const layout_rectangle&, const layout_rectangle&) = default;
};

struct loading_screen_layout {
    float scale = 0.0f;
    layout_rectangle image;
    layout_rectangle badge;
    layout_rectangle bar;
};

// In a width x height target: the image over all of it; the badge 688 x 185 reference
// pixels at scale s = min(width / 2560, height / 1440), centred horizontally with its centre
// at 0.8 of the height; the bar 545 x 16, its top left (107, 133.5) from the badge's.
loading_screen_layout lay_out_loading_screen(float width, float height);

// The bar's slices: one per tick, at most one per reference pixel; the whole bar when the
// tick count is not positive.
int bar_slices(int tick_count);
// The slices filled after `steps` steps; all of them when the tick count is not positive.
int filled_slices(int tick_count, std::int64_t steps);

// The clear colour, r, g, b, a from 0 to 1: per channel from the fade colour at v = 0 to
// the background colour at v = 1. Colours are 0xAARRGGBB.
std::array<float, 4> loading_clear_colour(std::uint32_t fade_colour,
                                          std::uint32_t background_colour, float v);

} // namespace vyre::ui
