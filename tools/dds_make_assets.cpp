// Writes the program's texture assets (descriptors and DDS images) under a data folder.
// See --help.
#include <iostream>
#include <string>

#include "tools/dds_assets.h"
#include "tools/tool_command_line.h"

namespace {

namespace po = boost::program_options;

// The folder is registered as a hidden named option and mapped to the first positional word, so
// make_assets can look it up by name. The limit of 1 leaves no place for a second word.
vyre::tools::tool_description description() {
    vyre::tools::tool_description tool{
        "dds_make_assets", "dds_make_assets FOLDER",
        "Writes the program's texture assets, each a .vyreasset descriptor beside its DDS image,\n"
        "under the data folder FOLDER, replacing the ones there.",
        po::options_description("Options"), po::options_description(), {}};
    tool.hidden.add_options()("folder", po::value<std::string>());
    tool.positional.add("folder", 1);
    return tool;
}

int make_assets(const po::variables_map& values) {
    // Reading an absent option with as() would fail with a cast error, so absence is reported as a
    // usage error first.
    if (!values.count("folder")) throw vyre::tools::usage_error("FOLDER is missing");
    vyre::tools::write_project_texture_assets(
        vyre::tools::path_argument("FOLDER", values["folder"].as<std::string>()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return vyre::tools::run_tool(description(), argc, argv, std::cout, std::cerr, make_assets);
}
