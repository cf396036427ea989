/*
 * Turns scene-store value sources into graphics parameter sources and copies whole parameter
 * trees. make_parameter_source tries a fixed table of bridges, each of which returns null unless
 * it recognises the source's value type. mirror_parameter_node calls it for each node while
 * walking the tree depth first.
 */
#include "engine/graphics/rendering/parameter_bridge.h"

#include <string>

#include "engine/core/symbol_table.h"
#include "engine/graphics/graphics_error.h"
#include "engine/graphics/parameter_node.h"
#include "engine/graphics/rendering/scenestore_parameter_source.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/item_collection.h"
#include "engine/scenestore/parameter_node.h"

namespace vyre::graphics::rendering {
namespace {

using source_ptr = std::shared_ptr<scenestore::animatable_value_source_base>;
using result_ptr = std::shared_ptr<parameter_source_base>;

// Tests the source's dynamic type without evaluating it; a null source gives false.
template <typename T>
bool holds(const source_ptr& source) {
    return std::dynamic_pointer_cast<scenestore::animatable_value_source<T>>(source) != nullptr;
}

// The first value type of the list that the source yields picks the bridge of `Bridged`.
template <typename Bridged, typename... Kinds>
result_ptr bridge_first(const source_ptr& source) {
    // `Kinds` are the types accepted and `Bridged` the type produced. For the first table entry a
    // double source fails the float test, passes the double one and gets a float bridge.
    if ((holds<Kinds>(source) || ...)) {
        return std::make_shared<scenestore_parameter_source<Bridged>>(source);
    }
    return nullptr;
}

// Expired entries are skipped and leave no stray comma: live paths "a.b" and "c" with an expired
// entry between them give "a.b,c".
std::string item_paths(const scenestore::weak_item_collection& items) {
    std::string text;
    for (const std::weak_ptr<scenestore::item>& entry : items.entries()) {
        const std::shared_ptr<scenestore::item> live = entry.lock();
        if (live == nullptr) {
            continue;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += live->path();
    }
    return text;
}

result_ptr bridge_collection(const source_ptr& source) {
    using collection = std::shared_ptr<scenestore::weak_item_collection>;
    const auto typed = std::dynamic_pointer_cast<scenestore::animatable_value_source<collection>>(source);
    if (typed == nullptr) {
        return nullptr;
    }
    // Read once, at time 0, so later changes to the collection don't reach the text. A null
    // collection gives an empty string.
    const collection items = typed->value_at(0.0f);
    return make_string_parameter_source(items ? item_paths(*items) : std::string());
}

template <typename T, std::size_t N>
using vec = math::vector<T, N>;

using bridge = result_ptr (*)(const source_ptr&);

// Tried in this order; a double source is read as a float one.
constexpr bridge bridges[] = {
    &bridge_first<float, float, double>,
    &bridge_first<int, int>,
    &bridge_first<bool, bool>,
    &bridge_first<vec<float, 2>, vec<float, 2>>,
    &bridge_first<vec<float, 3>, vec<float, 3>>,
    &bridge_first<vec<float, 4>, vec<float, 4>>,
    &bridge_first<vec<int, 2>, vec<int, 2>>,
    &bridge_first<vec<int, 3>, vec<int, 3>>,
    &bridge_first<vec<int, 4>, vec<int, 4>>,
    &bridge_first<std::string, std::string>,
    &bridge_collection,
};

} // namespace

// Null is let through so that a node that only groups children can be mirrored without a value.
std::shared_ptr<parameter_source_base> make_parameter_source(const source_ptr& source) {
    if (source == nullptr) {
        return nullptr;
    }
    for (const bridge attempt : bridges) {
        if (result_ptr result = attempt(source)) {
            return result;
        }
    }
    throw graphics_error("Unknown scenestore::animatable_value_source");
}

// Each child's subtree is complete before it is attached. An unknown value type throws midway and
// leaves the children already set on `target` in place. An empty collection ends the recursion.
void mirror_parameter_node(parameter_node& target, const scenestore::parameter_collection& nodes,
                           symbol_table& symbols) {
    for (const std::shared_ptr<scenestore::parameter_node>& child : nodes) {
        auto mirrored = std::make_shared<parameter_node>(make_parameter_source(child->source()));
        mirror_parameter_node(*mirrored, child->children(), symbols);
        target.set_child(symbols.intern(child->name()), std::move(mirrored));
    }
}

// Only the children are copied; the source node's own value is not read, and `target` keeps the
// one it has.
void mirror_parameter_node(parameter_node& target, const scenestore::parameter_node& source,
                           symbol_table& symbols) {
    mirror_parameter_node(target, source.children(), symbols);
}

} // namespace vyre::graphics::rendering
