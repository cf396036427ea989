#include "tools/pack_command_line.h"

#include <charconv>
#include <ostream>

#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"

namespace vyre::tools {
namespace {

class usage_error : public exceptions::any_error {
public:
    using any_error::any_error;
};

std::uint32_t parse_version(const std::string& text) {
    std::uint32_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size() || (version != 42 && version != 43)) {
        throw usage_error("--version must be 42 (stored) or 43 (compressed), not \"" + text + "\"");
    }
    return version;
}

} // namespace

std::string pack_usage() {
    return "Usage: pack_archive --root DIR --version 42|43 --output FILE PATH...\n"
           "Packs files into a data archive that the engine mounts at DIR.\n"
           "\n"
           "  --root DIR       mount root; entry names are the paths relative to it\n"
           "  --version 42|43  42 stores the entries, 43 compresses them with zlib\n"
           "  --output FILE    the archive to write; replaced only when packing succeeds\n"
           "  PATH...          files, and folders packed with everything below them\n"
           "  --help           show this text\n";
}

pack_command parse_pack_command_line(const std::vector<std::string>& arguments) {
    pack_command command;
    bool have_root = false, have_version = false, have_output = false, options_done = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (options_done || argument.empty() || argument[0] != '-' || argument == "-") {
            command.request.inputs.push_back(from_utf8(argument));
            continue;
        }
        if (argument == "--") {
            options_done = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            command.help = true;
            return command;
        }
        std::string value;
        const auto equals = argument.find('=');
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        } else if (argument == "--root" || argument == "--version" || argument == "--output") {
            if (i + 1 == arguments.size()) throw usage_error(argument + " needs a value");
            value = arguments[++i];
        }
        if (argument == "--root") {
            command.request.root = from_utf8(value);
            have_root = true;
        } else if (argument == "--version") {
            command.request.version = parse_version(value);
            have_version = true;
        } else if (argument == "--output") {
            command.request.output = from_utf8(value);
            have_output = true;
        } else {
            throw usage_error("unknown option " + argument);
        }
    }
    if (!have_root) throw usage_error("--root is missing");
    if (!have_version) throw usage_error("--version is missing");
    if (!have_output) throw usage_error("--output is missing");
    if (command.request.inputs.empty()) throw usage_error("no input files or folders");
    return command;
}

int run_pack_command_line(const std::vector<std::string>& arguments, std::ostream& output,
                          std::ostream& errors) {
    pack_command command;
    try {
        command = parse_pack_command_line(arguments);
    } catch (const usage_error& error) {
        errors << "pack_archive: " << error.what() << "\nTry 'pack_archive --help'.\n";
        return 2;
    }
    if (command.help) {
        output << pack_usage();
        return 0;
    }
    try {
        pack_archive(command.request);
    } catch (const std::exception& error) {
        errors << "pack_archive: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace vyre::tools
