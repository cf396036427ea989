#pragma once
// A loading screen over the program's own image, badge and bar assets (written into a
// test's data folder by tools::write_project_texture_assets). Test-only.
#include "engine/ui/loading_screen_description.h"

namespace vyre::ui::testing {

// Fading in from 0xFF204060 over 0.5 s, the badge 0.25 s later over 0.5 s; out to black
// over 0.5 s; on a black background.
inline loading_screen_description project_loading_screen(int tick_count) {
    loading_screen_description d;
    d.image_path = "images/loading/screen.vyreasset";
    d.badge_path = "images/loading/badge.vyreasset";
    d.progress_bar_path = "images/loading/bar.vyreasset";
    d.progress_bar_tick_count = tick_count;
    d.background_color = 0xFF000000;
    d.fade_in = {0xFF204060, 0.5f, 0.5f, 0.25f};
    d.fade_out = {0xFF000000, 0.5f, 0.5f, 0.0f};
    return d;
}

} // namespace vyre::ui::testing
