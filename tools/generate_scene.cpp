// Writes the draw-call test's greeble scene, and beside it "<file>.counts" with what it
// holds (items, geometries, materials, quads) for checks that walk the file. See --help.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "engine/core/format.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/scene_writer.h"
#include "tools/output_file.h"
#include "tools/scene_budget.h"
#include "tools/tool_command_line.h"

namespace {

namespace po = boost::program_options;
using vyre::tools::parse_count;

constexpr std::uint64_t max_groups = 1000000;
constexpr std::uint64_t max_quads = 1000000000;
// The stage values end up in std::int32_t fields, so this bound keeps the casts in read_config
// lossless.
constexpr std::uint64_t max_stage_value = std::numeric_limits<std::int32_t>::max();
// Scenes that take this much memory take more than a moment to make (about a second);
// below it the tool stays quiet.
constexpr std::uint64_t progress_memory_bytes = 256u << 20;

// Every value is declared as text; count_or later has it parsed and checked against its range,
// under the name the user knows it by.
vyre::tools::tool_description description() {
    vyre::tools::tool_description tool{
        "generate_scene", "generate_scene [options] FILE [GROUPS [QUADS [SEED]]]",
        "Writes the draw-call test's greeble scene to FILE and what it holds to FILE.counts:\n"
        "GROUPS group heads (1 to 1000000, default 5) of QUADS greebles each (1 to 1000000000,\n"
        "default 256), laid out with SEED (0 to 4294967295, default 1).",
        po::options_description("Options"), po::options_description(), {}};
    tool.options.add_options()
        ("stage-size", po::value<std::string>()->value_name("N"),
         "refuse a scene a stage of this Size cannot play (1 to 2147483647); with --stage-length")
        ("stage-length", po::value<std::string>()->value_name("N"),
         "the stage's Length in frames (1 to 2147483647); with --stage-size");
    // Positional arguments need a named option to land in. These four stay out of the visible
    // options.
    tool.hidden.add_options()("file", po::value<std::string>())("groups", po::value<std::string>())(
        "quads", po::value<std::string>())("seed", po::value<std::string>());
    // Each name takes one argument, in this order, so QUADS cannot be given without GROUPS, nor
    // SEED without both.
    tool.positional.add("file", 1).add("groups", 1).add("quads", 1).add("seed", 1);
    return tool;
}

// `key` finds the value among the options, while `name` is what the user sees in an error. The
// fallback is returned as it is, without a range check.
std::uint64_t count_or(const po::variables_map& values, const std::string& key, const std::string& name,
                       std::uint64_t low, std::uint64_t high, std::uint64_t fallback) {
    return values.count(key) ? parse_count(name, values[key].as<std::string>(), low, high) : fallback;
}

vyre::scenestore::greeble_scene_config read_config(const po::variables_map& values) {
    vyre::scenestore::greeble_scene_config config;
    // The fallback is the config's own default, so an argument left out changes nothing.
    config.groups = std::uint32_t(count_or(values, "groups", "GROUPS", 1, max_groups, config.groups));
    config.quads_per_group =
        std::uint32_t(count_or(values, "quads", "QUADS", 1, max_quads, config.quads_per_group));
    config.seed = std::uint32_t(
        count_or(values, "seed", "SEED", 0, std::numeric_limits<std::uint32_t>::max(), config.seed));
    // Each count is 0 or 1 here, so they differ exactly when one of the two options is given
    // alone.
    if (values.count("stage-size") != values.count("stage-length")) {
        throw vyre::tools::usage_error("--stage-size and --stage-length go together");
    }
    if (values.count("stage-size")) {
        // Both options are present at this point, so the fallback 0 is never used.
        config.stage = vyre::ui::timeline_stage{
            std::int32_t(count_or(values, "stage-size", "--stage-size", 1, max_stage_value, 0)),
            std::int32_t(count_or(values, "stage-length", "--stage-length", 1, max_stage_value, 0))};
    }
    return config;
}

// Installs the callback only for large scenes. For the others config.progress stays empty, which
// generate also reads as the sign to stay quiet.
void report_progress(vyre::scenestore::greeble_scene_config& config) {
    if (vyre::scenestore::estimate_greeble_scene(config).memory_bytes < progress_memory_bytes) return;
    config.progress = [tenths = 0u](std::uint32_t made, std::uint32_t groups) mutable {
        // Whole tenths: with 1000 groups, 99 made gives 0 and prints nothing, while 100 gives 1
        // and prints 10%. At most one line appears per tenth, however many groups there are.
        const unsigned now = unsigned(std::uint64_t(made) * 10 / groups);
        if (now == tenths) return;
        tenths = now;
        std::cerr << "generate_scene: " << now * 10 << "% of the groups made\n";
    };
}

void write_counts(const std::string& path, const vyre::scenestore::greeble_scene_counts& counts) {
    std::ofstream out(path);
    out << "items " << counts.items << "\ngeometries " << counts.geometries << "\nmaterials "
        << counts.materials << "\nquads " << counts.quads << "\n";
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
    // seen by the test below.
    out.close();
    if (!out) throw vyre::exceptions::any_error("cannot write " + path);
}

// Runs every check on arguments, outputs and memory before the scene is generated, so that a
// refusal costs no long wait and leaves the files as they were.
int generate(const po::variables_map& values) {
    if (!values.count("file")) throw vyre::tools::usage_error("FILE is missing");
    const std::string path = vyre::tools::path_argument("FILE", values["file"].as<std::string>()).string();
    vyre::scenestore::greeble_scene_config config = read_config(values);
    try {
        vyre::scenestore::check_greeble_scene(config);
    } catch (const vyre::exceptions::any_error& error) {
        throw vyre::tools::usage_error(error.what());  // the arguments ask for it
    }
    // Through a symbolic link, the file it points at is written.
    const std::string scene = vyre::tools::replaceable_output(path).string();
    // Built from the path as given: if FILE is a link, the counts go beside the link, not beside
    // the file it points at.
    const std::string counts = vyre::tools::replaceable_output(path + ".counts").string();
    // Called for its refusal alone; the returned path is not needed.
    vyre::tools::replaceable_output(scene + ".partial");
    vyre::tools::check_scene_budget(config, vyre::tools::available_memory_bytes());
    // Must come before generation, which takes the callback from the config.
    report_progress(config);
    const auto generated = vyre::scenestore::generate_greeble_scene(config);
    if (config.progress) std::cerr << "generate_scene: writing " << path << "\n";
    vyre::scenestore::write_scene_file(vyre::from_utf8(scene), *generated.content);
    // Written last, so a scene that fails to be written does not get new counts.
    write_counts(counts, generated.counts);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return vyre::tools::run_tool(description(), argc, argv, std::cout, std::cerr, generate);
}
