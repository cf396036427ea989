// Generates the program's data set of one size under a data root and packs it into the
// root's "tessarin.dat". See --help.
#include <iostream>
#include <string>

#include "tools/data_set.h"
#include "tools/tool_command_line.h"

namespace {

namespace po = boost::program_options;
using vyre::tools::required_option;

// None of the options is marked as required here; make asks for each through required_option.
vyre::tools::tool_description description() {
    vyre::tools::tool_description tool{
        "make_data_set", "make_data_set --preset full|ci --root DIR --font FILE",
        "Generates the program's data set under the data root DIR: the data folder bin/pimberlo,\n"
        "its archive tessarin.dat and data_set_manifest.txt. full is the main job's size, ci the\n"
        "tests'. The previous data set stays in place when generation fails.",
        po::options_description("Options"), po::options_description(), {}};
    tool.options.add_options()
        ("preset", po::value<std::string>()->value_name("full|ci"), "the data set's size")
        ("root", po::value<std::string>()->value_name("DIR"), "the data root to fill")
        ("font", po::value<std::string>()->value_name("FILE"),
         "the TrueType file of the HUD font (Lato-Regular.ttf)");
    return tool;
}

// Reads and checks all three options before write_data_set is called, so a bad command line is
// turned down before any generating starts. The first problem found, in the order preset, root,
// font, is the one reported.
int make(const po::variables_map& values) {
    const std::string preset = required_option(values, "preset");
    // Checked first, so preset_options is only ever asked for one of the two known names. The
    // comparison is exact: "Full" is refused.
    if (preset != "full" && preset != "ci") {
        throw vyre::tools::usage_error("--preset must be full or ci, not \"" + preset + "\"");
    }
    const auto root = vyre::tools::path_argument("--root", required_option(values, "root"));
    vyre::tools::data_set_options options = vyre::tools::preset_options(preset);
    // The font comes from the command line, so it is filled in after the preset has supplied the
    // other options.
    options.font = vyre::tools::path_argument("--font", required_option(values, "font"));
    // Progress goes to the error stream, which keeps it apart from standard output.
    options.progress = [](const std::string& line) { std::cerr << "make_data_set: " << line << "\n"; };
    vyre::tools::write_data_set(options, root);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return vyre::tools::run_tool(description(), argc, argv, std::cout, std::cerr, make);
}
