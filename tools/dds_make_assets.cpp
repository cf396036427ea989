// Writes the program's texture assets (descriptors and DDS images) under a data folder.
// Usage: dds_make_assets <data folder>
#include <cstdio>
#include <exception>

#include "tools/dds_assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dds_make_assets <data folder>\n");
        return 2;
    }
    try {
        vyre::tools::write_project_texture_assets(argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dds_make_assets: %s\n", error.what());
        return 1;
    }
}
