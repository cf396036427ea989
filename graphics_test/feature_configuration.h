#pragma once
// Readers of the feature configuration ("configs/pimberlo.xml" under the data folder).
// Values are the texts of child elements with exact names, untrimmed; a missing or
// malformed value raises the conversion error.
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/loading_screen_description.h"
#include "engine/ui/timeline_stage.h"

namespace graphics_test {

// "Color" first, then "Duration", "BadgeDelay" and "BadgeDuration".
vyre::ui::fade_description read_fade(const pugi::xml_node& fade);

// One description per child element of `list`, in document order. A non-empty override
// replaces the badge of the first entry (initial_badge), the badges of the later entries
// (later_badge), or the image of every entry (image).
std::vector<vyre::ui::loading_screen_description> read_loading_screens(
    const pugi::xml_node& list, const std::string& initial_badge, const std::string& later_badge,
    const std::string& image);

// One stage per child element of `list`, in document order.
std::vector<vyre::ui::timeline_stage> read_timeline_stages(const pugi::xml_node& list);

// "0x" or "0X" and 1 to 8 hex digits, or a decimal number.
std::uint32_t parse_color(const std::string& text);

// A run needs a stage, and a loading screen per stage when loading screens are drawn.
void check_stage_counts(const std::vector<vyre::ui::timeline_stage>& stages,
                        const std::vector<vyre::ui::loading_screen_description>& screens,
                        bool draw_loading_screen);

} // namespace graphics_test
