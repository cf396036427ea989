#pragma once
// What every read and write slot of the scene store is handed besides its chunk cursor.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/progress_report.h"

namespace vyre::scenestore {

class material_table;
class weak_item_collection;
class item;

struct read_context {
    material_table* materials = nullptr;
    // Item indices of each collection, resolved once all items are read.
    std::map<std::shared_ptr<weak_item_collection>, std::vector<std::uint32_t>>*
        pending_collections = nullptr;
    progress_report* progress = nullptr;
    // The open chunks where the error on its way out was raised ("FORM/ITEM/VSRC/NSB1").
    std::optional<std::string> error_path;
    // Source reads in progress; the outermost adds the path to the error.
    int source_nesting = 0;
};

// Adds the recorded chunk path, if any, to an error leaving the outermost reader, once.
void add_chunk_path_context(exceptions::contextual_exception& error, read_context& context);

struct write_context {
    const material_table* materials = nullptr;
    std::map<const item*, std::uint32_t> item_indices;
};

} // namespace vyre::scenestore
