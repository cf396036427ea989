// Writes the draw-call test's greeble scene, and beside it "<file>.counts" with what it
// holds (items, geometries, materials, quads) for checks that walk the file.
// Usage: generate_scene <file> [groups] [quads per group] [seed]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/scene_writer.h"

namespace {

std::uint32_t argument(int argc, char** argv, int index, std::uint32_t fallback) {
    return index < argc ? static_cast<std::uint32_t>(std::stoul(argv[index])) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: generate_scene <file> [groups] [quads per group] [seed]\n";
        return 2;
    }
    try {
        vyre::scenestore::greeble_scene_config config;
        config.groups = argument(argc, argv, 2, config.groups);
        config.quads_per_group = argument(argc, argv, 3, config.quads_per_group);
        config.seed = argument(argc, argv, 4, config.seed);
        const auto generated = vyre::scenestore::generate_greeble_scene(config);
        const std::string path = argv[1];
        vyre::scenestore::write_scene_file(vyre::from_utf8(path), *generated.content);
        std::ofstream counts(path + ".counts");
        counts << "items " << generated.counts.items << "\ngeometries " << generated.counts.geometries
               << "\nmaterials " << generated.counts.materials << "\nquads " << generated.counts.quads
               << "\n";
        return counts ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "generate_scene: " << error.what() << "\n";
        return 1;
    }
}
