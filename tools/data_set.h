#pragma once
// The program's data set, generated rather than committed: the feature configuration, the
// timeline, the greeble scene, the texture assets and the HUD font, laid out as the data
// folder "bin/pimberlo" under a data root, packed into the root's "tessarin.dat", with a
// manifest of what was made for the tests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scenestore/scene_generator.h"
#include "engine/ui/timeline_stage.h"

namespace vyre::tools {

// The descriptors of one loading screen, relative to the data folder.
struct loading_screen_paths {
    std::string image = "images/loading/screen.vyreasset";
    std::string badge = "images/loading/badge.vyreasset";
    std::string bar = "images/loading/bar.vyreasset";
};

struct data_set_options {
    std::string name;  // the size, "full" or "ci"
    std::vector<ui::timeline_stage> stages;
    // The stage of the same index shows the entry; at least one per stage.
    std::vector<loading_screen_paths> loading_screens;
    // Seconds: both fades' Duration and BadgeDuration, and the fade-in's BadgeDelay (the
    // fade-out's is 0).
    float fade_duration = 0.5f;
    float fade_in_badge_delay = 0.25f;
    float badge_duration = 0.5f;
    // The scene; it is checked against every stage.
    scenestore::greeble_scene_config scene;
    std::uint32_t archive_version = 43;
    // The TrueType file the HUD font is rasterised from.
    std::filesystem::path font;
    // Told one line per step.
    std::function<void(const std::string&)> progress;
};

// "full", the main job's (one stage of Size 65536 and Length 9000, 32 growing groups,
// compressed archive), or "ci", the tests' (Size 4096, Length 960, 5 groups, stored
// archive). Raises any_error for another name. The font is left empty.
data_set_options preset_options(const std::string& name);

// Files of the data folder, relative to it, that the program opens by these names.
inline constexpr char feature_configuration_file[] = "configs/pimberlo.xml";
inline constexpr char timeline_file[] = "timelines/draw_call_test.txt";
inline constexpr char scene_file[] = "scenes/draw_call_test.vscs";
inline constexpr char font_stem[] = "images/hud/font_lato_20";

// Writes under `root`: the data folder into "bin/.pimberlo.partial-<pid>", the archive
// "tessarin.dat" (entries "bin/pimberlo/...") through a temporary file, then the folder
// swapped into "bin/pimberlo", and "data_set_manifest.txt" last. Everything that can be
// refused (options, scene limits, outputs that are not files or folders, the font) is
// refused before anything is written; an error while the folder or the archive is written
// removes the staging folder and leaves the previous archive, folder and manifest in
// place. Raises any_error.
void write_data_set(const data_set_options& options, const std::filesystem::path& root);

} // namespace vyre::tools
