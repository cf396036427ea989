// The data sets the build generates, read back through the program's own readers: once
// from a data root that holds nothing but the archive, with loose files switched off, and
// once from the loose data folder with no archive mounted.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <pugixml.hpp>

#include "engine/core/archive.h"
#include "engine/core/archive_scramble.h"
#include "engine/core/config_node.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/globals.h"
#include "engine/core/load_xml_file.h"
#include "engine/core/progress_report.h"
#include "engine/core/read_whole_stream.h"
#include "engine/core/symbol_table.h"
#include "engine/core/utf8.h"
#include "engine/graphics/dds_reader.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/player/timeline.h"
#include "engine/graphics/tools/bitmap_font.h"
#include "engine/scenestore/scene_reader.h"
#include "graphics_test/feature_configuration.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/engine/scenestore/greeble_scene_walk.h"
#include "tests/support/scratch_dir.h"
#include "tests/tools/data_set_manifest.h"
#include "tools/dds_assets.h"
#include "tools/data_set.h"

namespace vyre::tools::testing {
namespace {

namespace fs = std::filesystem;

enum class source { archive_only, loose_only };

// One data root and the way to read it. The name becomes the test's suffix, so it must be unique
// within a suite and hold only characters allowed in test names.
struct contract_case {
    const char* name;
    fs::path root;
    source from;
};

void PrintTo(const contract_case& c, std::ostream* out) { *out << c.name; }

// Goes through the program's lookup, so the bytes come from the mounted archive or the loose file
// depending on the view in force.
std::vector<char> read_through_lookup(const fs::path& path) {
    file_input_stream stream(from_utf8(path.string()));
    return read_whole_stream(stream);
}

// Where the data folder is found: under a private root holding only a link to the archive,
// mounted there with loose files off, or the generated loose folder itself.
class data_folder_view {
public:
    data_folder_view(const fs::path& root, source from) {
        // Nothing is mounted here and loose files stay allowed. The private folder is made all the
        // same but stays empty.
        if (from == source::loose_only) {
            m_folder = root / "bin/pimberlo";
            return;
        }
        // A link instead of the real root keeps the loose "bin" folder out of reach: beside the
        // archive there is nothing on disk that a lookup could fall back on.
        fs::create_symlink(root / "tessarin.dat", m_private / "tessarin.dat");
        m_archive = std::make_unique<archive>(from_utf8((m_private / "tessarin.dat").string()),
                                              from_utf8(m_private.path().string()));
        loose_files_allowed = false;
        // This folder does not exist on disk. Paths below it resolve because the archive is
        // mounted with the private folder as its root.
        m_folder = m_private / "bin/pimberlo";
    }
    // Runs before the members are destroyed, so loose files are allowed again before the archive
    // goes. It sets true in both modes, so views must not overlap if one of them needs the flag
    // off.
    ~data_folder_view() { loose_files_allowed = true; }
    data_folder_view(const data_folder_view&) = delete;
    data_folder_view& operator=(const data_folder_view&) = delete;

    const fs::path& folder() const { return m_folder; }

private:
    // Declared before the archive and so destroyed after it: the link is removed only once the
    // archive object is gone.
    vyre::testing::scratch_dir m_private;
    std::unique_ptr<archive> m_archive;
    fs::path m_folder;
};

// Each test gets its own manifest, which says what the build generated, and its own view of the
// data, which says where to read it. The tests compare the two without knowing which source is in
// use.
class generated_data_set : public ::testing::TestWithParam<contract_case> {
protected:
    const fs::path& root() const { return GetParam().root; }
    fs::path data(const std::string& relative) const { return view.folder() / relative; }

