/*
 * Turns XML nodes into loading screens, timeline stages and colours. Single values go through
 * element_text, which throws bad_lexical_cast for a missing element, and the two list readers
 * rethrow that as any_error with the place in the data. The stage count check works on the
 * finished lists, so it belongs after both have been read.
 */
#include "graphics_test/feature_configuration.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <boost/lexical_cast.hpp>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/logger.h"

namespace graphics_test {
namespace {

// A missing element is a conversion error like a malformed value: an empty string would
// otherwise pass silently as a path.
std::string element_text(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node element = parent.child(name);
    if (!element) {
        throw boost::bad_lexical_cast();
    }
    // An element that is present but empty passes as an empty string. A number read from it still
    // fails in the conversion, while a path is accepted as it is.
    return element.text().get();
}

// The whole text must convert: "5" gives 5, but "5 " with a trailing space throws.
template <typename T>
T element_value(const pugi::xml_node& parent, const char* name) {
    return boost::lexical_cast<T>(element_text(parent, name));
}

// Names the entry and element of a conversion error, so a broken data file can be found.
template <typename Read>
auto read_entry_value(const char* list, std::size_t index, const char* name, Read read) {
    // Only conversion errors are caught; other exceptions, such as the one for a missing fade
    // block, pass through unchanged. The index counts from 0, so a bad Size in the second stage is
    // reported as "TimelineStages entry 1: Size".
    try {
        return read();
    } catch (const boost::bad_lexical_cast& error) {
        throw vyre::exceptions::any_error(
            std::make_shared<vyre::exceptions::string_context>(
                vyre::format_message("%1% entry %2%: %3%", list, index, name)),
            error.what());
    }
}

// The cast matters because isxdigit is undefined for negative values, which a plain char can hold.
bool is_hex_digit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

vyre::ui::fade_description read_required_fade(const pugi::xml_node& entry, const char* name,
                                               const char* missing) {
    const pugi::xml_node fade = entry.child(name);
    if (!fade) {
        throw vyre::exceptions::any_error(missing);
    }
    return read_fade(fade);
}

} // namespace

// "0xFF" gives 255. The digits are checked before stoul because stoul would accept a sign or
// leading space and stop quietly at the first bad character. At most 8 digits keeps the value
// within 32 bits. A bare "0x" fails the length test, falls to the decimal conversion and throws
// there.
std::uint32_t parse_color(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string digits = text.substr(2);
        if (digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), is_hex_digit)) {
            throw boost::bad_lexical_cast();
        }
        return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    }
    return boost::lexical_cast<std::uint32_t>(text);
}

// Fields are read one by one in this order, so with several bad values the first of them decides
// the error.
vyre::ui::fade_description read_fade(const pugi::xml_node& fade) {
    vyre::ui::fade_description d;
    d.color = parse_color(element_text(fade, "Color"));
    d.duration = element_value<float>(fade, "Duration");
    d.badge_delay = element_value<float>(fade, "BadgeDelay");
    d.badge_duration = element_value<float>(fade, "BadgeDuration");
    return d;
}

std::vector<vyre::ui::loading_screen_description> read_loading_screens(
    const pugi::xml_node& list, const std::string& initial_badge, const std::string& later_badge,
    const std::string& image) {
    std::vector<vyre::ui::loading_screen_description> screens;
    std::size_t index = 0;
    for (const pugi::xml_node entry : list.children()) {
        // Comments and stray text are also children in pugixml. They are skipped without advancing
        // the index, so a comment ahead of the first screen does not cost that screen its initial
        // badge.
        if (entry.type() != pugi::node_element) {
            continue;
        }
        // Captures index by reference, so each error names the entry being read at that moment.
        const auto value = [&](const char* name, auto read) {
            return read_entry_value("LoadingScreens", index, name, read);
        };
        vyre::ui::loading_screen_description d;
        // Entry 0 takes the initial badge and all later entries the other one. With an override
        // set, the element is not read at all, so the data file may then omit it.
        const std::string& badge_override = index == 0 ? initial_badge : later_badge;
        d.badge_path = !badge_override.empty()
                           ? badge_override
                           : value("LoadingScreenBadgePath",
                                   [&] { return element_text(entry, "LoadingScreenBadgePath"); });
        d.image_path = !image.empty() ? image : value("LoadingScreenPath", [&] {
            return element_text(entry, "LoadingScreenPath");
        });
        vyre::logging::log("loading_screen_path: " + d.image_path);
        vyre::logging::log("loading_screen_badge_path: " + d.badge_path);
        d.progress_bar_path =
            value("LoadingBarPath", [&] { return element_text(entry, "LoadingBarPath"); });
        d.progress_bar_tick_count = value("ProgressBarTickCount", [&] {
            return element_value<std::int32_t>(entry, "ProgressBarTickCount");
        });
        d.background_color = value("BackgroundColor", [&] {
            return parse_color(element_text(entry, "BackgroundColor"));
        });
        // The wrapper covers the whole block: a malformed Duration inside it is reported under the
        // name FadeIn, not Duration.
        d.fade_in = value("FadeIn", [&] {
            return read_required_fade(entry, "FadeIn", "FadeIn-block not found in configuration XML.");
        });
        d.fade_out = value("FadeOut", [&] {
            return read_required_fade(entry, "FadeOut",
                                      "FadeOut-block not found in configuration XML.");
        });
        screens.push_back(std::move(d));
        ++index;
    }
    return screens;
}

// Works like read_loading_screens: elements only, counted from 0, with any failure ending the
// whole read.
std::vector<vyre::ui::timeline_stage> read_timeline_stages(const pugi::xml_node& list) {
    std::vector<vyre::ui::timeline_stage> stages;
    std::size_t index = 0;
    for (const pugi::xml_node entry : list.children()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }
        vyre::ui::timeline_stage stage;
        stage.length = read_entry_value("TimelineStages", index, "Length", [&] {
            return element_value<std::int32_t>(entry, "Length");
        });
        stage.size = read_entry_value("TimelineStages", index, "Size", [&] {
            return element_value<std::int32_t>(entry, "Size");
        });
        stages.push_back(stage);
        ++index;
    }
    return stages;
}

// With drawing on, 3 stages and 2 screens throw, while 3 stages and 4 screens pass, since surplus
// screens are allowed. With drawing off, the screen list may even be empty.
void check_stage_counts(const std::vector<vyre::ui::timeline_stage>& stages,
                        const std::vector<vyre::ui::loading_screen_description>& screens,
                        bool draw_loading_screen) {
    if (stages.empty()) {
        throw vyre::exceptions::any_error("No timeline stage found in configuration XML.");
    }
    if (draw_loading_screen && screens.size() < stages.size()) {
        throw vyre::exceptions::any_error(
            "Configuration XML holds fewer loading screens than timeline stages.");
    }
}

} // namespace graphics_test
