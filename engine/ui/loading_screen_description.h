#pragma once
// One loading screen of the feature configuration, with its two fades.
#include <cstdint>
#include <string>

namespace vyre::ui {

struct fade_description {
    std::uint32_t color = 0;
    float duration = 0;
    float badge_duration = 0;
    float badge_delay = 0;
};

struct loading_screen_description {
    std::string image_path;
    std::string badge_path;
    std::string progress_bar_path;
    std::int32_t progress_bar_tick_count = 0;
    std::uint32_t background_color = 0;
    fade_description fade_in;
    fade_description fade_out;
};

} // namespace vyre::ui
