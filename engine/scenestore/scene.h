#pragma once
// A scene in memory: the item tree, the materials, scene-level parameters and named groups
// of items. Filled once by the reader, then treated as read-only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenestore/item.h"
#include "engine/scenestore/material_table.h"
#include "engine/scenestore/parameter_collection.h"

namespace vyre::scenestore {

struct scene {
    std::shared_ptr<item> root;
    material_table materials;
    parameter_collection parameters;
    std::map<std::string, std::vector<std::shared_ptr<item>>> groups;
};

} // namespace vyre::scenestore
