#include "tools/tool_command_line.h"

#include <cctype>
#include <charconv>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/format.h"

namespace vyre::tools {

namespace po = boost::program_options;

namespace {

po::options_description all_options(const tool_description& tool) {
    po::options_description all;
    all.add(tool.options);
    all.add_options()("help,h", "show this text and exit");
    return all;
}

std::vector<po::option> negative_numbers_as_values(std::vector<std::string>& arguments) {
    const std::string& token = arguments.front();
    if (token.size() < 2 || token[0] != '-' || !std::isdigit(static_cast<unsigned char>(token[1]))) {
        return {};
    }
    po::option value;  // no name: the parser treats it as the next positional argument
    value.value.push_back(token);
    value.original_tokens.push_back(token);
    arguments.erase(arguments.begin());
    return {value};
}

} // namespace

po::variables_map parse_tool_command_line(const tool_description& tool, int argc,
                                          const char* const argv[]) {
    po::options_description all = all_options(tool);
    all.add(tool.hidden);
    po::variables_map values;
    try {
        po::store(po::command_line_parser(argc, argv)
                      .options(all)
                      .positional(tool.positional)
                      .extra_style_parser(negative_numbers_as_values)
                      .run(),
                  values);
        po::notify(values);
    } catch (const po::error& error) {
        throw usage_error(error.what());
    }
    return values;
}

std::string tool_help(const tool_description& tool) {
    std::ostringstream text;
    text << "Usage: " << tool.usage << "\n" << tool.about << "\n\n" << all_options(tool);
    return text.str();
}

std::uint64_t parse_count(const std::string& name, const std::string& text, std::uint64_t low,
                          std::uint64_t high) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        throw usage_error(format_message("%1% must be a whole number from %2% to %3%, not \"%4%\"",
                                         name, low, high, text));
    }
    return value;
}

std::string required_option(const po::variables_map& values, const std::string& key) {
    if (!values.count(key)) throw usage_error("--" + key + " is missing");
    return values[key].as<std::string>();
}

std::filesystem::path path_argument(const std::string& name, const std::string& text) {
    if (text.empty()) throw usage_error(name + " is empty");
    if (text.front() == '-') {
        throw usage_error(format_message("%1% \"%2%\" starts with '-'; write ./%2% if that is its name",
                                         name, text));
    }
    return text;
}

int run_tool(const tool_description& tool, int argc, const char* const argv[], std::ostream& out,
             std::ostream& errors, const std::function<int(const po::variables_map&)>& body) {
    try {
        const po::variables_map values = parse_tool_command_line(tool, argc, argv);
        if (values.count("help")) {
            out << tool_help(tool);
            return 0;
        }
        return body(values);
    } catch (const usage_error& error) {
        errors << tool.name << ": " << error.what() << "\nUsage: " << tool.usage << "\nTry '"
               << tool.name << " --help'.\n";
        return 2;
    } catch (const std::exception& error) {
        errors << tool.name << ": " << error.what() << "\n";
        return 1;
    }
}

} // namespace vyre::tools
