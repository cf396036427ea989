/*
 * Keeps a list of shared parameter nodes and the back pointer by which a node knows its
 * collection. Insertion sets that pointer, and destruction or assignment clears it where it still
 * points here. Since parameter_node checks new names through it, a stale pointer would make a
 * rename read a dead collection. Lookups are linear searches by exact name.
 */
#include "engine/scenestore/parameter_collection.h"

#include <algorithm>

#include "engine/core/exceptions.h"
#include "engine/core/logger.h"
#include "engine/scenestore/parameter_node.h"

namespace vyre::scenestore {

parameter_collection::parameter_collection(const parameter_collection& other)
    : m_nodes(other.m_nodes) {}

parameter_collection& parameter_collection::operator=(const parameter_collection& other) {
    if (this != &other) {
        // Copying comes first because it may throw, and then the old nodes and their owner are
        // still intact.
        node_list copy = other.m_nodes;
        release_owned();
        m_nodes = std::move(copy);
    }
    return *this;
}

parameter_collection::~parameter_collection() { release_owned(); }

void parameter_collection::release_owned() {
    for (const std::shared_ptr<parameter_node>& node : m_nodes) {
        // Copies share nodes they do not own, so a copy that goes away must leave the real owner's
        // mark in place.
        if (node->m_owner == this) {
            node->m_owner = nullptr;
        }
    }
}

parameter_collection::iterator parameter_collection::insert(std::shared_ptr<parameter_node> node) {
    // The node must not be null, as its name is read here. Appending may invalidate iterators
    // obtained earlier.
    if (find_by_name(begin(), end(), node->name()) != end()) {
        logging::log(&logging::warning, "Ignored duplicate parameter \"" + node->name() +
                                            "\" in scenestore::parameter_collection::insert()");
        return end();
    }
    node->m_owner = this;
    m_nodes.push_back(std::move(node));
    return std::prev(m_nodes.end());
}

parameter_collection::iterator parameter_collection::find(const std::string& name) {
    const auto found = find_by_name(begin(), end(), name);
    if (found == end()) {
        throw exceptions::any_error("\"" + name + "\" parameter not found");
    }
    return found;
}

parameter_collection::const_iterator parameter_collection::find(const std::string& name) const {
    const auto found = find_by_name(begin(), end(), name);
    if (found == end()) {
        throw exceptions::any_error("\"" + name + "\" parameter not found");
    }
    return found;
}

void parameter_collection::simplify_all() {
    for (const std::shared_ptr<parameter_node>& node : m_nodes) {
        node->simplify();
    }
}

parameter_collection::const_iterator find_by_name(parameter_collection::const_iterator first,
                                                  parameter_collection::const_iterator last,
                                                  const std::string& name) {
    return std::find_if(first, last, [&](const auto& node) { return node->name() == name; });
}

parameter_collection::iterator find_by_name(parameter_collection::iterator first,
                                            parameter_collection::iterator last,
                                            const std::string& name) {
    return std::find_if(first, last, [&](const auto& node) { return node->name() == name; });
}

} // namespace vyre::scenestore
