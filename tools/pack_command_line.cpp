/*
 * Turns pack_archive's arguments into a pack_request, runs the packer and maps the outcome to an
 * exit code. parse_pack_command_line collects the raw option texts through parse_options, then
 * converts each one, raising usage_error for whatever the user got wrong. run_pack_command_line
 * keeps parsing and packing in separate try blocks, and that is how a bad command line (2) is told
 * from a failed run (1).
 */
#include "tools/pack_command_line.h"

#include <charconv>
#include <ostream>
#include <sstream>

#include <boost/program_options.hpp>

#include "engine/core/utf8.h"
#include "tools/tool_command_line.h"

namespace vyre::tools {
namespace {

namespace po = boost::program_options;

const char* const usage_line = "Usage: pack_archive --root DIR --version 42|43 --output FILE PATH...\n";

po::options_description visible_options() {
    // Help lines are at most 80 columns wide, with at least 40 of them kept for the descriptions.
    po::options_description options("Options", 80, 40);
    options.add_options()
        ("root", po::value<std::string>()->value_name("DIR"),
         "mount root; entry names are the paths relative to it")
        ("version", po::value<std::string>()->value_name("42|43"),
         "42 stores the entries, 43 compresses them with zlib")
        ("output", po::value<std::string>()->value_name("FILE"),
         "the archive to write; replaced only when packing succeeds")
        ("help,h", "show this text");
    return options;
}

po::variables_map parse_options(const std::vector<std::string>& arguments) {
    po::options_description all;
    // "input" is added to the full set only, so the paths can be parsed without the option showing
    // up in the help text.
    all.add(visible_options()).add_options()("input", po::value<std::vector<std::string>>(), "");
    po::positional_options_description inputs;
    // -1 lets "input" take any number of bare arguments.
    inputs.add("input", -1);
    // Without guessing, an abbreviation is an unknown option rather than a silent choice.
    const int style = po::command_line_style::default_style & ~po::command_line_style::allow_guessing;
    po::variables_map values;
    try {
        po::store(po::command_line_parser(arguments).options(all).positional(inputs).style(style).run(),
                  values);
    } catch (const po::error& error) {
        // Rethrown as usage_error, the one type that run_pack_command_line answers with the usage
        // line and exit code 2.
        throw usage_error(error.what());
    }
    return values;
}

std::uint32_t parse_version(const std::string& text) {
    std::uint32_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    // from_chars stops at the first character that is not a digit, so the end is compared as well:
    // "42x" reads as 42 but leaves the x over and is refused. Empty text and numbers too large for
    // 32 bits come back as an error.
    if (error != std::errc() || end != text.data() + text.size() || (version != 42 && version != 43)) {
        throw usage_error("--version must be 42 (stored) or 43 (compressed), not \"" + text + "\"");
    }
    return version;
}

// A path argument, wide, as the packer takes it.
std::wstring wide_path(const std::string& text) {
    return from_utf8(path_argument("the path", text).string());
}

} // namespace

std::string pack_usage() {
    std::ostringstream usage;
    usage << usage_line
          << "Packs the files PATH... (folders with everything below them) into a data archive\n"
             "that the engine mounts at DIR.\n\n"
          << visible_options();
    return usage.str();
}

pack_command parse_pack_command_line(const std::vector<std::string>& arguments) {
    const po::variables_map values = parse_options(arguments);
    pack_command command;
    // Handled before the required options, so that --help works on its own. The request then stays
    // at its defaults and must not be packed.
    if (values.count("help") != 0) {
        command.help = true;
        return command;
    }
    command.request.root = wide_path(required_option(values, "root"));
    command.request.version = parse_version(required_option(values, "version"));
    command.request.output = wide_path(required_option(values, "output"));
    // values["input"] holds nothing when no path was given, so this test has to come before the
    // as<> below.
    if (values.count("input") == 0) {
        throw usage_error("no input files or folders");
    }
    for (const auto& input : values["input"].as<std::vector<std::string>>()) {
        command.request.inputs.push_back(wide_path(input));
    }
    return command;
}

int run_pack_command_line(const std::vector<std::string>& arguments, std::ostream& output,
                          std::ostream& errors) {
    pack_command command;
    try {
        command = parse_pack_command_line(arguments);
    } catch (const usage_error& error) {
        errors << "pack_archive: " << error.what() << "\n"
               << usage_line << "Try 'pack_archive --help'.\n";
        return 2;
    }
    // Help that was asked for goes to the normal output and counts as success.
    if (command.help) {
        output << pack_usage();
        return 0;
    }
    try {
        const pack_summary packed = pack_archive(command.request);
        output << "pack_archive: packed " << packed.entries
               << (packed.entries == 1 ? " entry (" : " entries (") << packed.bytes
               << " bytes, version " << packed.version << ") into " << packed.output << '\n';
    } catch (const std::exception& error) {
        errors << "pack_archive: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace vyre::tools
