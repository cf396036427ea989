#pragma once
// What every data tool's command line shares: Boost.Program_options parsing, checked
// numbers and paths, and one way of ending: 0 done, 1 failed, 2 bad usage.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <boost/program_options.hpp>

#include "engine/core/exceptions.h"

namespace vyre::tools {

// A command line the tool cannot run: ends the tool with 2 and the usage line.
class usage_error : public exceptions::any_error {
public:
    using any_error::any_error;
};

struct tool_description {
    std::string name;   // "generate_scene"
    std::string usage;  // "generate_scene [options] FILE [GROUPS]"
    std::string about;  // one or two sentences for --help
    boost::program_options::options_description options;
    // Parsed like `options`, left out of --help: the positional arguments' names.
    boost::program_options::options_description hidden;
    boost::program_options::positional_options_description positional;
};

// Parses the arguments after the program name. Every tool takes -h / --help, which the
// result holds as "help". A negative number is a value, not an option, so that the value's
// own check names it. Raises usage_error for unknown options, missing or repeated values
// and surplus positional arguments.
boost::program_options::variables_map parse_tool_command_line(const tool_description& tool,
                                                              int argc, const char* const argv[]);

// The --help text: usage line, description and the options table.
std::string tool_help(const tool_description& tool);

// A whole decimal number from `low` to `high`; anything else (signs, blanks, hex, text
// after the digits) raises usage_error naming `name` and the range.
std::uint64_t parse_count(const std::string& name, const std::string& text, std::uint64_t low,
                          std::uint64_t high);

// The value of the option `--<key>`; raises usage_error "--<key> is missing" without one.
std::string required_option(const boost::program_options::variables_map& values,
                            const std::string& key);

// A path argument. A leading '-' is far more often a mistyped option than a file name, so
// it is refused rather than written (usage_error), as is an empty path.
std::filesystem::path path_argument(const std::string& name, const std::string& text);

// Runs the tool: parses the arguments after the program name, prints the --help text to
// `out` when asked (0), else runs `body` on the parsed values and returns its status.
// Errors go to `errors` as "<name>: <reason>": usage errors (also Boost's) add the usage
// line and "Try '<name> --help'." and return 2, every other error returns 1.
int run_tool(const tool_description& tool, int argc, const char* const argv[], std::ostream& out,
             std::ostream& errors,
             const std::function<int(const boost::program_options::variables_map&)>& body);

} // namespace vyre::tools
