/*
 * Prepares a private folder for a run, starts the program in it and collects what it leaves
 * behind. The constructor lays out the data by linking, copying or generating it, and the settings
 * file then goes into the working folder, from which the program is started with an environment
 * chosen by platform. The facts about the data set are read from its manifest once per process and
 * serve both the tests' expectations and the generated two-stage configuration.
 */
#include "tests/graphics_test/runs/run_root.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/engine/ui/child_process.h"
#include "tests/tools/data_set_manifest.h"

namespace graphics_test::testing {
namespace {

// Initialised at program start, so code in other source files must not reach it from its own
// static initialisers.
const std::filesystem::path ci_root = VYRE_CI_DATA_ROOT;

// A file that cannot be opened gives an empty string, not an exception; callers notice it when
// they look for content.
std::string text_of_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The CI configuration with its loading screen and its stage each given twice, the stages
// 300 frames long.
std::string two_stage_configuration() {
    std::string text = text_of_file(ci_root / "bin/pimberlo/configs/pimberlo.xml");
    for (const std::string element : {"LoadingScreen", "Stage"}) {
        const std::size_t begin = text.find("<" + element + ">");
        const std::string closing = "</" + element + ">";
        const std::size_t end = text.find(closing, begin);
        if (begin == std::string::npos || end == std::string::npos) {
            throw std::runtime_error("the CI feature configuration has no <" + element + ">");
        }
        // The copy goes directly behind the original, so "<Stage>x</Stage>" becomes two equal
        // neighbours. substr makes a separate string first, so inserting into the same text is
        // fine.
        text.insert(end + closing.size(), text.substr(begin, end + closing.size() - begin));
    }
    // Done after the doubling so that both copies of the stage are shortened. The manifest's
    // length has to match the configuration's text exactly to be found.
    const std::string length = "<Length>" + std::to_string(ci_data().stage_length) + "</Length>";
    for (std::size_t at = text.find(length); at != std::string::npos; at = text.find(length, at)) {
        text.replace(at, length.size(), "<Length>300</Length>");
    }
    return text;
}

} // namespace

setting_list common_settings(const std::string& platform, const setting_list& extra) {
    setting_list settings{{"platform", platform},        {"enable_window_mode", "1"}, {"screen_width", "640"},
                          {"screen_height", "360"},      {"draw_loading_screen", "1"}, {"draw_call_cap", "-1"}};
    // Replaced entries keep their place and later duplicates win. An extra draw_call_cap leaves
    // six entries, while force_single_threaded becomes a seventh.
    for (const auto& entry : extra) {
        bool replaced = false;
        for (auto& existing : settings) {
            if (existing.first == entry.first) {
                existing.second = entry.second;
                replaced = true;
            }
        }
        if (!replaced) settings.push_back(entry);
    }
    return settings;
}

// Names and values are inserted unescaped, so they must not contain characters that XML reserves.
std::string settings_document(const setting_list& settings) {
    std::string document = "<settings>\n";
    for (const auto& [name, value] : settings) {
        document += "  <setting><name>" + name + "</name><value>" + value + "</value></setting>\n";
    }
    return document + "</settings>\n";
}

run_root::run_root(data_layout layout) {
    // Also creates the parent folder bin, which the layouts with a bin/pimberlo need before they
    // can link or fill it.
    std::filesystem::create_directories(working());
    switch (layout) {
    case data_layout::archive:
        std::filesystem::create_symlink(ci_root / "tessarin.dat", root() / "tessarin.dat");
        break;
    case data_layout::loose_folder:
        std::filesystem::create_symlink(ci_root / "bin/pimberlo", root() / "bin/pimberlo");
        break;
    case data_layout::two_stages:
        // A real folder with linked subfolders, because the configuration is written here: through
        // a link to the whole folder the write would land in the CI data set itself.
        std::filesystem::create_directories(root() / "bin/pimberlo");
        for (const char* folder : {"images", "scenes", "timelines"}) {
            std::filesystem::create_directory_symlink(ci_root / "bin/pimberlo" / folder, root() / "bin/pimberlo" / folder);
        }
        m_scratch.write("bin/pimberlo/configs/pimberlo.xml", two_stage_configuration());
        break;
    case data_layout::second_archive:
        std::filesystem::create_directories(root() / "extra");
        std::filesystem::copy_file(ci_root / "tessarin.dat", root() / "extra/ux.dat");
        break;
    }
}

std::string run_root::write_settings(const setting_list& settings, const std::string& name) const {
    m_scratch.write("bin/x64/" + name, settings_document(settings));
    return name;
}

// The path is relative to the data root, not to the working folder, hence
// "bin/x64/emulator_result.xml".
std::string run_root::read(const std::string& relative) const { return text_of_file(m_scratch / relative); }

std::vector<std::string> child_environment(const std::string& platform) {
    // Every name other than "vulkan" takes this branch.
    if (platform != "vulkan") {
        return {"DISPLAY="};
    }
    // The validation layer would otherwise keep a shader cache in the temporary folder.
    std::vector<std::string> environment{
        "VK_DRIVER_FILES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json",
        "VK_LAYER_DISABLES=VK_VALIDATION_FEATURE_DISABLE_SHADER_VALIDATION_CACHE_EXT"};
#if defined(__SANITIZE_ADDRESS__)
    // The loader closes the driver and the layer at the end, and LeakSanitizer would then
    // report their own memory from nameless frames. Preloaded, they stay open and named.
    const char* options = std::getenv("ASAN_OPTIONS");
    // Options already set are kept and this one is appended after a colon. AddressSanitizer
    // otherwise refuses to start when preloaded libraries come before its runtime.
    environment.push_back("ASAN_OPTIONS=" + std::string(options != nullptr ? options : "") +
                          ":verify_asan_link_order=0");
    environment.push_back("LD_PRELOAD=/usr/lib/x86_64-linux-gnu/libvulkan_lvp.so:"
                          "/usr/lib/x86_64-linux-gnu/libVkLayer_khronos_validation.so");
    environment.push_back(std::string("LSAN_OPTIONS=suppressions=") + VYRE_LSAN_SUPPRESSIONS);
#endif
    return environment;
}

run_outcome run_program(const run_root& root, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const std::string& input) {
    vyre::ui::testing::child_process child(VYRE_GRAPHICS_TEST_PROGRAM, arguments, root.working().string(),
                                           environment);
    child.set_time_limit(run_time_limit_ms);
    if (!input.empty()) {
        child.send(input);
    }
    // Closed even when nothing was sent, so a program that reads its input meets the end of it and
    // does not wait for more.
    child.close_input();
    auto streams = child.read_both();
    return {child.wait(), std::move(streams.output), std::move(streams.errors)};
}

const ci_data_set& ci_data() {
    // Built on the first call and then shared, also between threads. If reading throws, nothing is
    // stored and the next call tries again. light_count keeps its default of 1.
    static const ci_data_set data = [] {
        const auto manifest = vyre::tools::testing::read_manifest(ci_root);
        ci_data_set read;
        for (const auto& group : manifest.groups) {
            read.group_greebles.push_back(static_cast<int>(group.greebles));
        }
        // front() on an empty list is undefined, so this test has to come first. Only the first
        // stage's length is used.
        if (manifest.stages.empty()) throw std::runtime_error("the CI manifest lists no stage");
        read.stage_length = manifest.stages.front().length;
        return read;
    }();
    return data;
}

// An empty DISPLAY counts as unset. Only that variable is looked at; a caller that must not skip
// reads REQUIRE_VULKAN_TESTS itself.
bool vulkan_unavailable() {
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || *display == '\0';
}

} // namespace graphics_test::testing
