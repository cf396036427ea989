#pragma once
// A private data root for one run of the real program: the CI data set's archive linked
// in (no loose data folder, so a file opened past the archive fails the run), and the
// working folder bin/x64 with the run's own settings file. Runs never share a folder, so
// their emulator_result.xml files cannot meet. Test-only.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace graphics_test::testing {

using setting_list = std::vector<std::pair<std::string, std::string>>;

// enable_window_mode 1, 640 x 360, the loading screen on, no draw-call cap (every run
// ends at the stage's length, whatever the frame rate); an entry of `extra` replaces the
// common one of its name or is added.
setting_list common_settings(const std::string& platform, const setting_list& extra = {});
std::string settings_document(const setting_list& settings);

// What the data root holds besides its working folder.
enum class data_layout {
    archive,          // tessarin.dat, linked to the CI data set's
    loose_folder,     // bin/pimberlo, linked to the CI data set's loose folder; no archive
    second_archive,   // no tessarin.dat; a copy of it at "extra/ux.dat" for ux_dat_path
    two_stages,       // bin/pimberlo, its folders linked to the CI data set's, with a feature
                      // configuration of two stages of 300 frames; no archive
};

class run_root {
public:
    explicit run_root(data_layout layout = data_layout::archive);

    const std::filesystem::path& root() const { return m_scratch.path(); }
    std::filesystem::path working() const { return m_scratch / "bin/x64"; }
    // Writes the settings file into the working folder and returns its name.
    std::string write_settings(const setting_list& settings, const std::string& name = "settings.txt") const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const { return std::filesystem::exists(m_scratch / relative); }

private:
    vyre::testing::scratch_dir m_scratch;
};

// Every read of a run's output and its wait: far above a run's length even under the
// sanitisers, so a hang still fails instead of stalling the suite.
inline constexpr int run_time_limit_ms = 300000;

struct run_outcome {
    std::optional<int> status;
    std::string output;
    std::string errors;
};

// The environment a platform's child needs: Vulkan pinned to lavapipe on the test's
// display, Direct3D headless (DISPLAY empty).
std::vector<std::string> child_environment(const std::string& platform);

// Runs `graphics_test -e <settings>` in the working folder, with `input` on its standard
// input (then closed), every read and the wait bounded by run_time_limit_ms.
run_outcome run_program(const run_root& root, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const std::string& input = "");

// The CI data set's manifest values the expected numbers come from.
struct ci_data_set {
    std::vector<int> group_greebles;
    int light_count = 1;
    int stage_length = 0;
};
const ci_data_set& ci_data();

// True when the test should skip a Vulkan run: no display, and REQUIRE_VULKAN_TESTS unset.
bool vulkan_unavailable();

} // namespace graphics_test::testing
