// pack_archive: writes a data archive for the engine. See --help.
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack_command_line.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vyre::tools::run_pack_command_line(arguments, std::cout, std::cerr);
}
