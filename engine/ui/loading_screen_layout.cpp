#include "engine/ui/loading_screen_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vyre::ui {

namespace {

constexpr float badge_width = 688.0f;
constexpr float badge_height = 185.0f;
constexpr float badge_centre_height = 0.8f;
constexpr float bar_left = 107.0f;
constexpr float bar_top = 133.5f;
constexpr float bar_height = 16.0f;

bool usable(float seconds) { return seconds > 0.0f && std::isfinite(seconds); }

// A span of seconds as the fades count it: 0 unless positive and finite.
float span(float seconds) { return usable(seconds) ? seconds : 0.0f; }

float progress(float elapsed, float duration) {
    if (!(elapsed >= 0.0f)) return 0.0f;
    if (!usable(duration)) return 1.0f;
    return std::min(elapsed / duration, 1.0f);
}

float channel(std::uint32_t colour, int shift) {
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

} // namespace

float fade_curve(float elapsed, float duration, bool fading_in) {
    const float t = progress(elapsed, duration);
    const float v = std::clamp(fading_in ? t : 1.0f - t, 0.0f, 1.0f);
    return std::sin(v * std::numbers::pi_v<float> / 2.0f);
}

float image_fade(const fade_description& fade, float elapsed, bool fading_in) {
    return fade_curve(elapsed, fade.duration, fading_in);
}

float badge_fade(const fade_description& fade, float elapsed, bool fading_in) {
    return fade_curve(elapsed - span(fade.badge_delay), fade.badge_duration, fading_in);
}

bool fade_complete(const fade_description& fade, float elapsed) {
    const float end =
        std::max(span(fade.duration), span(fade.badge_delay) + span(fade.badge_duration));
    return elapsed >= end;
}

loading_screen_layout lay_out_loading_screen(float width, float height) {
    loading_screen_layout layout;
    const float s = std::min(width / loading_reference_width, height / loading_reference_height);
    layout.scale = s;
    layout.image = {0.0f, 0.0f, width, height};
    layout.badge = {width / 2.0f - badge_width * s / 2.0f,
                    badge_centre_height * height - badge_height * s / 2.0f, badge_width * s,
                    badge_height * s};
    layout.bar = {layout.badge.left + bar_left * s, layout.badge.top + bar_top * s,
                  bar_reference_width * s, bar_height * s};
    return layout;
}

int bar_slices(int tick_count) {
    return tick_count <= 0 ? bar_reference_width : std::min(tick_count, bar_reference_width);
}

int filled_slices(int tick_count, std::int64_t steps) {
    const int slices = bar_slices(tick_count);
    if (tick_count <= 0) return slices;
    const double fraction =
        std::clamp(static_cast<double>(steps) / static_cast<double>(tick_count), 0.0, 1.0);
    return static_cast<int>(std::floor(slices * fraction));
}

std::array<float, 4> loading_clear_colour(std::uint32_t fade_colour,
                                          std::uint32_t background_colour, float v) {
    std::array<float, 4> colour{};
    const int shifts[4] = {16, 8, 0, 24};
    for (int i = 0; i < 4; ++i) {
        const float from = channel(fade_colour, shifts[i]);
        colour[i] = from + (channel(background_colour, shifts[i]) - from) * v;
    }
    return colour;
}

} // namespace vyre::ui
