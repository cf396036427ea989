#pragma once
// The way scene-store values reach the renderer: value sources become graphics parameter
// sources, and a scene-store parameter tree becomes a graphics parameter tree under
// interned names.
#include <memory>

namespace vyre {
class symbol_table;
}

namespace vyre::scenestore {
class animatable_value_source_base;
class parameter_collection;
class parameter_node;
} // namespace vyre::scenestore

namespace vyre::graphics {
class parameter_node;
class parameter_source_base;
} // namespace vyre::graphics

namespace vyre::graphics::rendering {

// The graphics source of a scene-store source, by its value type; a double source becomes
// a float one. An item collection becomes the constant text of its live items' dotted
// paths, joined by commas. Empty for an empty source; any other value type raises
// graphics_error "Unknown scenestore::animatable_value_source".
std::shared_ptr<parameter_source_base> make_parameter_source(
    const std::shared_ptr<scenestore::animatable_value_source_base>& source);

// Gives `target` one child per node of the collection, in order, each with the node's
// source and, recursively, its children. A node without a source gets a node without one.
void mirror_parameter_node(parameter_node& target, const scenestore::parameter_collection& nodes,
                           symbol_table& symbols);
// The same for the children of a scene-store node.
void mirror_parameter_node(parameter_node& target, const scenestore::parameter_node& source,
                           symbol_table& symbols);

} // namespace vyre::graphics::rendering