    // Members are initialised in the order they are declared, so the manifest is read before the
    // view can switch loose files off.
    data_set_manifest manifest = read_manifest(root());
    data_folder_view view{root(), GetParam().from};
};

TEST_P(generated_data_set, configuration_holds_the_manifests_stages_and_a_screen_each) {
    pugi::xml_document document;
    ASSERT_TRUE(load_xml_file(document, from_utf8(data(feature_configuration_file).string())));
    const auto screens = graphics_test::read_loading_screens(
        document.select_node("//LoadingScreens").node(), "", "", "");
    const auto stages = graphics_test::read_timeline_stages(document.select_node("//TimelineStages").node());
    EXPECT_NO_THROW(graphics_test::check_stage_counts(stages, screens, true));
    // Must stop the test on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(stages.size(), manifest.stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i].size, manifest.stages[i].size);
        EXPECT_EQ(stages[i].length, manifest.stages[i].length);
    }
    // Looks at the raw text because the parsed value would not show how the colour was written. A
    // missing node gives an empty string, for which substr(0, 2) is still valid and the comparison
    // fails.
    for (const char* colour : {"//BackgroundColor", "//FadeIn/Color", "//FadeOut/Color"}) {
        EXPECT_EQ(std::string(document.select_node(colour).node().child_value()).substr(0, 2), "0x") << colour;
    }
    EXPECT_EQ(screens[0].background_color, 0xFF000000u);
}

TEST_P(generated_data_set, timeline_names_the_scene_the_camera_and_the_longest_stage) {
    const std::wstring path = from_utf8(data(timeline_file).string());
    symbol_table symbols;
    globals registry;
    // The registry is given a pointer, so the symbol table is declared first and outlives both it
    // and the timeline.
    registry.set(&symbols);
    const graphics::player::timeline timeline(path, registry);
    EXPECT_EQ(timeline.fps(), 30.0);
    ASSERT_EQ(timeline.sequences().size(), 1u);
    EXPECT_EQ(timeline.sequences()[0].scene(), scene_file);
    EXPECT_EQ(timeline.sequences()[0].camera(), manifest.camera);
    std::int32_t longest = 0;
    // The one sequence has to last for the longest stage: with stages of 300 and 600 frames the
    // timeline must have 600.
    for (const auto& stage : manifest.stages) longest = std::max(longest, stage.length);
    EXPECT_EQ(timeline.total_frames(), std::uint64_t(longest));
    // The reader checks every optional key present, and the ramps divide by what they hold.
    const config_node document(path);
    std::vector<std::string> keys;
    for (const config_node& key : document.child("timeline_sequence").child("scene_sequence")) {
        keys.push_back(key.name());
    }
    // Compares the complete list in order, so an added key fails as well as a missing one.
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "camera", "duration_in_frames"}));
}

TEST_P(generated_data_set, every_texture_asset_loads_and_every_image_parses) {
    // The test device hands texture loading to this callback, which calls the real DDS loader, so
    // the generated images are parsed and not just found.
    graphics::testing::texture_test_device device{
        [](graphics::device& owner, const fs::path& path, std::uint32_t, int halve) {
            return graphics::load_dds_texture(owner, path, halve);
        }};
    graphics::assets::texture_loader loader(view.folder(), device);
    for (const texture_asset& asset : project_texture_assets()) {
        const auto texture = loader.load(asset.descriptor);
        EXPECT_EQ(texture->desc().width, asset.width) << asset.descriptor;
        EXPECT_EQ(texture->desc().height, asset.height) << asset.descriptor;
    }
    EXPECT_EQ(loader.load("images/hud/hud.vyreasset")->desc().width, 640u) << "room for \"DirectX 11.1 MT\"";
    // The loop above covers the images that the project's assets name. This one goes by the
    // manifest and parses each .dds file listed there, whether or not an asset uses it.
    for (const std::string& file : manifest.files) {
        if (!file.ends_with(".dds")) continue;
        const std::vector<char> bytes = read_through_lookup(data(file));
        EXPECT_NO_THROW(graphics::parse_dds(std::as_bytes(std::span(bytes)), 0)) << file;
    }
}

TEST_P(generated_data_set, hud_font_reads_through_its_reader_with_printable_ascii) {
    graphics::testing::texture_test_device device{
        [](graphics::device& owner, const fs::path& path, std::uint32_t, int halve) {
            return graphics::load_dds_texture(owner, path, halve);
        }};
    const graphics::assets::texture_loader loader(view.folder(), device);
    const graphics::tools::bitmap_font font(loader, graphics::tools::hud_font_name);
    const graphics::tools::glyph_table& table = font.glyphs();
    EXPECT_EQ(table.pixel_size, 20u);
    ASSERT_EQ(table.glyphs.size(), 95u);
    // Position and code must agree, from 32 (space) at index 0 to 126 (tilde) at index 94, so a
    // glyph can be found by subtracting 32.
    for (std::size_t i = 0; i < table.glyphs.size(); ++i) EXPECT_EQ(table.glyphs[i].code, 32 + i);
}

// Reads four bytes as a little-endian number, starting from the highest: 2B 00 00 00 gives 0, 0, 0
// and then 43. The caller must make sure that at + 3 lies inside the string.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: 0xFF would otherwise widen to -1
    // and set all the higher bits.
    for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

