#pragma once
// The command line of pack_archive.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/archive_packer.h"

namespace vyre::tools {

struct pack_command {
    bool help = false;
    pack_request request;
};

// Raises usage_error (tool_command_line.h) for unknown options, missing values or inputs,
// and for a path that is empty or starts with '-'.
pack_command parse_pack_command_line(const std::vector<std::string>& arguments);

std::string pack_usage();

// Runs the tool: 0 on success, with one line saying what was packed; 1 when packing
// failed; 2 for a bad command line, with the usage line. Errors go to `errors`.
int run_pack_command_line(const std::vector<std::string>& arguments, std::ostream& output,
                          std::ostream& errors);

} // namespace vyre::tools
