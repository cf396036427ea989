/*
 * Children are looked up by symbol index, with get built on find and turning an empty result into
 * an exception.
 */
#include "engine/graphics/parameter_node.h"

#include "engine/graphics/parameter_not_found.h"

namespace vyre::graphics {

std::shared_ptr<parameter_node> parameter_node::get(const symbol& name) const {
    auto child = find(name);
    if (!child) {
        throw parameter_not_found(name);
    }
    return child;
}

std::shared_ptr<parameter_node> parameter_node::find(const symbol& name) const {
    // Only the index is compared, so symbols should come from the same table.
    const auto found = m_children.find(name.index());
    return found == m_children.end() ? nullptr : found->second;
}

void parameter_node::set_child(const symbol& name, std::shared_ptr<parameter_node> child) {
    m_children[name.index()] = std::move(child);
}

} // namespace vyre::graphics
