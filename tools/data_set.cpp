/*
 * Turns a set of options into a data folder, an archive of the same files and a manifest.
 * write_data_set drives it: options, memory budget and output paths are checked, then the font and
 * scene are built in memory, and after that the disk is touched. The files go into a staging
 * folder first, and the archive is packed from that staged copy, so archive and folder hold the
 * same contents. The staged folder is then renamed into place and the manifest follows last. The
 * text builders are plain string functions; the staging_folder object owns the cleanup if a step
 * throws.
 */
#include "tools/data_set.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/core/archive.h"
#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/io_errors.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/scene_writer.h"
#include "tools/archive_packer.h"
#include "tools/dds_assets.h"
#include "tools/font_atlas.h"
#include "tools/output_file.h"
#include "tools/scene_budget.h"

namespace vyre::tools {

namespace fs = std::filesystem;

namespace {

constexpr char data_folder_name[] = "bin/pimberlo";
constexpr char archive_name[] = "tessarin.dat";
constexpr char manifest_name[] = "data_set_manifest.txt";
constexpr int timeline_fps = 30;

// 64 x max(1, round(c0 x g^k)) greebles for group k: a load that grows geometrically, in
// whole carrier rows of the greeble batch size.
std::vector<std::uint32_t> growing_group_quads(std::uint32_t groups, double c0, double g) {
    std::vector<std::uint32_t> quads;
    for (std::uint32_t k = 0; k < groups; ++k) {
        // The floor of 1 keeps a group from becoming empty when c0 x g^k rounds to 0. With c0 = 1
        // and g = 1.2, group 5 gives 2.49, rounded to 2 units or 128 greebles, and group 31 gives
        // 284.9, rounded to 285 units or 18240.
        const double units = std::max(1.0, std::round(c0 * std::pow(g, k)));
        // The product is 32-bit, so units must stay below 2^26.
        quads.push_back(64 * static_cast<std::uint32_t>(units));
    }
    return quads;
}

// The process id keeps two runs on the same root from sharing a temporary name. The suffix goes on
// the last path component, so the temporary lies in the same folder as its target and can be
// renamed to it.
std::string suffixed(const fs::path& path, const std::string& suffix) {
    return path.string() + suffix + std::to_string(::getpid());
}

// Works in one pass over the input, so the ampersand of an entity just appended is not escaped
// again. Quotes pass through unchanged: the result fits element text, not attribute values.
std::string xml_text(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else escaped += c;
    }
    return escaped;
}

// The name fills both the opening and the closing tag through %1%, and is inserted unescaped, so
// it must be a valid element name.
std::string fade_element(const char* name, float duration, float badge_delay, float badge_duration) {
    return format_message("      <%1%><Color>0xFF000000</Color><Duration>%2%</Duration><BadgeDelay>%3%"
                          "</BadgeDelay><BadgeDuration>%4%</BadgeDuration></%1%>\n",
                          name, duration, badge_delay, badge_duration);
}

// Values are read untrimmed, and every child of the two lists is an entry: nothing but
// the entries goes inside them.
std::string feature_configuration_text(const data_set_options& options) {
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FeatureConfiguration>\n  <FeatureTest/>\n"
         << "  <LoadingScreens>\n";
    // Screens and stages are written in list order because they are matched by index: reordering
    // one list without the other changes which screen a stage shows.
    for (const loading_screen_paths& screen : options.loading_screens) {
        text << "    <LoadingScreen>\n"
             << "      <LoadingScreenPath>" << xml_text(screen.image) << "</LoadingScreenPath>\n"
             << "      <LoadingScreenBadgePath>" << xml_text(screen.badge) << "</LoadingScreenBadgePath>\n"
             << "      <LoadingBarPath>" << xml_text(screen.bar) << "</LoadingBarPath>\n"
             << "      <ProgressBarTickCount>100</ProgressBarTickCount>\n"
             << "      <BackgroundColor>0xFF000000</BackgroundColor>\n"
             << fade_element("FadeIn", options.fade_duration, options.fade_in_badge_delay,
                             options.badge_duration)
             << fade_element("FadeOut", options.fade_duration, 0.0f, options.badge_duration)
             << "    </LoadingScreen>\n";
    }
    text << "  </LoadingScreens>\n  <TimelineStages>\n";
    for (const ui::timeline_stage& stage : options.stages) {
        text << "    <Stage><Length>" << stage.length << "</Length><Size>" << stage.size
             << "</Size></Stage>\n";
    }
    text << "  </TimelineStages>\n</FeatureConfiguration>\n";
    return text.str();
}

// One timeline serves all the stages, so it must last as long as the longest. For lengths 960 and
// 9000 the result is 9000; an empty list gives 0, which check_options rules out beforehand.
std::int32_t longest_stage(const data_set_options& options) {
    std::int32_t longest = 0;
    for (const ui::timeline_stage& stage : options.stages) longest = std::max(longest, stage.length);
    return longest;
}

// Only the keys the player needs: every optional key present is validated, and the ramps
// divide by values nothing here would set.
std::string timeline_text(const data_set_options& options, const std::string& camera_path) {
    // The duration is counted in frames at timeline_fps: the "ci" length of 960 frames at 30 per
    // second lasts 32 seconds.
    return format_message("timeline_sequence {\n    fps %1%\n    scene_sequence {\n        scene \"%2%\"\n"
                          "        camera \"%3%\"\n        duration_in_frames %4%\n    }\n}\n",
                          timeline_fps, scene_file, camera_path, longest_stage(options));
}

std::string manifest_text(const data_set_options& options, const scenestore::generated_scene& scene,
                          const std::vector<std::string>& files) {
    std::ostringstream text;
    text << "data_set {\n    name \"" << options.name << "\"\n    archive_version "
         << options.archive_version << "\n    camera \"" << scene.camera_path << "\"\n    light \""
         << scene.light_path << "\"\n    greebles " << scene.counts.quads << "\n";
    // The key is left out when no reference group is set, so a reader of the manifest must treat
    // it as optional.
    if (options.scene.reference_group) {
        text << "    reference_group " << *options.scene.reference_group << "\n";
    }
    text << "    stages {\n";
    for (const ui::timeline_stage& stage : options.stages) {
        text << "        stage {\n            size " << stage.size << "\n            length "
             << stage.length << "\n        }\n";
    }
    text << "    }\n    groups {\n";
    for (const scenestore::generated_group& group : scene.groups) {
        text << "        group {\n            head \"" << group.head_path << "\"\n            sort_key "
             << group.sort_key << "\n            greebles " << group.greebles << "\n        }\n";
    }
    text << "    }\n    files {\n";
    // These names are relative to the data folder, without the "bin/pimberlo/" prefix that the
    // archive entries carry.
    for (const std::string& file : files) text << "        file \"" << file << "\"\n";
    text << "    }\n}\n";
    return text.str();
}

[[noreturn]] void refuse(const std::string& message) { throw exceptions::any_error(message); }

// Must run before the rest of write_data_set, which takes the first stage without testing for an
// empty list. Surplus loading screens are accepted; too few are refused.
void check_options(const data_set_options& options) {
    if (options.stages.empty()) refuse("A data set needs at least one stage");
    if (options.loading_screens.size() < options.stages.size()) {
        refuse(format_message("The data set holds fewer loading screens (%1%) than stages (%2%)",
                              options.loading_screens.size(), options.stages.size()));
    }
    if (options.archive_version != archive::stored_version &&
        options.archive_version != archive::compressed_version) {
        refuse(format_message("Unknown archive version %1% (42 or 43)", options.archive_version));
    }
    if (options.font.empty()) refuse("No font file given for the HUD font");
    for (const ui::timeline_stage& stage : options.stages) {
        // The check works on a copy with one stage put in, so the caller's options stay unchanged
        // and a scene that suits the first stage but not a later one is still refused.
        scenestore::greeble_scene_config each = options.scene;
        each.stage = stage;
        scenestore::check_greeble_scene(each);
    }
}

// Removes itself with everything in it, which after a successful swap is nothing.
class staging_folder {
public:
    explicit staging_folder(fs::path path) : m_path(std::move(path)) {
        std::error_code error;
        // Clears what an earlier run with the same process id may have left, since a stale file
        // here would be packed into the archive. Removing a path that does not exist is not an
        // error, so a fresh start passes.
        fs::remove_all(m_path, error);
        if (!error) fs::create_directories(m_path, error);
        if (error) fail(error, m_path);
    }
    ~staging_folder() {
        // A destructor that runs while an exception unwinds must not throw, so the error is
        // dropped. After the swap the path no longer exists and the removal does nothing.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // A copy would delete the folder when it went out of scope, while the first object still used
    // it.
    staging_folder(const staging_folder&) = delete;
    staging_folder& operator=(const staging_folder&) = delete;

    const fs::path& path() const { return m_path; }

    // Static so that swap_into_place and write_manifest can raise the same kind of error for paths
    // this class does not own. The path given is the one reported.
    [[noreturn]] static void fail(const std::error_code& error, const fs::path& path) {
        throw native_file_error(error.value(),
                                std::make_shared<exceptions::file_path_context>(from_utf8(path.string())));
    }

private:
    fs::path m_path;
};

struct data_set_paths {
    explicit data_set_paths(const fs::path& root)
        : root(root),
          folder(root / data_folder_name),
          staging(suffixed(root / "bin/.pimberlo", ".partial-")),
          archive(root / archive_name),
          manifest(root / manifest_name),
          manifest_temporary(suffixed(manifest, ".partial-")) {}