TEST_P(generated_data_set, scene_walks_as_the_manifest_says) {
    file_input_stream stream(from_utf8(data(scene_file).string()));
    null_progress_report progress;
    const auto scene = scenestore::read_scene(stream, progress);
    const scenestore::testing::walked_scene walked = scenestore::testing::walk_greeble_scene(*scene);
    // Comparing with a one-element list also requires that the scene holds no second camera. The
    // light is checked the same way.
    EXPECT_EQ(walked.camera_paths, std::vector<std::string>{manifest.camera});
    EXPECT_EQ(walked.light_paths, std::vector<std::string>{manifest.light});
    EXPECT_EQ(walked.ungrouped_greebles, 0u);
    // Must stop the test on a mismatch, because the loop indexes the manifest's groups by the
    // walked ones.
    ASSERT_EQ(walked.groups.size(), manifest.groups.size());
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < walked.groups.size(); ++k) {
        EXPECT_EQ(walked.groups[k].head_path, manifest.groups[k].head) << k;
        EXPECT_EQ(walked.groups[k].sort_key, manifest.groups[k].sort_key) << k;
        EXPECT_EQ(walked.groups[k].greebles, manifest.groups[k].greebles) << k;
        // Ties the flag to the position: a group is the reference exactly when its index is the
        // one the manifest gives, so two marked groups would fail.
        EXPECT_EQ(walked.groups[k].reference, manifest.reference_group == k) << k;
        // No single group may hold more greebles than the size of the first stage.
        EXPECT_LE(walked.groups[k].greebles, std::uint64_t(manifest.stages[0].size)) << k;
        total += walked.groups[k].greebles;
    }
    // No greeble is ungrouped, as checked above, so the groups' sum has to be the whole scene.
    EXPECT_EQ(total, manifest.greebles);
}

const fs::path full_root = VYRE_FULL_DATA_ROOT;
const fs::path ci_root = VYRE_CI_DATA_ROOT;

// Two generated sets, each read in both ways, so each test above runs four times.
INSTANTIATE_TEST_SUITE_P(layouts, generated_data_set, ::testing::Values(
    contract_case{"full_archive", full_root, source::archive_only},
    contract_case{"full_loose", full_root, source::loose_only},
    contract_case{"ci_archive", ci_root, source::archive_only},
    contract_case{"ci_loose", ci_root, source::loose_only}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the archive against the loose folder ----------------------------------------------

std::vector<std::string> loose_files(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are skipped, and paths are made relative with '/' between elements, the form
        // that the manifest's list is compared in.
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
    }
    // A directory iterator gives no fixed order, so the list is sorted to make the comparison with
    // the manifest repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Has no view as a member, unlike the fixture above, because its test reads both sources side by
// side.
class archive_and_loose : public ::testing::TestWithParam<contract_case> {};

TEST_P(archive_and_loose, hold_the_same_files_byte_for_byte) {
    const fs::path& root = GetParam().root;
    const data_set_manifest manifest = read_manifest(root);
    const std::vector<std::string> files = loose_files(root / "bin/pimberlo");
    EXPECT_EQ(files, manifest.files);

    // Read straight from disk as raw bytes. Nine are enough: the version takes the four from
    // offset 4, and the entry count is the single byte at offset 8.
    std::string head = vyre::testing::read_file(root / "tessarin.dat").substr(0, 9);
    // Works in place, so the fields below can be read from the same string.
    unscramble(head.data(), head.size());
    EXPECT_EQ(u32_at(head, 4), manifest.archive_version);
    EXPECT_EQ(std::uint8_t(head[8]), files.size()) << "one entry per loose file (a one-byte count)";

    const data_folder_view packed(root, source::archive_only);
    for (const std::string& file : files) {
        // read_file() opens the file with a standard stream and is not affected by the view having
        // switched loose files off. The entry on the next line goes through the lookup, so the two
        // sides really come from different places.
        const std::string loose = vyre::testing::read_file(root / "bin/pimberlo" / file);
        const std::vector<char> entry = read_through_lookup(packed.folder() / file);
        EXPECT_EQ(std::string(entry.begin(), entry.end()), loose) << file;
    }
}

// The source given here is not used by the test, which makes its own archive view, so one case per
// root is enough.
INSTANTIATE_TEST_SUITE_P(layouts, archive_and_loose, ::testing::Values(
    contract_case{"full", full_root, source::archive_only},
    contract_case{"ci", ci_root, source::archive_only}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vyre::tools::testing
