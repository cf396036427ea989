/*
 * Parses the manifest of a generated data set once and copies its scalars and lists into a plain
 * struct, which stays usable after the parsed document is gone.
 */
#pragma once
// The manifest a data set is generated with, read through the engine's config-node parser
// as the end-to-end tests read it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/config_node.h"
#include "engine/core/utf8.h"
#include "engine/ui/timeline_stage.h"

namespace vyre::tools::testing {

struct manifest_group {
    std::string head;
    double sort_key = 0;
    std::uint64_t greebles = 0;
};

struct data_set_manifest {
    std::string name;
    std::uint32_t archive_version = 0;
    std::string camera;
    std::string light;
    std::uint64_t greebles = 0;
    // Empty when the manifest has no reference_group entry, which is how a scene written without
    // one reads back.
    std::optional<std::size_t> reference_group;
    std::vector<ui::timeline_stage> stages;
    std::vector<manifest_group> groups;
    std::vector<std::string> files;  // relative to the data folder
};

// Expects the data set's root, the folder that holds data_set_manifest.txt, not the data folder
// below it.
inline data_set_manifest read_manifest(const std::filesystem::path& root) {
    const config_node document(from_utf8((root / "data_set_manifest.txt").string()));
    const config_node& top = document.child("data_set");
    data_set_manifest manifest;
    manifest.name = top.get_value("name");
    manifest.archive_version = std::uint32_t(top.child("archive_version").get_size());
    manifest.camera = top.get_value("camera");
    manifest.light = top.get_value("light");
    manifest.greebles = top.child("greebles").get_size();
    // Walks the entries instead of asking for the child, because this one may be absent; the field
    // then stays empty, and if the name occurs twice the last entry wins.
    for (const config_node& entry : top) {
        if (entry.name() == "reference_group") manifest.reference_group = entry.get_size();
    }
    for (const config_node& stage : top.child("stages")) {
        manifest.stages.push_back({stage.child("size").get_int(), stage.child("length").get_int()});
    }
    for (const config_node& group : top.child("groups")) {
        manifest.groups.push_back({group.get_value("head"), group.child("sort_key").get_double(),
                                   group.child("greebles").get_size()});
    }
    for (const config_node& file : top.child("files")) manifest.files.push_back(file.get_string());
    return manifest;
}

} // namespace vyre::tools::testing