    // Covers the temporary paths as well as the final ones, because the writers go through them
    // first. replaceable_output is called here for its refusal alone; its result is dropped.
    void check() const {
        for (const fs::path& each : {root, folder, staging}) check_output_folder(each);
        for (const fs::path& each : {archive, fs::path(archive_temporary_path(archive.string())),
                                     manifest, manifest_temporary}) {
            replaceable_output(each);
        }
    }

    // Members are initialised in this order, not in that of the constructor's list.
    // manifest_temporary is built from the member manifest and so must stay declared after it.
    fs::path root, folder, staging, archive, manifest, manifest_temporary;
};

// Expects the empty staging folder, not the live one. The timeline takes its camera path from the
// generated scene, so both must come from the same generation run.
void write_data_folder(const data_set_options& options, const scenestore::generated_scene& scene,
                       const font_atlas& font, const fs::path& folder) {
    write_text_file(folder / feature_configuration_file, feature_configuration_text(options));
    write_text_file(folder / timeline_file, timeline_text(options, scene.camera_path));
    scenestore::write_scene_file(from_utf8((folder / scene_file).string()), *scene.content);
    write_project_texture_assets(folder);
    write_font_atlas(folder, font_stem, font);
}

// The staged files under their final names, "bin/pimberlo/...".
std::vector<archive_file> staged_entries(const fs::path& staging) {
    const std::wstring folder = from_utf8(staging.string());
    // The staging folder is both root and input, so names come back relative to it and the process
    // id in its name does not reach the archive. "configs/pimberlo.xml" then becomes
    // "bin/pimberlo/configs/pimberlo.xml".
    std::vector<archive_file> files = collect_archive_files(folder, {folder});
    for (archive_file& file : files) file.name = std::string(data_folder_name) + "/" + file.name;
    return files;
}

std::vector<std::string> folder_names(const std::vector<archive_file>& entries) {
    // Undoes the prefix added by staged_entries: 12 characters of "bin/pimberlo" plus the slash,
    // 13 in all. Entries without that prefix would be cut in the wrong place.
    const std::size_t prefix = std::string(data_folder_name).size() + 1;
    std::vector<std::string> names;
    for (const archive_file& entry : entries) names.push_back(entry.name.substr(prefix));
    return names;
}

// A rename cannot replace a folder that still has files in it, so the old one is removed first.
// Both paths lie in the root's "bin", so the rename moves the folder without copying its files.
void swap_into_place(const fs::path& staging, const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) staging_folder::fail(error, folder);
    fs::rename(staging, folder, error);
    if (error) staging_folder::fail(error, folder);
}

void write_manifest(const data_set_paths& paths, const std::string& text) {
    // The rename goes to the path replaceable_output returns, which need not be spelled like
    // paths.manifest.
    const fs::path target = replaceable_output(paths.manifest);
    write_text_file(paths.manifest_temporary, text);
    std::error_code error;
    fs::rename(paths.manifest_temporary, target, error);
    if (error) {
        // The cleanup has its own error code, so it cannot overwrite the rename error reported
        // next.
        std::error_code ignored;
        fs::remove(paths.manifest_temporary, ignored);
        staging_folder::fail(error, paths.manifest);
    }
}

void tell(const data_set_options& options, const std::string& line) {
    // Calling an empty std::function throws, so a caller without a progress callback is skipped
    // here.
    if (options.progress) options.progress(line);
}

} // namespace

data_set_options preset_options(const std::string& name) {
    data_set_options options;
    options.name = name;
    if (name == "full") {
        options.stages = {{65536, 9000}};
        // Groups run from 64 greebles (k = 0) to 18240 (k = 31).
        options.scene.group_quads = growing_group_quads(32, 1, 1.2);
        options.scene.reference_group = 12;
        options.archive_version = archive::compressed_version;
    } else if (name == "ci") {
        options.stages = {{4096, 960}};
        // Doubling gives 64, 128, 256, 512 and 1024 greebles, 1984 in total.
        options.scene.group_quads = growing_group_quads(5, 1, 2);
        options.scene.reference_group = 3;
        options.archive_version = archive::stored_version;
        // Every test run fades in and out: well under a second in all.
        options.fade_duration = 0.1f;
        options.fade_in_badge_delay = 0.05f;
        options.badge_duration = 0.1f;
    } else {
        refuse(format_message("Unknown data set size \"%1%\" (full or ci)", name));
    }
    // Fills in one screen with the default paths for each stage, which meets the count rule in
    // check_options. A caller who adds stages afterwards must add screens too.
    options.loading_screens.resize(options.stages.size());
    return options;
}

void write_data_set(const data_set_options& options, const fs::path& root) {
    check_options(options);
    scenestore::greeble_scene_config config = options.scene;
    // One scene is generated, for the first stage; the later stages were checked against the same
    // settings in check_options.
    config.stage = options.stages.front();
    check_scene_budget(config, available_memory_bytes());
    const data_set_paths paths(root);
    paths.check();

    const font_atlas font = rasterise_font({options.font});
    const scenestore::generated_scene scene = scenestore::generate_greeble_scene(config);
    tell(options, format_message("%1% greebles in %2% groups", scene.counts.quads, scene.groups.size()));

    // Lives until the function returns, so an exception in a later step removes the staged files.
    // It is created after the font and scene are ready, so a failure in either leaves the disk as
    // it was.
    const staging_folder staging(paths.staging);
    write_data_folder(options, scene, font, staging.path());
    std::vector<archive_file> entries = staged_entries(staging.path());
    // The names must be taken before the entries are moved into write_archive_file; afterwards the
    // vector's contents can't be relied on.
    const std::vector<std::string> files = folder_names(entries);
    write_archive_file(from_utf8(paths.archive.string()), options.archive_version, std::move(entries));
    tell(options, format_message("%1% (version %2%, %3% entries)", paths.archive.string(),
                                 options.archive_version, files.size()));
    // The swap waits until the archive is complete, so a failed pack leaves the old folder in
    // place. The manifest comes after both, so it is not replaced for a set that failed to get
    // this far.
    swap_into_place(staging.path(), paths.folder);
    write_manifest(paths, manifest_text(options, scene, files));
}

} // namespace vyre::tools
